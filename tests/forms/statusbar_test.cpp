// The status bar's panels: each as wide as it says, the last one reaching to the bar's right edge.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include "forms/comctrls.h"
#include "forms/form.h"
#include "forms/stdctrls.h"

namespace forms {
namespace {

TEST(StatusBar, PanelsTakeTheirWidthsAndTheLastReachesTheRightEdge) {
  TForm form(nullptr);
  form.SetClientWidth(400);
  form.SetClientHeight(100);
  TStatusBar bar(&form);
  bar.SetParent(&form);
  bar.SetHeight(18);
  bar.Panels().Add().SetWidth(150);
  bar.Panels().Add().SetWidth(50);
  // Longer than the last panel's 50 pixels: it must still be readable.
  bar.Panels()[1].SetText("Current: (1234, 5678)");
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
  // Panel 0 spans 0..149, a two-pixel gap, panel 1 spans 152..399: dark left edges, light right
  // edges; no edge where the last panel's nominal width ends.
  const Edge edges[] = {{0, dark}, {149, light}, {152, dark}, {201, face}, {399, light}};
  for (const Edge& e : edges) EXPECT_EQ(image.pixel(e.x, middle), e.colour) << "x " << e.x;
  // The text goes on past x 202.
  int text_pixels = 0;
  for (int x = 205; x < 390; ++x)
    for (int y = 3; y < image.height() - 2; ++y) text_pixels += image.pixel(x, y) != face;
  EXPECT_GT(text_pixels, 20);
}

// A screen reader reads the texts the bar draws: the bar is a status bar named by its texts,
// each panel a label with its own text and place, following every change.
TEST(StatusBar, ScreenReadersReadTheStatusBarAndEachPanel) {
  TForm form(nullptr);
  form.SetClientWidth(400);
  form.SetClientHeight(100);
  TStatusBar bar(&form);
  bar.SetParent(&form);
  bar.Panels().Add().SetWidth(150);
  bar.Panels().Add().SetWidth(50);
  bar.Panels()[0].SetText("Origin: (3, 4)");
  bar.Panels()[1].SetText("Current: (5, 6)");
  TPanel panel(&form);
  panel.SetParent(&form);
  panel.SetCaption("RAYON");
  form.Show();

  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar.Widget());
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::StatusBar);
  EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Origin: (3, 4), Current: (5, 6)");
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* current = iface->child(1);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->role(), QAccessible::StaticText);
  EXPECT_EQ(current->parent(), iface);
  EXPECT_EQ(iface->indexOfChild(current), 1);
  EXPECT_EQ(current->text(QAccessible::Name).toStdString(), "Current: (5, 6)");
  const QPoint origin = bar.Widget()->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(current->rect().left(), origin.x() + 152);
  EXPECT_EQ(current->rect().right(), origin.x() + 399);
  bar.Panels()[1].SetText("Current: (7, 8)");
  EXPECT_EQ(current->text(QAccessible::Name).toStdString(), "Current: (7, 8)");
  EXPECT_EQ(iface->childAt(origin.x() + 10, origin.y() + 5), iface->child(0));

  bar.SetSimplePanel(true);
  bar.SetSimpleText("Ready");
  EXPECT_EQ(iface->childCount(), 1);
  EXPECT_EQ(iface->child(0)->text(QAccessible::Name).toStdString(), "Ready");

  QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(panel.Widget());
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->role(), QAccessible::Pane);
  EXPECT_EQ(pane->text(QAccessible::Name).toStdString(), "RAYON");
  // The window is a window named by its caption; with a dialog's border, a dialog.
  form.SetCaption("Bitmap Dimensions");
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.Widget());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name).toStdString(), "Bitmap Dimensions");
  form.SetBorderStyle(bsDialog);
  EXPECT_EQ(window->role(), QAccessible::Dialog);
  form.Hide();
}

}  // namespace
}  // namespace forms
