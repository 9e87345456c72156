// The default modal host: real message boxes and modal forms, each in a nested event loop that
// goes on dispatching timers.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#if PINTORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "forms/form.h"
#include "forms/modal.h"
#include "forms/window_hints.h"

namespace forms {

namespace {

struct BoxButton {
  const char* text;
  int id;
};

// The buttons of each style, left to right, labelled in the platform's language, German, as
// its error texts are; whatever the desktop's language.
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

// An empty caption gives an empty title bar. The toolkit puts the program's name into a title
// left empty, so on X the window's name is set empty once the window exists.
void ShowEmptyTitle(QWidget& window) {
  window.setWindowTitle(QString());
#if PINTORA_HAVE_XCB
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  auto atom = [connection](const char* name) -> xcb_atom_t {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
  };
  const xcb_atom_t utf8 = atom("UTF8_STRING");
  for (const char* name : {"_NET_WM_NAME", "_NET_WM_VISIBLE_NAME"}) {
    if (const xcb_atom_t property = atom(name); property != XCB_ATOM_NONE) {
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, utf8, 8, 0, nullptr);
    }
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      0, nullptr);
  xcb_flush(connection);
#endif
}

class QtModalHost : public ModalHost {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    QMessageBox box(IconOf(flags), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, ModalOwnerWindow());
    // The text is shown as it is: a file name such as "<b>card</b>.bmp" is no markup.
    box.setTextFormat(Qt::PlainText);
    if (caption.empty()) ShowEmptyTitle(box);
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
    FrameAsDialog(box, DialogFrame::kFixed);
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
