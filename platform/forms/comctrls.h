// The status bar with its panels and the progress bar.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "forms/control.h"

namespace forms {

class TStatusBar;

class TStatusPanel {
 public:
  explicit TStatusPanel(TStatusBar& bar) : bar_(bar) {}
  [[nodiscard]] int Width() const { return width_; }
  void SetWidth(int width);
  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

 private:
  TStatusBar& bar_;
  int width_ = 50;
  std::string text_;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar& bar) : bar_(bar) {}
  TStatusPanel& Add();
  [[nodiscard]] int Count() const { return static_cast<int>(panels_.size()); }
  [[nodiscard]] TStatusPanel& operator[](int index) { return panels_.at(index); }
  [[nodiscard]] const TStatusPanel& operator[](int index) const { return panels_.at(index); }

 private:
  TStatusBar& bar_;
  std::deque<TStatusPanel> panels_;
};

// A status bar, aligned to the bottom of its parent unless told otherwise. In simple mode it
// shows SimpleText across its whole width instead of the panels.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* owner);
  [[nodiscard]] TStatusPanels& Panels() { return panels_; }
  [[nodiscard]] bool SimplePanel() const { return simple_panel_; }
  void SetSimplePanel(bool simple);
  [[nodiscard]] const std::string& SimpleText() const { return simple_text_; }
  void SetSimpleText(const std::string& text);

  // Repaints after a panel changed.
  void PanelsChanged();

 private:
  TStatusPanels panels_{*this};
  bool simple_panel_ = false;
  std::string simple_text_;
};

// A progress bar: Position within Min .. Max, advanced by StepIt.
class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* owner);
  [[nodiscard]] int Min() const { return min_; }
  void SetMin(int min);
  [[nodiscard]] int Max() const { return max_; }
  void SetMax(int max);
  [[nodiscard]] int Position() const { return position_; }
  // Kept within Min .. Max.
  void SetPosition(int position);
  [[nodiscard]] int Step() const { return step_; }
  void SetStep(int step) { step_ = step; }
  // Advances by Step; past Max the bar starts over from Min, as the platform's bar does.
  void StepIt();
  void StepBy(int delta);

 private:
  void Apply();
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
  int step_ = 10;
};

}  // namespace forms
