// Modal forms and the modal result: buttons end a modal form, a form that is not modal ignores
// its modal result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#if PINTORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/dialogs_color.h"
#include "forms/dialogs_file.h"
#include "forms/form.h"
#include "forms/modal_scripted.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

class Dialog : public TForm {
 public:
  explicit Dialog(TComponent* owner) : TForm(owner) {
    SetCaption("Bitmap Dimensions");
    SetClientWidth(200);
    SetClientHeight(100);
    SetBorderStyle(bsDialog);
    ok.SetParent(this);
    ok.SetCaption("OK");
    ok.SetModalResult(mrOk);
    cancel.SetParent(this);
    cancel.SetCaption("Cancel");
    cancel.SetModalResult(mrCancel);
  }
  TButton ok{this};
  TButton cancel{this};
};

TEST(ModalResult, SettingItOnAFormThatIsNotModalChangesNothingVisible) {
  TForm form(nullptr);
  form.SetClientWidth(100);
  form.SetClientHeight(100);
  form.Show();
  for (int i = 0; i < 3; ++i) form.SetModalResult(mrOk);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(form.Widget()->isVisible());
  EXPECT_FALSE(form.Modal());
  form.Hide();
}

TEST(ModalResult, ScriptedAnswerMayPressAButtonOfTheForm) {
  ScriptedModalHost host;
  Application->SetModalHost(&host);
  Dialog dialog(nullptr);
  host.Answer([&](const ModalQuestion& question) {
    EXPECT_EQ(question.form, &dialog);
    EXPECT_EQ(question.caption, "Bitmap Dimensions");
    EXPECT_TRUE(dialog.Modal());
    dialog.ok.Click();
    return mrNone;
  });
  host.Answer(mrCancel);
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_FALSE(dialog.Modal());
  Application->SetModalHost(nullptr);
}

TEST(ModalResult, DefaultHostRunsTheFormUntilAButtonSetsTheResult) {
  Dialog dialog(nullptr);
  // Events queued before the loop starts run inside it, as the user's click would.
  QTimer::singleShot(0, [&] { dialog.ok.Click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_FALSE(dialog.Widget()->isVisible());
  QTimer::singleShot(0, [&] { dialog.Close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

// The texts a dialog shows: its buttons' and its labels', without access marks.
std::vector<std::string> TextsOf(QWidget* dialog) {
  std::vector<std::string> texts;
  for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
    texts.push_back(button->text().remove(QLatin1Char('&')).toStdString());
  }
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    texts.push_back(label->text().remove(QLatin1Char('&')).toStdString());
  }
  return texts;
}

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The real message box: its text is plain text even when it looks like markup, its buttons
// speak the platform's German, and the answer is the button the user pressed.
TEST(RealBoxes, MessageBoxTextIsPlainAndItsButtonsAreGerman) {
  std::vector<std::string> texts;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    texts = TextsOf(box);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
      format = label->textFormat();
    }
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
      if (button->text() == QStringLiteral("&Nein")) button->click();
    }
  });
  EXPECT_EQ(DefaultModalHost().MessageBox("Datei <b>card</b>.bmp?", "", MB_YESNO), IDNO);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_TRUE(Shows(texts, "Datei <b>card</b>.bmp?"));
  EXPECT_TRUE(Shows(texts, "Ja"));
  EXPECT_TRUE(Shows(texts, "Nein"));
}

#if PINTORA_HAVE_XCB
// A text property of an X window, as the window manager reads it for the title bar.
std::optional<std::string> WindowProperty(QWidget& window, const char* name) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return std::nullopt;
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  if (atom == nullptr) return std::nullopt;
  const xcb_atom_t property = atom->atom;
  std::free(atom);
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, xcb_window_t(window.winId()), property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                             nullptr);
  if (reply == nullptr) return std::nullopt;
  std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
  std::free(reply);
  return value;
}
#endif

// On X, a box with an empty caption has an empty title, not the program's name the toolkit
// would put there. Run on a real display by the end-to-end suite (e2e.empty_box_title).
TEST(RealBoxes, EmptyCaptionGivesAnEmptyTitle) {
#if PINTORA_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    GTEST_SKIP() << "needs an X display; the end-to-end suite runs it there";
  }
  std::optional<std::string> net_name;
  std::optional<std::string> name;
  const int wait_ms = std::getenv("PINTORA_BOX_OPEN_MS") != nullptr
                          ? std::atoi(std::getenv("PINTORA_BOX_OPEN_MS"))
                          : 200;
  QTimer::singleShot(wait_ms, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    net_name = WindowProperty(*box, "_NET_WM_NAME");
    name = WindowProperty(*box, "WM_NAME");
    box->close();
  });
  DefaultModalHost().MessageBox("Nothing above this line.", "", MB_OK);
  EXPECT_EQ(net_name, std::optional<std::string>(""));
  EXPECT_EQ(name, std::optional<std::string>(""));
#else
  GTEST_SKIP() << "built without X support";
#endif
}

// The file and colour dialogs speak German too, as the boxes do.
TEST(RealBoxes, FileAndColourDialogsAreGerman) {
  std::vector<std::string> file_texts;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
    file_texts = TextsOf(dialog);
    dialog->close();
  });
  FileDialogRequest request;
  request.kind = FileDialogKind::kSave;
  request.filters = ParseFileFilter("BitMap Data (*.bmp)|*.bmp");
  EXPECT_FALSE(RunQtFileDialog(request).has_value());
  EXPECT_TRUE(Shows(file_texts, "Abbrechen"));
  EXPECT_TRUE(Shows(file_texts, "Speichern"));
  EXPECT_TRUE(Shows(file_texts, "Dateiname:"));

  std::vector<std::string> colour_texts;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(qobject_cast<QColorDialog*>(dialog), nullptr);
    colour_texts = TextsOf(dialog);
    dialog->close();
  });
  ColorDialogRequest colour;
  colour.color = 0x0000FF;
  EXPECT_FALSE(RunQtColorDialog(colour).has_value());
  EXPECT_TRUE(Shows(colour_texts, "Abbrechen"));
  EXPECT_TRUE(Shows(colour_texts, "Farbton:"));
}

}  // namespace
}  // namespace forms
