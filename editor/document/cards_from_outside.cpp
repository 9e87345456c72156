// Cards that come from outside the window: a file named on the command line and files dropped
// on the window from another program. Both open as Open does, with its reader, its error box
// and the card kept on failure; only the dialog is left out.
#include <memory>
#include <utility>

#include "form1.h"
#include "forms/handler.h"

namespace pintora {

using namespace forms;

void TForm1::OpenOnceStarted(std::string path) {
  // The standard card's load and the uncovering both come about a second after creation, in
  // either order, and the load may end in its own error box, whose loop runs the other step.
  // The file opens after whichever finishes last: the standard card never replaces it, and the
  // first snapshot holds the standard card, as after a start followed by Open.
  struct Pending {
    std::string path;
    bool card_loaded = false;
    bool uncovered = false;
  };
  auto pending = std::make_shared<Pending>();
  pending->path = std::move(path);
  const auto open_after = [this, pending](TTimer& timer, bool Pending::*step) {
    timer.OnTimer = [this, pending, step, tick = timer.OnTimer](TObject* sender) {
      if (tick) RunHandler([&] { tick(sender); });
      (*pending).*step = true;
      if (!pending->card_loaded || !pending->uncovered || pending->path.empty()) return;
      OpenCardFile(std::exchange(pending->path, {}));
    };
  };
  open_after(Timer1, &Pending::card_loaded);
  open_after(Start, &Pending::uncovered);
}

void TForm1::FormDropFiles(TObject*, const std::vector<std::string>& files) {
  // One card at a time: of several files the first.
  if (files.empty()) return;
  OpenCardFile(files.front());
}

void TForm1::BindOutsideFileHandlers() {
  SetAcceptFiles(true);
  OnDropFiles = [this](TObject* sender, const std::vector<std::string>& files) {
    FormDropFiles(sender, files);
  };
}

}  // namespace pintora
