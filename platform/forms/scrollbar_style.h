// The platform's look of a scroll bar: the thumb and the two arrow buttons stand out as raised
// buttons, the track between them is a lighter checked pattern.
//
// The toolkit's own style draws the thumb only a shade lighter than the track and frames it in
// a thin line, so a person reads the darker, framed track as the thumb: on a box scrolled to its
// end the "thumb" then seems to sit at the start. The raised thumb cannot be taken for the track.
#pragma once

#include <QProxyStyle>

class QScrollBar;

namespace forms {

class ScrollBarStyle final : public QProxyStyle {
 public:
  ScrollBarStyle();

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};

// Gives the bar the platform's look. The style lives as long as the program.
void UsePlatformLook(QScrollBar& bar);

}  // namespace forms
