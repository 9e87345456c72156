// Pastes into an edit field, and its context menu, with another program's text read within the
// clipboard's bounded wait (clipboard_text.h).
//
// The toolkit's field pastes through its own clipboard, and its context menu asks that clipboard
// for text before it opens, to know whether Paste can be chosen: with an owner that never
// answers, either held the window for many seconds.
#pragma once

#include <QClipboard>

class QLineEdit;
class QMenu;

namespace forms {

// Pastes the text of the clipboard or the selection as the field's own paste does: it replaces
// the selected text, within the field's maximum length and its validator; nothing happens when
// there is no text and nothing is selected.
void PasteInto(QLineEdit& field, QClipboard::Mode mode);

// The field's context menu, with the toolkit's entries and texts: Undo, Redo, Cut, Copy, Paste,
// Delete, Select All (a read-only field: Copy and Select All). Paste can be chosen when the
// clipboard holds text; choosing it pastes what the clipboard holds then. The caller owns the
// menu.
[[nodiscard]] QMenu* MakeEditMenu(QLineEdit& field);

}  // namespace forms
