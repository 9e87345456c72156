// The palette in the pen bar, laid out from its table, and the two views under it.
#include <array>
#include <string>

#include "form1.h"
#include "layout_support.h"
#include "palette_table.h"

namespace pintora {

using namespace forms;

namespace {

// Lays out the palette, the two views below it and the object editor, all inside the pen bar. The
// two tables of member pointers turn the numbers in kPaletteRows into controls of the form,
// through ImageNumbered and BitBtnNumbered; StartTimer uses the same image lookup to fill the
// thumbnails. Controls added later lie in front, so the order of the Place calls decides what is
// seen. For that reason LayoutObjectEditor, which ends with the pen bar's cover, belongs after
// LayoutPalette.
constexpr std::array<TImage TForm1::*, 54> kImages = {
    &TForm1::Image1,  &TForm1::Image2,  &TForm1::Image3,  &TForm1::Image4,  &TForm1::Image5,
    &TForm1::Image6,  &TForm1::Image7,  &TForm1::Image8,  &TForm1::Image9,  &TForm1::Image10,
    &TForm1::Image11, &TForm1::Image12, &TForm1::Image13, &TForm1::Image14, &TForm1::Image15,
    &TForm1::Image16, &TForm1::Image17, &TForm1::Image18, &TForm1::Image19, &TForm1::Image20,
    &TForm1::Image21, &TForm1::Image22, &TForm1::Image23, &TForm1::Image24, &TForm1::Image25,
    &TForm1::Image26, &TForm1::Image27, &TForm1::Image28, &TForm1::Image29, &TForm1::Image30,
    &TForm1::Image31, &TForm1::Image32, &TForm1::Image33, &TForm1::Image34, &TForm1::Image35,
    &TForm1::Image36, &TForm1::Image37, &TForm1::Image38, &TForm1::Image39, &TForm1::Image40,
    &TForm1::Image41, &TForm1::Image42, &TForm1::Image43, &TForm1::Image44, &TForm1::Image45,
    &TForm1::Image46, &TForm1::Image47, &TForm1::Image48, &TForm1::Image49, &TForm1::Image50,
    &TForm1::Image51, &TForm1::Image52, &TForm1::Image53, &TForm1::Image54,
};

// BitBtn1 sits on the toolbar and BitBtn32 to BitBtn35 in the object editor; the palette has
// BitBtn2 to BitBtn31.
constexpr std::array<TBitBtn TForm1::*, 35> kBitBtns = {
    &TForm1::BitBtn1,  &TForm1::BitBtn2,  &TForm1::BitBtn3,  &TForm1::BitBtn4,  &TForm1::BitBtn5,
    &TForm1::BitBtn6,  &TForm1::BitBtn7,  &TForm1::BitBtn8,  &TForm1::BitBtn9,  &TForm1::BitBtn10,
    &TForm1::BitBtn11, &TForm1::BitBtn12, &TForm1::BitBtn13, &TForm1::BitBtn14, &TForm1::BitBtn15,
    &TForm1::BitBtn16, &TForm1::BitBtn17, &TForm1::BitBtn18, &TForm1::BitBtn19, &TForm1::BitBtn20,
    &TForm1::BitBtn21, &TForm1::BitBtn22, &TForm1::BitBtn23, &TForm1::BitBtn24, &TForm1::BitBtn25,
    &TForm1::BitBtn26, &TForm1::BitBtn27, &TForm1::BitBtn28, &TForm1::BitBtn29, &TForm1::BitBtn30,
    &TForm1::BitBtn31, &TForm1::BitBtn32, &TForm1::BitBtn33, &TForm1::BitBtn34, &TForm1::BitBtn35,
};

}  // namespace

// Numbers start at 1, so Image1 is at index 0 and the table must stay in number order. Both 0 and
// 55 make at() throw std::out_of_range, the 0 because -1 becomes a huge unsigned index.
TImage& TForm1::ImageNumbered(int number) {
  return this->*kImages.at(number - 1);
}
// Works like ImageNumbered, for 1 to 35.
TBitBtn& TForm1::BitBtnNumbered(int number) {
  return this->*kBitBtns.at(number - 1);
}

void TForm1::LayoutPalette() {
  // The box shows 185 pixels of a list whose last picture ends at 936 + 33 = 969, so most rows are
  // reached by scrolling.
  Place(ScrollBox2, "ScrollBox2", &PenBar, 8, 184, 121, 185);
  // Sources first, then the thumbnails in front of them, then the buttons, as the rows were
  // added.
  for (const PaletteRow& row : kPaletteRows) {
    // The second row, for example, has source 5 and top 40, so Image5 goes to 8, 40 with a size of
    // 33 x 33.
    Place(ImageNumbered(row.source), "Image" + std::to_string(row.source), &ScrollBox2,
          kPaletteLeft, row.top, kPaletteCell, kPaletteCell);
  }
  for (const PaletteRow& row : kPaletteRows) {
    // Number 0 means that the row has no thumbnail, and ImageNumbered would throw for it. Eight
    // rows are skipped, which leaves the 22 that kThumbnailFillOrder fills.
    if (row.thumbnail == 0) continue;
    // Same place and size as the source, so the thumbnail covers it exactly.
    Place(ImageNumbered(row.thumbnail), "Image" + std::to_string(row.thumbnail), &ScrollBox2,
          kPaletteLeft, row.top, kPaletteCell, kPaletteCell);
  }
  for (const PaletteRow& row : kPaletteRows) {
    // Place returns the control it was given, which lets the caption be set in the same statement.
    Place(BitBtnNumbered(row.button), "BitBtn" + std::to_string(row.button), &ScrollBox2,
          row.button_left, row.button_top, kPaletteButtonWidth, row.button_height)
        .SetCaption(std::string(row.caption));
  }

  PlacePanel(Panel6, "Panel6", &PenBar, 8, 384, 121, 73);
  Place(Image54, "Image54", &Panel6, 0, 0, 121, 73);
  // Takes the same place as Panel6 and starts hidden, so the two views can be swapped by
  // visibility.
  Place(ScrollBox3, "ScrollBox3", &PenBar, 8, 384, 121, 73);
  ScrollBox3.SetVisible(false);
  // Holds the undo snapshot. TakeSnapshot resizes it to the card, and the scroll box copes with a
  // card larger than the view.
  Place(Image53, "Image53", &ScrollBox3, 0, 0, 105, 105);

  Place(SpeedButton2, "SpeedButton2", &PenBar, 8, 464, 57, 25).SetCaption("Visual");
  Place(SpeedButton3, "SpeedButton3", &PenBar, 64, 464, 65, 25).SetCaption("Protected");
}

void TForm1::LayoutObjectEditor() {
  // Spans the pen bar's full width from its top, so while visible it covers the palette.
  PlacePanel(e, "e", &PenBar, 0, 0, 137, 633);
  e.SetVisible(false);
  Place(BitBtn32, "BitBtn32", &e, 16, 464, 57, 25).SetCaption("Cancel");
  Place(BitBtn33, "BitBtn33", &e, 72, 464, 49, 25).SetCaption("OK");
  Place(Panel7, "Panel7", &e, 0, 0, 137, 33).SetCaption("Object Editor");
  Panel7.SetColor(clSilver);
  Place(ScrollBox4, "ScrollBox4", &e, 8, 40, 121, 81);
  // The starting 100 x 100 agrees with the up-downs h1 and w1 below: Timer2Timer sets each side to
  // twice the position, and 2 * 50 = 100.
  Place(ie, "ie", &ScrollBox4, 0, 0, 100, 100);
  Place(Button9, "Button9", &e, 16, 296, 107, 25).SetCaption("Color-tr Cut");
  Place(Button10, "Button10", &e, 16, 328, 105, 25).SetCaption("Stretsh Image");

  PlacePanel(Panel8, "Panel8", &e, 8, 128, 121, 161);
  Place(Label6, "Label6", &Panel8, 8, 112, 34, 13).SetCaption("Height:");
  Place(Label7, "Label7", &Panel8, 8, 80, 31, 13).SetCaption("Width:");
  Place(Label8, "Label8", &Panel8, 8, 0, 31, 13).SetCaption("Visuel:");
  // Kept hidden; StartTimer gives it the size of ie.
  Place(tx, "tx", &Panel8, 72, 8, 105, 105);
  tx.SetVisible(false);
  PlacePanel(Panel9, "Panel9", &Panel8, 8, 16, 105, 49);
  Place(v, "v", &Panel9, 0, 0, 105, 49);
  // Lies exactly over v, in front of it because it is added later.
  Place(v2, "v2", &Panel9, 0, 0, 105, 49);
  Place(h1, "h1", &Panel8, 72, 128, 33, 17);
  Place(w1, "w1", &Panel8, 72, 96, 33, 17);
  for (TUpDown* size : {&h1, &w1}) {
    size->SetOrientation(udHorizontal);
    // The range counts in steps of two pixels, so 0 to 100 stands for sides of 0 to 200.
    size->SetMin(0);
    size->SetMax(100);
    size->SetPosition(50);
  }
  Place(Save2, "Save2", &Panel8, 48, 80, 33, 17).SetCaption("Save2");
  Save2.SetVisible(false);
  Place(BitBtn34, "BitBtn34", &Panel8, 56, 0, 33, 17).SetCaption("Old");
  Place(BitBtn35, "BitBtn35", &Panel8, 88, 0, 33, 17).SetCaption("New");

  Place(Button8, "Button8", &e, 16, 392, 105, 25).SetCaption("Open");
  Place(Button11, "Button11", &e, 16, 424, 105, 25).SetCaption("Save as");
  Place(Button12, "Button12", &e, 16, 360, 105, 25).SetCaption("Copy Visuel");

  // The pen bar's cover lies in front of everything on it until start-up.
  PlacePanel(Panel12, "Panel12", &PenBar, 0, 0, 137, 497);
}

}  // namespace pintora
