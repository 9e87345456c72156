// Files dragged onto a window from another program (a file manager, a desktop).
#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace forms {

class TForm;

// The local files a drag carries, in its order, when it carries nothing else: no folder, no
// address of another machine or scheme. Otherwise empty.
[[nodiscard]] std::vector<std::string> DraggedFiles(const QMimeData* data);

// Whether a drag names a local file or folder among what it carries.
[[nodiscard]] bool NamesLocalFiles(const QMimeData* data);

// From now on every drag that carries addresses, over a form that accepts files or over any of
// its controls, goes to the form alone: only local files are taken, as a copy, and handed to
// the form's OnDropFiles once the drop is over; anything else carrying addresses is refused.
// Other drags (plain text over an edit field) go where they went before. Another program's drag
// comes to it as the guard has read it, within the bounded wait (drop_guard.h).
void RouteFileDropsToForms();

}  // namespace forms
