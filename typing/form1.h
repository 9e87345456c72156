// The typing test's one window: a text box, a status line, a progress bar, Reset and Exit, the
// result line and the one-second timer. The test keeps no state outside these controls.
#pragma once

#include <cstdint>

#include "forms/comctrls.h"
#include "forms/form.h"
#include "forms/richedit.h"
#include "forms/stdctrls.h"
#include "forms/timer.h"

namespace keyvane {

class TForm1 : public forms::TForm {
 public:
  explicit TForm1(forms::TComponent* owner);

  forms::TRichEdit RichEdit1{this};
  forms::TLabel Label1{this};
  forms::TProgressBar ProgressBar1{this};
  forms::TButton Button1{this};
  forms::TButton Button2{this};
  forms::TLabel Label2{this};
  forms::TTimer Timer1{this};

  // RichEdit1.OnKeyDown: every key-down in the box starts (or keeps running) the test.
  void StartTimer(forms::TObject* sender, std::uint16_t& key, forms::TShiftState shift);
  // Timer1.OnTimer: one tick; the tick that finds the bar at 59 ends the test.
  void IncrementBar(forms::TObject* sender);
  // Reset: the bar back to 0, nothing else.
  void Button1Click(forms::TObject* sender);
  // Exit: ends the program.
  void Button2Click(forms::TObject* sender);
  // The number of words in the box.
  [[nodiscard]] std::int32_t CalculateKeyvane();

 private:
  // The controls' properties and handlers, a group at a time.
  void SetUpTextBox();
  void SetUpProgress();
  void SetUpButtons();
  void SetUpResultLine();
  void SetUpTimer();
};

}  // namespace keyvane
