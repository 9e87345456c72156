// The menu bar MainMenu1: menus and items in their order, with captions and shortcuts.
#include <initializer_list>
#include <string_view>

#include "form1.h"

namespace pintora {

using namespace forms;

namespace {

// Builds the menu bar from tables, one AddMenu call for each menu, with the order of calls and of
// table rows giving the order on screen. An entry refers to its item by a pointer to a member of
// TForm1, so the items stay part of the form and the menus receive their addresses. Key and Ctrl
// turn a letter into a shortcut value for the table. LayoutMenu attaches the bar to the form once
// all seven menus are in it.
struct MenuEntry {
  TMenuItem TForm1::*item;
  std::string_view name;
  std::string_view caption;
  TShortCut shortcut;
};

// Names a top menu, hangs it on the bar and then fills it from the table. The table is needed just
// for the length of the call, since names and captions are copied into strings.
void AddMenu(TForm1& form, TMenuItem& menu, std::string_view name, std::string_view caption,
             std::initializer_list<MenuEntry> items) {
  menu.SetName(std::string(name));
  menu.SetCaption(std::string(caption));
  form.MainMenu1.Add(&menu);
  for (const MenuEntry& entry : items) {
    // Has to be a reference: the menu is given this address below, and the address of a local copy
    // would dangle after the loop step.
    TMenuItem& item = form.*entry.item;
    item.SetName(std::string(entry.name));
    item.SetCaption(std::string(entry.caption));
    item.SetShortCut(entry.shortcut);
    menu.Add(&item);
  }
}

// Plain letter keys are their virtual key codes.
constexpr TShortCut Key(char letter) {
  // Holds for capital letters and digits, whose character codes equal their key codes: 'D' is 0x44
  // in both. A small 'a' is 0x61, which is the key code of 1 on the number pad.
  return static_cast<TShortCut>(letter);
}
constexpr TShortCut Ctrl(char letter) {
  // The OR adds the modifier bit to the key code; the cast brings the result back to the shortcut
  // type.
  return static_cast<TShortCut>(scCtrl | letter);
}

}  // namespace

void TForm1::LayoutMenu() {
  MainMenu1.SetName("MainMenu1");
  // In a caption "&" marks the access key, and a lone "-" makes a separator line. Separators are
  // members of the form too, so they need names like the other items.
  AddMenu(*this, File1, "File1", "&File",
          {{&TForm1::NewCard1, "NewCard1", "New Card", scNone},
           {&TForm1::New1, "New1", "&New", scNone},
           {&TForm1::Open1, "Open1", "&Open...", scNone},
           {&TForm1::Save1, "Save1", "&Save", scNone},
           {&TForm1::Saveas1, "Saveas1", "Save &as...", scNone},
           {&TForm1::Print1, "Print1", "&Print", scNone},
           {&TForm1::N2, "N2", "-", scNone},
           {&TForm1::ExportasOrvane1, "ExportasOrvane1", "Export as Orvane", scNone},
           {&TForm1::N1, "N1", "-", scNone},
           {&TForm1::Exit1, "Exit1", "E&xit", scNone}});
  // Member names and captions differ here: Height1 is the entry "Left+" and Left1 is "Left-".
  // Check the caption before binding a handler.
  AddMenu(*this, Control1, "Control1", "Control",
          {{&TForm1::Height1, "Height1", "Left+", Key('D')},
           {&TForm1::Left1, "Left1", "Left-", Key('A')},
           {&TForm1::Top1, "Top1", "Top+", Key('S')},
           {&TForm1::Top2, "Top2", "Top-", Key('W')},
           {&TForm1::ResetCursor1, "ResetCursor1", "Reset Cursor", Key('R')}});
  // Annul1 is the undo entry, which Timer1Timer enables when it loads the standard card.
  AddMenu(*this, Edit1, "Edit1", "&Edit",
          {{&TForm1::Annul1, "Annul1", "<< Undo", Ctrl('U')},
           {&TForm1::Protected1, "Protected1", "-> Protected", Ctrl('P')},
           {&TForm1::N3, "N3", "-", scNone},
           {&TForm1::Cut1, "Cut1", "Cu&t", Ctrl('X')},
           {&TForm1::Copy1, "Copy1", "&Copy", Ctrl('C')},
           {&TForm1::Paste1, "Paste1", "&Paste", Ctrl('V')},
           {&TForm1::Paste21, "Paste21", "Paste2", scNone}});
  AddMenu(*this, Color1, "Color1", "Color",
          {{&TForm1::Bruch1, "Bruch1", "Bruch Color", scNone},
           {&TForm1::BrushColorref1, "BrushColorref1", "Brush Color ref", scNone},
           {&TForm1::PenColorref2, "PenColorref2", "Pen Color ref", scNone}});
  AddMenu(*this, Effects1, "Effects1", "Effects",
          {{&TForm1::Normal1, "Normal1", "Normal Cut", scNone},
           {&TForm1::Cutx1, "Cutx1", "Cut Black", scNone},
           {&TForm1::as1, "as1", "Color-ref All Copy", scNone},
           {&TForm1::ColorTram1, "ColorTram1", "Color Tram-Effect", scNone},
           {&TForm1::PenColorref1, "PenColorref1", "Pen-Color Effect", scNone},
           {&TForm1::ColorrefCopy1, "ColorrefCopy1", "Color-tr Cut", scNone},
           {&TForm1::as21, "as21", "Tram-As2", scNone},
           {&TForm1::as31, "as31", "Tram-As3", scNone},
           {&TForm1::Light1, "Light1", "Especially Light", scNone},
           {&TForm1::Etas1, "Etas1", "Etas", scNone},
           {&TForm1::Brush1, "Brush1", "Canvas Brush-Pixels", scNone},
           {&TForm1::as41, "as41", "The Black", scNone}});
  AddMenu(
      *this, Windows1, "Windows1", "Window",
      {{&TForm1::q1, "q1", "ShowWindow", scNone}, {&TForm1::Result1, "Result1", "Result", scNone}});
  AddMenu(*this, Help1, "Help1", "Help", {{&TForm1::About1, "About1", "About", scNone}});
  // Attached last, so the form receives a finished bar.
  SetMenu(&MainMenu1);
}

}  // namespace pintora
