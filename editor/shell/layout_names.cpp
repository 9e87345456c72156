// What a screen reader calls the window's controls where their captions do not say it: the
// glyph buttons by what they choose or do, the up-downs and their arrows by the value they set,
// the fields by the labels beside them, the pictures and the captionless panels by what they
// hold. The captions themselves stay as they are.
#include <string>
#include <utility>

#include "form1.h"
#include "palette_table.h"

namespace pintora {

using namespace forms;

void TForm1::NameForScreenReaders() {
  const std::pair<TControl*, const char*> names[] = {
      // The toolbar: the shape tools, the fixed figure and the two bar toggles.
      {&LineButton, "Line"},
      {&RectangleButton, "Rectangle"},
      {&EllipseButton, "Ellipse"},
      {&RoundRectButton, "Rounded rectangle"},
      {&SpeedButton1, "Fixed figure"},
      {&PenButton, "Pen bar"},
      {&BrushButton, "Brush bar"},
      {&Panel1, "Toolbar"},
      // The pen bar: pen styles, colour, width and the placement cursor.
      {&PenBar, "Pen bar"},
      {&SolidPen, "Solid pen"},
      {&DashPen, "Dashed pen"},
      {&DotPen, "Dotted pen"},
      {&DashDotPen, "Dash-dot pen"},
      {&DashDotDotPen, "Dash-dot-dot pen"},
      {&ClearPen, "Clear pen"},
      {&PenColor, "Pen color"},
      {&PenSize, "Pen width"},
      {&PenWidth, "Pen width"},
      {&eL, "Cursor column"},
      {&eT, "Cursor row"},
      {&ScrollBox2, "Palette"},
      {&Panel6, "Card overview"},
      {&Image54, "Card overview picture"},
      {&ScrollBox3, "Undo snapshot"},
      {&Image53, "Undo snapshot picture"},
      // The object editor.
      {&e, "Object editor panel"},
      {&ScrollBox4, "Object picture area"},
      {&ie, "Object picture"},
      {&Panel8, "Object size and previews"},
      {&tx, "Object working copy"},
      {&Panel9, "Object previews"},
      {&v, "Old object preview"},
      {&v2, "New object preview"},
      {&h1, "Object height"},
      {&w1, "Object width"},
      // The brush bar: hatches and colour.
      {&BrushBar, "Brush bar"},
      {&SolidBrush, "Solid brush"},
      {&ClearBrush, "Clear brush"},
      {&HorizontalBrush, "Horizontal hatch"},
      {&VerticalBrush, "Vertical hatch"},
      {&FDiagonalBrush, "Forward diagonal hatch"},
      {&BDiagonalBrush, "Backward diagonal hatch"},
      {&CrossBrush, "Cross hatch"},
      {&DiagCrossBrush, "Diagonal cross hatch"},
      {&BrushColor, "Brush color"},
      // The drawing area and the figure panel.
      {&ScrollBox1, "Drawing area"},
      {&Image, "Card"},
      {&cur, "Placement cursor"},
      {&Panel4, "Figure panel"},
      {&a, "Center X"},
      {&b, "Center Y"},
      {&cc, "Radius"},
      {&Edit4, "Center X"},
      {&Edit5, "Center Y"},
      {&StatusBar1, "Status bar"},
      // The covers that hide the window's parts until start-up has finished.
      {&Panel13, "Cover"},
      {&Panel12, "Cover"},
      {&Panel11, "Cover"},
      {&Panel10, "Cover"},
  };
  for (const auto& [control, name] : names) control->SetAccessibleName(name);

  SpeedButton1.SetAccessibleDescription(
      "Draws a frame, an ellipse and a center cross sized from the window");
  // The palette's pictures are named after the buttons beside them.
  for (const PaletteRow& row : kPaletteRows) {
    const std::string name = std::string(row.caption) + " picture";
    ImageNumbered(row.source).SetAccessibleName(name);
    if (row.thumbnail != 0) ImageNumbered(row.thumbnail).SetAccessibleName(name);
  }
  // The fields read their names from the labels above or beside them.
  Label3.SetFocusControl(&Edit2);
  Label4.SetFocusControl(&Edit3);
  Label1.SetFocusControl(&ED);
  Label2.SetFocusControl(&Edit6);
}

}  // namespace pintora
