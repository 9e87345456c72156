// The one interface through which every modal question of the programs goes: message boxes,
// modal forms and the common dialogs. The application holds one host; the default shows real
// boxes, tests install a scripted host that answers from a queue.
#pragma once

#include <optional>
#include <string>

#include "forms/dialogs_color.h"
#include "forms/dialogs_file.h"

namespace forms {

class TForm;

// Message box styles: the button set in the low four bits, the icon, the default button.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_CANCELTRYCONTINUE = 0x6;
inline constexpr unsigned MB_TYPEMASK = 0xF;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = MB_ICONSTOP;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// The answers of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Modal results of forms; the same numbers as the box answers.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = IDOK;
inline constexpr int mrCancel = IDCANCEL;
inline constexpr int mrAbort = IDABORT;
inline constexpr int mrRetry = IDRETRY;
inline constexpr int mrIgnore = IDIGNORE;
inline constexpr int mrYes = IDYES;
inline constexpr int mrNo = IDNO;

class ModalHost {
 public:
  virtual ~ModalHost() = default;
  // Shows a message box and waits for its answer (an ID value). Closing the box answers as its
  // Cancel button would, or OK when it has only OK.
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
  // Shows the form modally and waits until its ModalResult is set or it is closed; returns the
  // modal result.
  virtual int ShowModal(TForm& form) = 0;
  // The common dialogs: the user's choice, nothing on Cancel. By default Qt's own dialogs
  // (defined with the dialog components).
  virtual std::optional<FileDialogAnswer> ExecuteFile(const FileDialogRequest& request);
  virtual std::optional<ColorDialogAnswer> ExecuteColor(const ColorDialogRequest& request);
};

// The host that shows real boxes and runs a nested message loop for each; timers go on ticking
// inside it.
[[nodiscard]] ModalHost& DefaultModalHost();

}  // namespace forms
