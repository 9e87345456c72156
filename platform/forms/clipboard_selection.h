// The X clipboard read as a requestor of our own, with a deadline.
//
// The toolkit's clipboard waits five seconds for each answer of another program and runs no
// event loop meanwhile; a program that never answers froze the window for a minute and more.
// This reader asks on a connection and a window of its own, so that none of its events reach the
// toolkit, and gives up at one deadline for the whole read, however the other program behaves:
// silent, answering only some requests, stopping in the middle of an incremental transfer, or
// sending it a byte at a time. It blocks its caller; the clipboard runs it on a worker thread
// while the window goes on repainting (see clipboard_wait.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace forms {

class SelectionReader {
 public:
  using Clock = std::chrono::steady_clock;

  // Connects to the display of that name (null: the default one) to read the selection of that
  // name (CLIPBOARD, or PRIMARY for what a middle click pastes, XdndSelection for what a drag
  // carries). Every wait ends at the deadline; a transfer of more than max_bytes is abandoned.
  // The requestor's window is made a child of `parent` (none: of the screen's root): a drag's
  // source answers only a requestor inside the window it drags over.
  SelectionReader(const char* display_name, const char* selection, Clock::time_point deadline,
                  std::size_t max_bytes, std::uint32_t parent = 0);
  ~SelectionReader();
  SelectionReader(const SelectionReader&) = delete;
  SelectionReader& operator=(const SelectionReader&) = delete;

  // Whether another program owns the selection now.
  [[nodiscard]] bool HasOwner();
  // The types the owner offers; nothing when it gives no answer in time.
  [[nodiscard]] std::optional<std::vector<std::string>> Targets();
  // The selection in one type, by a single answer or an incremental transfer; nothing when the
  // owner refuses it, does not finish in time or sends more than the limit.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> Fetch(const std::string& target);

  struct Connection;

 private:
  Connection* x_ = nullptr;
  Clock::time_point deadline_;
  std::size_t max_bytes_;
};

}  // namespace forms
