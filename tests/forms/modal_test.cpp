// Modal forms and the modal result: buttons end a modal form, a form that is not modal ignores
// its modal result.
#include <gtest/gtest.h>

#include <QTimer>

#include "forms/application.h"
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

}  // namespace
}  // namespace forms
