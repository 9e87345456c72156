#include "forms/clipboard_selection.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace forms {
namespace {

// A property is read in pieces of this many 32-bit units (4 MiB), so that no single reply of
// the server is larger.
constexpr std::uint32_t kPieceUnits = std::uint32_t{1} << 20;
// No owner offers more types than this; a longer list is cut.
constexpr std::size_t kMaxTargets = 512;
// At most this much is set aside ahead for an incremental transfer, whatever size it announces.
constexpr std::size_t kMaxReserved = std::size_t{64} << 20;

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

struct Property {
  xcb_atom_t type = XCB_ATOM_NONE;
  std::uint8_t format = 0;
  std::vector<std::uint8_t> bytes;
};

}  // namespace

struct SelectionReader::Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t window = 0;
  xcb_atom_t selection = XCB_ATOM_NONE;
  xcb_atom_t targets = XCB_ATOM_NONE;
  xcb_atom_t incr = XCB_ATOM_NONE;
  xcb_atom_t property = XCB_ATOM_NONE;

  [[nodiscard]] bool Broken() const { return c == nullptr || xcb_connection_has_error(c) != 0; }

  [[nodiscard]] xcb_atom_t Intern(const std::string& name) const {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  // The next event that passes the test, or null once the deadline passed or the connection
  // broke; the events before it are not wanted.
  template <typename Wanted>
  [[nodiscard]] Reply<xcb_generic_event_t> WaitFor(Clock::time_point deadline, Wanted wanted) {
    xcb_flush(c);
    while (!Broken()) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        Reply<xcb_generic_event_t> held(event);
        if (wanted(*event)) return held;
      }
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return nullptr;
      pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000))) < 0 &&
          errno != EINTR) {
        return nullptr;
      }
    }
    return nullptr;
  }

  // The whole property on our window, deleted once read; nothing when it holds more than
  // max_bytes or the server gives no answer.
  [[nodiscard]] std::optional<Property> Take(std::size_t max_bytes) const {
    Property out;
    std::uint32_t offset = 0;
    for (;;) {
      Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
          c,
          xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, offset, kPieceUnits),
          nullptr));
      if (!reply) return std::nullopt;
      const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
      if (out.bytes.size() + length + reply->bytes_after > max_bytes) return std::nullopt;
      const auto* value = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
      out.bytes.insert(out.bytes.end(), value, value + length);
      out.type = reply->type;
      out.format = reply->format;
      if (reply->bytes_after == 0 || length == 0) return out;
      offset += static_cast<std::uint32_t>(length / 4);
    }
  }
};

SelectionReader::SelectionReader(const char* display_name, const char* selection,
                                 Clock::time_point deadline, std::size_t max_bytes,
                                 std::uint32_t parent)
    : deadline_(deadline), max_bytes_(max_bytes) {
  auto x = std::make_unique<Connection>();
  int screen_number = 0;
  x->c = xcb_connect(display_name, &screen_number);
  if (x->Broken()) {
    if (x->c != nullptr) xcb_disconnect(x->c);
    return;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x->c));
  for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(x->c);
    return;
  }
  x->window = xcb_generate_id(x->c);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(x->c, XCB_COPY_FROM_PARENT, x->window,
                    parent != 0 ? parent : screens.data->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  x->selection = x->Intern(selection);
  x->targets = x->Intern("TARGETS");
  x->incr = x->Intern("INCR");
  x->property = x->Intern("PINTORA_PASTE");
  x_ = x.release();
}

SelectionReader::~SelectionReader() {
  if (x_ != nullptr) xcb_disconnect(x_->c);
  delete x_;
}

bool SelectionReader::HasOwner() {
  if (x_ == nullptr || x_->Broken()) return false;
  Reply<xcb_get_selection_owner_reply_t> reply(
      xcb_get_selection_owner_reply(x_->c, xcb_get_selection_owner(x_->c, x_->selection), nullptr));
  return reply && reply->owner != XCB_WINDOW_NONE;
}

std::optional<std::vector<std::uint8_t>> SelectionReader::Fetch(const std::string& target) {
  if (x_ == nullptr || x_->Broken()) return std::nullopt;
  Connection& x = *x_;
  const xcb_atom_t type = target == "TARGETS" ? x.targets : x.Intern(target);
  if (type == XCB_ATOM_NONE) return std::nullopt;
  xcb_convert_selection(x.c, x.window, x.selection, type, x.property, XCB_CURRENT_TIME);
  Reply<xcb_generic_event_t> answer = x.WaitFor(deadline_, [&](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
    const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
    return notify.requestor == x.window && notify.selection == x.selection;
  });
  if (!answer) return std::nullopt;
  const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(*answer);
  if (notify.property == XCB_ATOM_NONE) return std::nullopt;
  std::optional<Property> first = x.Take(max_bytes_);
  if (!first) return std::nullopt;
  if (first->type != x.incr) return std::move(first->bytes);

  // An incremental transfer: our deletion of the INCR property asked for the first piece; each
  // piece comes as a new value of the property, and an empty one ends the transfer.
  std::vector<std::uint8_t> bytes;
  if (first->format == 32 && first->bytes.size() >= 4) {
    // The owner's lower bound on the size, to grow the buffer once (but a lie costs nothing).
    std::uint32_t announced = 0;
    std::memcpy(&announced, first->bytes.data(), 4);
    bytes.reserve(std::min<std::size_t>({announced, max_bytes_, kMaxReserved}));
  }
  for (;;) {
    Reply<xcb_generic_event_t> piece = x.WaitFor(deadline_, [&](const xcb_generic_event_t& e) {
      if ((e.response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
      const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      return change.window == x.window && change.atom == x.property &&
             change.state == XCB_PROPERTY_NEW_VALUE;
    });
    if (!piece) return std::nullopt;
    std::optional<Property> part = x.Take(max_bytes_ - bytes.size());
    if (!part) return std::nullopt;
    if (part->bytes.empty()) return bytes;
    bytes.insert(bytes.end(), part->bytes.begin(), part->bytes.end());
  }
}

std::optional<std::vector<std::string>> SelectionReader::Targets() {
  std::optional<std::vector<std::uint8_t>> bytes = Fetch("TARGETS");
  if (!bytes) return std::nullopt;
  const std::size_t count = std::min(bytes->size() / 4, kMaxTargets);
  std::vector<xcb_get_atom_name_cookie_t> cookies;
  cookies.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    xcb_atom_t atom = 0;
    std::memcpy(&atom, bytes->data() + 4 * i, 4);
    cookies.push_back(xcb_get_atom_name(x_->c, atom));
  }
  std::vector<std::string> names;
  names.reserve(count);
  for (const xcb_get_atom_name_cookie_t& cookie : cookies) {
    Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(x_->c, cookie, nullptr));
    if (!reply) continue;
    names.emplace_back(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
  }
  return names;
}

}  // namespace forms
