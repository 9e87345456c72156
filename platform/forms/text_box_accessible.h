// What screen readers see of a text box: an editable text, named like any control, whose text
// they read and edit, with where each character is drawn.
#pragma once

class QAccessibleInterface;

namespace forms {

class TextBox;

[[nodiscard]] QAccessibleInterface* NewTextBoxAccessible(TextBox& box);

}  // namespace forms
