/*
 * Draws a status bar by hand and drives a QProgressBar from values kept in the control. On the
 * status bar, a change to a panel or to the simple text is stored first and then goes through
 * PanelsChanged, which schedules a repaint; the paint handler reads the texts and widths back from
 * the control. The progress bar keeps its own range and position, and Apply copies them to the
 * widget after each change.
 */
#include "forms/comctrls.h"

#include <QPainter>
#include <QProgressBar>

#include "forms/accessible.h"

namespace forms {

namespace {

class StatusBarWidget : public Bridged<QWidget> {
 protected:
  void paintEvent(QPaintEvent*) override {
    auto* bar = static_cast<TStatusBar*>(control);
    if (bar == nullptr) return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // Dark lines on the top and left and light ones on the bottom and right make the field look
    // pressed in.
    auto sunken = [&](const QRect& r, const std::string& text) {
      painter.setPen(palette().color(QPalette::Dark));
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.setPen(palette().color(QPalette::Light));
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomRight());
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(r.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromStdString(text));
    };
    const int top = 2;
    const int bottom = height() - 1;
    if (bar->SimplePanel()) {
      sunken(QRect(QPoint(0, top), QPoint(width() - 1, bottom)), bar->SimpleText());
      return;
    }
    int left = 0;
    TStatusPanels& panels = bar->Panels();
    // Every panel is as wide as it says but the last, which reaches to the right edge so that
    // its text is not cut off at its nominal width.
    for (int i = 0; i < panels.Count(); ++i) {
      // QRect corners are inclusive, hence the -1: a panel 50 wide at 0 covers 0 to 49, and the
      // next starts at 52, after a two-pixel gap.
      const int right = i + 1 == panels.Count() ? width() - 1 : left + panels[i].Width() - 1;
      sunken(QRect(QPoint(left, top), QPoint(right, bottom)), panels[i].Text());
      left += panels[i].Width() + 2;
    }
  }
};

}  // namespace

void TStatusPanel::SetWidth(int width) {
  if (width_ == width) return;
  width_ = width;
  bar_.PanelsChanged();
}

void TStatusPanel::SetText(const std::string& text) {
  // Setting the same text again costs no repaint and no accessibility notice.
  if (text_ == text) return;
  text_ = text;
  bar_.PanelsChanged();
}

TStatusPanel& TStatusPanels::Add() {
  panels_.emplace_back(bar_);
  bar_.PanelsChanged();
  return panels_.back();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner, new StatusBarWidget) {
  // The bar draws its texts itself; screen readers read them through the factory's interface.
  InstallAccessibleFactory();
  SetTabStop(false);
  Widget()->setFocusPolicy(Qt::NoFocus);
  SetBounds(0, 0, 200, 19);
  SetAlign(alBottom);
}

void TStatusBar::SetSimplePanel(bool simple) {
  simple_panel_ = simple;
  PanelsChanged();
}

void TStatusBar::SetSimpleText(const std::string& text) {
  simple_text_ = text;
  PanelsChanged();
}

void TStatusBar::PanelsChanged() {
  if (!Widget()) return;
  Widget()->update();
  AccessibleTextsChanged(Widget());
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, new Bridged<QProgressBar>) {
  auto* bar = static_cast<QProgressBar*>(Widget());
  bar->setTextVisible(false);
  SetTabStop(false);
  Widget()->setFocusPolicy(Qt::NoFocus);
  Apply();
}

void TProgressBar::Apply() {
  auto* bar = static_cast<QProgressBar*>(Widget());
  // A maximum below the minimum counts as equal to it, here and in the clamps, since std::clamp
  // needs ordered bounds. max_ itself keeps the value it was given.
  bar->setRange(min_, std::max(min_, max_));
  bar->setValue(position_);
  bar->setAccessibleDescription(QString::number(position_));
}

void TProgressBar::SetMin(int min) {
  min_ = min;
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  Apply();
}

void TProgressBar::SetMax(int max) {
  max_ = max;
  position_ = std::clamp(position_, min_, std::max(min_, max_));
  Apply();
}

void TProgressBar::SetPosition(int position) {
  const int value = std::clamp(position, min_, std::max(min_, max_));
  if (value == position_) return;
  position_ = value;
  Apply();
}

void TProgressBar::StepIt() {
  StepBy(step_);
}

// Steps past an end wrap round, but landing exactly on an end stays there. With 0 to 100, 95 plus
// 10 gives 5, and 5 minus 10 gives 95. With an empty range nothing wraps and the clamp yields the
// minimum.
void TProgressBar::StepBy(int delta) {
  int next = position_ + delta;
  const int range = max_ - min_;
  if (range > 0 && next > max_) next = min_ + (next - min_) % range;
  if (range > 0 && next < min_) next = max_ - (max_ - next) % range;
  position_ = std::clamp(next, min_, std::max(min_, max_));
  Apply();
}

}  // namespace forms
