#include "forms/scrollbar_style.h"

#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

namespace forms {
namespace {

enum class Face { kRaised, kPressed };
enum class Direction { kLeft, kRight, kUp, kDown };

// A button face with the platform's two-pixel raised edge: light above and left, dark below and
// right; pressed, a flat face in a dark frame.
void DrawButtonFace(QPainter& painter, const QRect& rect, const QPalette& palette, Face face) {
  if (rect.isEmpty()) return;
  painter.fillRect(rect, palette.color(QPalette::Button));
  if (face == Face::kPressed) {
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    return;
  }
  const auto edge = [&painter](const QRect& r, const QColor& top_left, const QColor& bottom_right) {
    painter.setPen(top_left);
    painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    painter.setPen(bottom_right);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  };
  edge(rect, palette.color(QPalette::Button), palette.color(QPalette::Shadow));
  if (rect.width() > 2 && rect.height() > 2) {
    edge(rect.adjusted(1, 1, -1, -1), palette.color(QPalette::Light),
         palette.color(QPalette::Dark));
  }
}

// A filled triangle pointing the arrow's way, centred on the button.
void DrawArrow(QPainter& painter, QRect rect, Direction direction, const QColor& color) {
  const int size = std::max(2, std::min(rect.width(), rect.height()) / 4);
  const QPoint c = rect.center();
  QPolygon triangle;
  switch (direction) {
    case Direction::kLeft:
      triangle << QPoint(c.x() - size / 2, c.y()) << QPoint(c.x() + size / 2, c.y() - size)
               << QPoint(c.x() + size / 2, c.y() + size);
      break;
    case Direction::kRight:
      triangle << QPoint(c.x() + size / 2, c.y()) << QPoint(c.x() - size / 2, c.y() - size)
               << QPoint(c.x() - size / 2, c.y() + size);
      break;
    case Direction::kUp:
      triangle << QPoint(c.x(), c.y() - size / 2) << QPoint(c.x() - size, c.y() + size / 2)
               << QPoint(c.x() + size, c.y() + size / 2);
      break;
    case Direction::kDown:
      triangle << QPoint(c.x(), c.y() + size / 2) << QPoint(c.x() - size, c.y() - size / 2)
               << QPoint(c.x() + size, c.y() - size / 2);
      break;
  }
  painter.setPen(color);
  painter.setBrush(color);
  painter.drawPolygon(triangle);
}

// The track: a checked pattern of the light and the button colour; the part held down under the
// mouse turns dark.
void DrawTrack(QPainter& painter, const QRect& rect, const QPalette& palette, Face face) {
  if (rect.isEmpty()) return;
  const bool pressed = face == Face::kPressed;
  painter.fillRect(rect, palette.color(pressed ? QPalette::Shadow : QPalette::Light));
  painter.fillRect(rect, QBrush(palette.color(pressed ? QPalette::Dark : QPalette::Midlight),
                                Qt::Dense4Pattern));
}

}  // namespace

ScrollBarStyle::ScrollBarStyle() = default;

void ScrollBarStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
  if (control != CC_ScrollBar || bar == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QPalette& palette = bar->palette;
  const bool horizontal = bar->orientation == Qt::Horizontal;
  // A bar that has nothing to scroll looks disabled, as the platform shows it.
  const bool enabled = (bar->state & State_Enabled) != 0 && bar->maximum > bar->minimum;
  const auto rect = [&](SubControl part) {
    return proxy()->subControlRect(CC_ScrollBar, bar, part, widget);
  };
  const auto face = [&](SubControl part) {
    return (bar->activeSubControls & part) != 0 && (bar->state & State_Sunken) != 0 ? Face::kPressed
                                                                                    : Face::kRaised;
  };

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->fillRect(bar->rect, palette.color(QPalette::Button));
  DrawTrack(*painter, rect(SC_ScrollBarSubPage), palette, face(SC_ScrollBarSubPage));
  DrawTrack(*painter, rect(SC_ScrollBarAddPage), palette, face(SC_ScrollBarAddPage));

  const QColor arrow = palette.color(enabled ? QPalette::ButtonText : QPalette::Dark);
  const struct {
    SubControl part;
    Direction direction;
  } buttons[] = {
      {SC_ScrollBarSubLine, horizontal ? Direction::kLeft : Direction::kUp},
      {SC_ScrollBarAddLine, horizontal ? Direction::kRight : Direction::kDown},
  };
  for (const auto& button : buttons) {
    QRect r = rect(button.part);
    if (r.isEmpty()) continue;
    const Face f = face(button.part);
    DrawButtonFace(*painter, r, palette, f);
    // A pressed button's arrow sinks with it, as the platform draws it.
    if (f == Face::kPressed) r.translate(1, 1);
    DrawArrow(*painter, r, button.direction, arrow);
  }
  // The thumb stays raised while it is dragged. A bar that cannot scroll shows none.
  if (enabled) {
    DrawButtonFace(*painter, rect(SC_ScrollBarSlider), palette, Face::kRaised);
  }
  painter->restore();
}

void UsePlatformLook(QScrollBar& bar) {
  // Shared by every bar and never destroyed: a widget may still ask its style for something
  // while it is torn down, after any owner of the style would be gone.
  static ScrollBarStyle* const style = new ScrollBarStyle;
  bar.setStyle(style);
}

}  // namespace forms
