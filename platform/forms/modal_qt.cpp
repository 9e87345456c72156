// The default modal host: real message boxes and modal forms, each in a nested event loop that
// goes on dispatching timers.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

#include "forms/form.h"
#include "forms/modal.h"

namespace forms {

namespace {

struct BoxButton {
  const char* text;
  int id;
};

// The buttons of each style, left to right, with the labels of the desktop's language.
std::vector<BoxButton> ButtonsOf(unsigned style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {{"OK", IDOK}, {"Abbrechen", IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{"&Abbrechen", IDABORT}, {"&Wiederholen", IDRETRY}, {"&Ignorieren", IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{"&Ja", IDYES}, {"&Nein", IDNO}, {"Abbrechen", IDCANCEL}};
    case MB_YESNO:
      return {{"&Ja", IDYES}, {"&Nein", IDNO}};
    case MB_RETRYCANCEL:
      return {{"&Wiederholen", IDRETRY}, {"Abbrechen", IDCANCEL}};
    case MB_CANCELTRYCONTINUE:
      return {{"Abbrechen", IDCANCEL}, {"&Erneut versuchen", IDTRYAGAIN}, {"&Weiter", IDCONTINUE}};
    default:
      return {{"OK", IDOK}};
  }
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONWARNING:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

class QtModalHost : public ModalHost {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    const std::vector<BoxButton> buttons = ButtonsOf(flags);
    std::vector<std::pair<QPushButton*, int>> ids;
    QPushButton* escape = nullptr;
    for (const BoxButton& b : buttons) {
      QPushButton* button = box.addButton(QString::fromUtf8(b.text), QMessageBox::ActionRole);
      ids.emplace_back(button, b.id);
      if (b.id == IDCANCEL || (buttons.size() == 1 && b.id == IDOK)) escape = button;
    }
    const std::size_t default_index = ((flags & MB_DEFMASK) >> 8);
    if (default_index < ids.size()) box.setDefaultButton(ids[default_index].first);
    // Without a Cancel button the box cannot be closed without an answer, as on the desktop.
    if (escape != nullptr) box.setEscapeButton(escape);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, id] : ids) {
      if (button == clicked) return id;
    }
    return escape != nullptr ? (buttons.size() == 1 ? IDOK : IDCANCEL) : ids.front().second;
  }

  int ShowModal(TForm& form) override { return form.RunModalLoop(); }
};

}  // namespace

ModalHost& DefaultModalHost() {
  static QtModalHost host;
  return host;
}

}  // namespace forms
