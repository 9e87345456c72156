// The status bar's panels: each as wide as it says, the bar after the last one left empty.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QWidget>

#include "forms/comctrls.h"
#include "forms/form.h"

namespace forms {
namespace {

TEST(StatusBar, PanelsTakeTheirWidthsAndTheRestOfTheBarStaysEmpty) {
  TForm form(nullptr);
  form.SetClientWidth(400);
  form.SetClientHeight(100);
  TStatusBar bar(&form);
  bar.SetParent(&form);
  bar.SetHeight(18);
  bar.Panels().Add().SetWidth(150);
  bar.Panels().Add().SetWidth(50);
  ASSERT_EQ(bar.Width(), 400);
  const QImage image = bar.Widget()->grab().toImage();
  const QPalette palette = bar.Widget()->palette();
  const QRgb face = palette.color(QPalette::Window).rgb();
  const QRgb dark = palette.color(QPalette::Dark).rgb();
  const QRgb light = palette.color(QPalette::Light).rgb();
  ASSERT_NE(face, dark);
  ASSERT_NE(face, light);
  const int middle = 10;
  struct Edge {
    int x;
    QRgb colour;
  };
  // Panel 0 spans 0..149, a two-pixel gap, panel 1 spans 152..201: dark left edges, light right
  // edges.
  const Edge edges[] = {{0, dark}, {149, light}, {152, dark}, {201, light}};
  for (const Edge& e : edges) EXPECT_EQ(image.pixel(e.x, middle), e.colour) << "x " << e.x;
  // After the last panel the bar is plain face from top to bottom.
  for (int x = 202; x < image.width(); ++x) {
    for (int y = 0; y < image.height(); ++y) {
      ASSERT_EQ(image.pixel(x, y), face) << "at " << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace forms
