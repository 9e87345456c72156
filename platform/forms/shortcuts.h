// Keyboard routing that comes before the focused control: menu shortcuts, access letters of
// buttons, and the Default and Cancel buttons.
#pragma once

#include <QKeyEvent>

namespace forms {

class TForm;

// Installs the application-wide key filter once.
void InstallShortcutDispatcher();

// Offers a key press to the form first: returns whether the form took it (a menu shortcut, an
// access letter, Enter for the default button, Esc for the cancel button).
bool DispatchFormKey(TForm& form, QWidget* focus, const QKeyEvent& event);

}  // namespace forms
