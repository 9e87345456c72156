/*
 * Builds the window of a one-minute typing test and runs it. The constructor sets up the controls,
 * and from then on events drive everything: a key press in the text box starts the timer, and each
 * tick moves the progress bar one step. The bar's position is the only clock, so the tick handler
 * reads it to decide when the run is over. It then locks the text box and shows the word count as
 * the result.
 */
#include "form1.h"

#include <string>

#include "forms/application.h"
#include "icon.h"
#include "word_count.h"

namespace keyvane {

using namespace forms;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  SetName("Form1");
  SetCaption("Keyvane");
  SetPosition(poDesigned);
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetClientWidth(476);
  SetClientHeight(344);
  SetLeft(265);
  SetTop(151);
  SetIcon(KeyvaneIcon());
  Application->SetIcon(KeyvaneIcon());
  // Controls stack in the order they get their parent, later ones in front.
  SetUpTextBox();
  SetUpProgress();
  SetUpButtons();
  SetUpResultLine();
  SetUpTimer();
  // Comes after the set-up calls, so the text box already has its parent when it is given the
  // focus.
  SetActiveControl(&RichEdit1);
}

void TForm1::SetUpTextBox() {
  RichEdit1.SetName("RichEdit1");
  RichEdit1.SetParent(this);
  RichEdit1.SetBounds(16, 56, 441, 209);
  RichEdit1.Font().SetName("Arial");
  RichEdit1.Font().SetHeight(-16);
  RichEdit1.Font().SetColor(clBlack);
  RichEdit1.SetScrollBars(ssVertical);
  RichEdit1.SetWordWrap(true);
  RichEdit1.SetTabOrder(0);
  RichEdit1.OnKeyDown = [this](TObject* sender, std::uint16_t& key, TShiftState shift) {
    StartTimer(sender, key, shift);
  };
}

void TForm1::SetUpProgress() {
  Label1.SetName("Label1");
  Label1.SetParent(this);
  Label1.SetLeft(16);
  Label1.SetTop(280);
  Label1.Font().SetName("Arial");
  Label1.Font().SetHeight(-21);
  Label1.Font().SetStyle(fsBold);
  Label1.Font().SetColor(clBlack);
  Label1.SetCaption("Start typing to begin test");

  ProgressBar1.SetName("ProgressBar1");
  ProgressBar1.SetParent(this);
  ProgressBar1.SetBounds(16, 312, 441, 13);
  ProgressBar1.SetMin(0);
  ProgressBar1.SetMax(100);
  ProgressBar1.SetStep(1);
  ProgressBar1.SetPosition(0);
  // For screen readers: the box is named by the status line under it, which tells what to do
  // and how the test stands; the bar by what it counts.
  Label1.SetFocusControl(&RichEdit1);
  ProgressBar1.SetAccessibleName("Test progress");
}

void TForm1::SetUpButtons() {
  Button1.SetName("Button1");
  Button1.SetParent(this);
  Button1.SetBounds(304, 16, 75, 25);
  Button1.SetCaption("&Reset");
  Button1.SetTabOrder(1);
  Button1.OnClick = [this](TObject* sender) { Button1Click(sender); };

  Button2.SetName("Button2");
  Button2.SetParent(this);
  Button2.SetBounds(384, 16, 75, 25);
  Button2.SetCaption("&Exit");
  Button2.SetTabOrder(2);
  Button2.OnClick = [this](TObject* sender) { Button2Click(sender); };
}

void TForm1::SetUpResultLine() {
  Label2.SetName("Label2");
  Label2.SetParent(this);
  Label2.SetLeft(16);
  Label2.SetTop(48);
  Label2.Font().SetName("MS Sans Serif");
  Label2.Font().SetHeight(-19);
  Label2.Font().SetStyle(fsUnderline);
  Label2.Font().SetColor(clBlack);
  Label2.Font().SetCharset(ANSI_CHARSET);
  Label2.SetCaption("");
  // The result line overlaps the top rows of the text box and is drawn in front of it.
  Label2.Widget()->raise();
}

void TForm1::SetUpTimer() {
  Timer1.SetName("Timer1");
  // Stays off until the first key press, so time spent before typing does not count.
  Timer1.SetEnabled(false);
  Timer1.SetInterval(1000);
  Timer1.OnTimer = [this](TObject* sender) { IncrementBar(sender); };
}

// Runs on every key press, not just the first. The read-only check keeps keys pressed after the
// end from starting the timer again over a finished result.
void TForm1::StartTimer(TObject*, std::uint16_t&, TShiftState) {
  if (RichEdit1.ReadOnly()) return;
  Timer1.SetEnabled(true);
  Label1.SetCaption("Test Started");
  Label1.Font().SetColor(clGreen);
}

void TForm1::IncrementBar(TObject*) {
  // The bar starts at 0 and gains 1 a tick, so the 60th tick finds 59 here: 60 ticks of 1000 ms
  // make one minute. The step below then leaves the bar at 60.
  if (ProgressBar1.Position() == 59) {
    Timer1.SetEnabled(false);
    Label1.SetCaption("Test Complete");
    Label1.Font().SetColor(clRed);
    RichEdit1.SetReadOnly(true);
    // No division is needed, as the run lasts one minute: 42 words counted are 42 words per
    // minute.
    const std::int32_t words = CalculateKeyvane();
    Label2.SetCaption(std::to_string(words) + " Words Per Minute");
  }
  ProgressBar1.StepIt();
}

void TForm1::Button1Click(TObject*) {
  ProgressBar1.SetPosition(0);
}

void TForm1::Button2Click(TObject*) {
  Application->Terminate();
}

// Counts the whole text as it stands at the call, so words deleted during the run do not count.
std::int32_t TForm1::CalculateKeyvane() {
  return CountWords(ToWindows1252(RichEdit1.Lines().Text()));
}

}  // namespace keyvane
