#include "forms/clipboard_other.h"

#include <QGuiApplication>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "forms/clipboard_text.h"
#include "forms/clipboard_wait.h"

#if PINTORA_HAVE_XCB
#include <xcb/xcb.h>
#include <QWindow>

#include <cstring>

#include "forms/clipboard_selection.h"
#endif

namespace forms {
namespace {

// No picture a surface can hold comes in a larger file than a 32-bit bitmap of the largest
// surface, with its headers; an owner that sends more is not listened to.
constexpr std::size_t kMaxTransferBytes =
    static_cast<std::size_t>(gdi::kMaxSurfacePixels) * 4 + (std::size_t{64} << 10);

#if PINTORA_HAVE_XCB
[[nodiscard]] bool ReadsSelectionItself() {
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The requestor's answers as an offer. It lives on the worker thread only.
class SelectionOffer final : public ForeignOffer {
 public:
  SelectionOffer(SelectionReader& reader, QStringList types)
      : reader_(reader), types_(std::move(types)) {}
  [[nodiscard]] QStringList Types() const override { return types_; }
  [[nodiscard]] std::optional<QByteArray> Fetch(const QString& type) override {
    std::optional<std::vector<std::uint8_t>> bytes = reader_.Fetch(type.toStdString());
    if (!bytes) return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                      static_cast<qsizetype>(bytes->size()));
  }

 private:
  SelectionReader& reader_;
  QStringList types_;
};

// The toolkit keeps the input that arrived during the wait in a queue of its own, which it
// empties only when the next event of the server comes, however long that takes: a key typed
// during a paste would wait for the next one. A change of a property of one of our windows,
// which the toolkit ignores, is such an event.
void WakeHeldInput() {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->handle() == nullptr) continue;
    constexpr const char kName[] = "PINTORA_WAKE";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName), nullptr);
    if (atom == nullptr) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom->atom, XCB_ATOM_INTEGER,
                        32, 0, nullptr);
    std::free(atom);
    xcb_flush(connection);
    return;
  }
}

// Runs the read with a requestor whose deadline is one wait from now, and the offer of the types
// given or, when none are, of what the owner lists. Nothing runs when no program owns the
// selection, the owner lists nothing in time or another read is waiting already.
void WithSelection(const char* selection, const std::optional<QStringList>& given,
                   const std::function<void(ForeignOffer&)>& read, std::uint32_t parent = 0) {
  const auto deadline = SelectionReader::Clock::now() + kOtherProgramWait;
  const bool ran = RunServingEvents([&] {
    // The application passes the toolkit no display name, so that it connects to the default
    // display; so does the requestor.
    SelectionReader reader(nullptr, selection, deadline, kMaxTransferBytes, parent);
    if (!reader.HasOwner()) return;
    QStringList types;
    if (given) {
      types = *given;
    } else {
      std::optional<std::vector<std::string>> targets = reader.Targets();
      if (!targets) return;
      for (const std::string& target : *targets) types.push_back(QString::fromStdString(target));
    }
    SelectionOffer offer(reader, types);
    read(offer);
  });
  // Another read was waiting already (a timer's handler during a paste): nothing was read, and
  // the one that waits wakes the input itself.
  if (ran) WakeHeldInput();
}

void WithSelection(QClipboard::Mode mode, const std::function<void(ForeignOffer&)>& read) {
  WithSelection(mode == QClipboard::Selection ? "PRIMARY" : "CLIPBOARD", std::nullopt, read);
}
#else
[[nodiscard]] bool ReadsSelectionItself() {
  return false;
}
#endif

}  // namespace

bool ReadOtherProgramsSelection(const char* selection, const std::optional<QStringList>& types,
                                const std::function<void(ForeignOffer&)>& read,
                                std::uint32_t requestor_parent) {
#if PINTORA_HAVE_XCB
  if (ReadsSelectionItself()) {
    WithSelection(selection, types, read, requestor_parent);
    return true;
  }
#endif
  (void)selection;
  (void)types;
  (void)read;
  (void)requestor_parent;
  return false;
}

ForeignImage ReadOtherProgramsImage(const QMimeData* data) {
  ForeignImage image{std::nullopt, ForeignReadFailure::kNoImage, {}};
#if PINTORA_HAVE_XCB
  if (ReadsSelectionItself()) {
    WithSelection(QClipboard::Clipboard,
                  [&](ForeignOffer& offer) { image = ReadForeignImage(offer); });
    return image;
  }
#endif
  if (data == nullptr) return image;
  MimeDataOffer offer(*data);
  return ReadForeignImage(offer);
}

QStringList OtherProgramsTypes(const QMimeData* data) {
#if PINTORA_HAVE_XCB
  if (ReadsSelectionItself()) {
    QStringList types;
    WithSelection(QClipboard::Clipboard, [&](ForeignOffer& offer) { types = offer.Types(); });
    return types;
  }
#endif
  return data != nullptr ? data->formats() : QStringList();
}

std::optional<QByteArray> OtherProgramsBytes(const QMimeData* data, const QStringList& wanted) {
  std::optional<QByteArray> bytes;
  const auto first_wanted = [&](ForeignOffer& offer) {
    const QStringList types = offer.Types();
    for (const QString& type : wanted) {
      if (types.contains(type)) {
        bytes = offer.Fetch(type);
        return;
      }
    }
  };
#if PINTORA_HAVE_XCB
  if (ReadsSelectionItself()) {
    WithSelection(QClipboard::Clipboard, first_wanted);
    return bytes;
  }
#endif
  if (data == nullptr) return std::nullopt;
  MimeDataOffer offer(*data);
  first_wanted(offer);
  return bytes;
}

std::optional<QString> OtherProgramsText(QClipboard::Mode mode) {
  std::optional<QString> text;
#if PINTORA_HAVE_XCB
  if (ReadsSelectionItself()) {
    WithSelection(mode, [&](ForeignOffer& offer) { text = TextFromOffer(offer); });
    return text;
  }
#endif
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData(mode) : nullptr;
  if (data != nullptr && data->hasText()) text = data->text();
  return text;
}

}  // namespace forms
