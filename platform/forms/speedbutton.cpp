/*
 * Keeps the button's state in the control and draws it from copies held by its widget. Each setter
 * changes the control's fields and then calls UpdateFace, which copies state, glyph and caption to
 * the widget and asks for a repaint. Buttons of a group hold no shared object: GroupMates finds
 * them among the parent's controls at each call, and a change to one is written straight into the
 * fields of the others.
 */
#include "forms/speedbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QWidget>

#include "forms/accessible.h"
#include "forms/keyed_image.h"

namespace forms {
namespace {

// The button's face: a tool button panel, sunken while down or pressed, with the glyph centred
// left of the caption.
class SpeedButtonWidget final : public Bridged<QWidget> {
 public:
  QPixmap glyph;
  QString caption;
  bool down = false;
  bool flat = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    option.initFrom(this);
    option.rect = rect();
    option.text = caption;
    option.icon = glyph.isNull() ? QIcon() : QIcon(glyph);
    option.iconSize = glyph.isNull() ? QSize() : glyph.size();
    option.toolButtonStyle = glyph.isNull()      ? Qt::ToolButtonTextOnly
                             : caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon;
    option.subControls = QStyle::SC_ToolButton;
    option.activeSubControls = QStyle::SC_None;
    option.features = QStyleOptionToolButton::None;
    // The mouse press sinks the face on its own, before any change of down, so a plain button also
    // shows that it is held.
    if (down || pressed_)
      option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
      option.state |= QStyle::State_Raised;
    if (flat) option.state |= QStyle::State_AutoRaise;
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      pressed_ = true;
      update();
    }
    Bridged<QWidget>::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      pressed_ = false;
      update();
    }
    Bridged<QWidget>::mouseReleaseEvent(event);
  }

 private:
  bool pressed_ = false;
};

// The glyph's bottom-left pixel's colour is drawn see-through.
[[nodiscard]] QPixmap GlyphPixmap(const graphics::TBitmap& glyph) {
  const gdi::Surface& pixels = glyph.Surface();
  // An empty surface gives a null pixmap, which the painting takes as no glyph and shows the
  // caption alone.
  if (pixels.empty()) return {};
  return QPixmap::fromImage(KeyedImage(pixels));
}

}  // namespace

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner, new SpeedButtonWidget) {
  SetBounds(0, 0, 23, 22);
}

std::vector<TSpeedButton*> TSpeedButton::GroupMates() const {
  std::vector<TSpeedButton*> mates;
  // Group 0 means no group, so two buttons with index 0 are never mates; without a parent there
  // are no siblings to search.
  if (group_index_ == 0 || Parent() == nullptr) return mates;
  for (TControl* sibling : Parent()->Controls()) {
    auto* button = dynamic_cast<TSpeedButton*>(sibling);
    if (button && button != this && button->group_index_ == group_index_) mates.push_back(button);
  }
  return mates;
}

void TSpeedButton::SetGroupIndex(int index) {
  group_index_ = index;
  if (index == 0) {
    // Cleared directly, since SetDown would refuse to raise a button whose group may not be all
    // up.
    down_ = false;
    UpdateFace();
    return;
  }
  // Joining a group: a button that is down puts the others up, and the group's AllowAllUp is
  // taken from it.
  for (TSpeedButton* mate : GroupMates()) {
    mate->allow_all_up_ = allow_all_up_;
    if (down_ && mate->down_) {
      mate->down_ = false;
      mate->UpdateFace();
    }
  }
}

void TSpeedButton::SetAllowAllUp(bool allow) {
  allow_all_up_ = allow;
  // Written to the field, as calling the setter on a mate would come back to this button without
  // end.
  for (TSpeedButton* mate : GroupMates()) mate->allow_all_up_ = allow;
}

void TSpeedButton::SetDown(bool down) {
  if (group_index_ == 0) down = false;
  if (down == down_) return;
  // Only a request to raise gets here with the button down. Mates are raised below through their
  // fields, past this check.
  if (down_ && !allow_all_up_) return;
  down_ = down;
  if (down_) {
    for (TSpeedButton* mate : GroupMates()) {
      if (mate->down_) {
        mate->down_ = false;
        mate->UpdateFace();
      }
    }
  }
  UpdateFace();
}

void TSpeedButton::SetFlat(bool flat) {
  flat_ = flat;
  UpdateFace();
}

void TSpeedButton::SetGlyph(const graphics::TBitmap& glyph) {
  glyph_ = glyph;
  GlyphChanged();
}

void TSpeedButton::GlyphChanged() {
  UpdateFace();
}

void TSpeedButton::Click() {
  // With A down in a group that may not be all up, clicking B lowers B and raises A; clicking B
  // again asks for up, is refused and leaves B down, yet the inherited click still runs.
  if (group_index_ != 0) SetDown(!down_);
  TGraphicControl::Click();
}

void TSpeedButton::CaptionChanged() {
  TGraphicControl::CaptionChanged();
  UpdateFace();
}

void TSpeedButton::UpdateFace() {
  auto* face = static_cast<SpeedButtonWidget*>(Widget());
  if (!face) return;
  // Compared before the copy below overwrites the old state, so that a change of glyph or caption
  // alone announces no checked change.
  const bool went = face->down != down_;
  face->down = down_;
  face->flat = flat_;
  face->glyph = GlyphPixmap(glyph_);
  QString caption = QString::fromStdString(Caption());
  // The access-letter marker is not drawn.
  caption.remove(QLatin1Char('&'));
  face->caption = caption;
  face->update();
  if (went) AccessibleCheckedChanged(face);
}

}  // namespace forms
