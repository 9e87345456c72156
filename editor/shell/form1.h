// The card editor's one main window: every control, menu item, dialog and timer as a named
// member, the editor state that the subsystems share, and the handlers.
//
// The window is built in the constructor (layout_*.cpp). Each subsystem implements its handlers
// in its own folder and binds them to their events in a Bind...Handlers() function of its own,
// which the constructor calls once all controls exist. Events whose subsystem is not there yet
// stay unbound.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/comctrls.h"
#include "forms/dialogs_color.h"
#include "forms/dialogs_file.h"
#include "forms/form.h"
#include "forms/image.h"
#include "forms/menus.h"
#include "forms/scrollbox.h"
#include "forms/speedbutton.h"
#include "forms/stdctrls.h"
#include "forms/timer.h"
#include "forms/updown.h"
#include "gdi/types.h"
#include "graphics/canvas.h"
#include "preview_inputs.h"
#include "random_below.h"
#include "spare_snapshot.h"

namespace pintora {

class TNewBMPForm;

using TPoint = gdi::Point;

// The shape that a drag on the card draws; held in one byte.
enum class TShapeTool : std::uint8_t {
  stLine = 0,
  stRectangle = 1,
  stEllipse = 2,
  stRoundRect = 3
};
using enum TShapeTool;

// The editor globals: one set for the program, written by the refresh tick from the up-downs
// and read by the placement cursor and the figure panel. The main window holds them, since the
// program has exactly one main window.
struct EditorGlobals {
  std::int32_t CursorCol = 0;
  std::int32_t CursorRow = 0;
  std::int32_t ObjectWidth = 0;
  std::int32_t ObjectHeight = 0;
  std::int32_t FigureCenterX = 0;
  std::int32_t FigureCenterY = 0;
  std::int32_t FigureTotal = 0;
  std::int32_t FigureRadius = 0;
};

class TForm1 : public forms::TForm {
 public:
  explicit TForm1(forms::TComponent* owner);
  ~TForm1() override;

  // --- Components without a place on screen --------------------------------------------------
  forms::TMainMenu MainMenu1{this};
  forms::TOpenDialog OpenDialog1{this};
  forms::TSaveDialog SaveDialog1{this};
  forms::TSaveDialog SaveDialog2{this};
  forms::TOpenDialog OpenDialog2{this};
  forms::TSaveDialog SaveDialog3{this};
  forms::TColorDialog ColorDialog1{this};
  forms::TTimer Timer1{this};
  forms::TTimer Start{this};
  forms::TTimer Timer2{this};
  forms::TTimer Timer3{this};

  // --- The menu bar ------------------------------------------------------------------------
  forms::TMenuItem File1{this};
  forms::TMenuItem NewCard1{this};
  forms::TMenuItem New1{this};
  forms::TMenuItem Open1{this};
  forms::TMenuItem Save1{this};
  forms::TMenuItem Saveas1{this};
  forms::TMenuItem Print1{this};
  forms::TMenuItem N2{this};
  forms::TMenuItem ExportasOrvane1{this};
  forms::TMenuItem N1{this};
  forms::TMenuItem Exit1{this};
  forms::TMenuItem Control1{this};
  forms::TMenuItem Height1{this};
  forms::TMenuItem Left1{this};
  forms::TMenuItem Top1{this};
  forms::TMenuItem Top2{this};
  forms::TMenuItem ResetCursor1{this};
  forms::TMenuItem Edit1{this};
  forms::TMenuItem Annul1{this};
  forms::TMenuItem Protected1{this};
  forms::TMenuItem N3{this};
  forms::TMenuItem Cut1{this};
  forms::TMenuItem Copy1{this};
  forms::TMenuItem Paste1{this};
  forms::TMenuItem Paste21{this};
  forms::TMenuItem Color1{this};
  forms::TMenuItem Bruch1{this};
  forms::TMenuItem BrushColorref1{this};
  forms::TMenuItem PenColorref2{this};
  forms::TMenuItem Effects1{this};
  forms::TMenuItem Normal1{this};
  forms::TMenuItem Cutx1{this};
  forms::TMenuItem as1{this};
  forms::TMenuItem ColorTram1{this};
  forms::TMenuItem PenColorref1{this};
  forms::TMenuItem ColorrefCopy1{this};
  forms::TMenuItem as21{this};
  forms::TMenuItem as31{this};
  forms::TMenuItem Light1{this};
  forms::TMenuItem Etas1{this};
  forms::TMenuItem Brush1{this};
  forms::TMenuItem as41{this};
  forms::TMenuItem Windows1{this};
  forms::TMenuItem q1{this};
  forms::TMenuItem Result1{this};
  forms::TMenuItem Help1{this};
  forms::TMenuItem About1{this};

  // --- The toolbar Panel1 --------------------------------------------------------------------
  forms::TPanel Panel1{this};
  forms::TSpeedButton LineButton{this};
  forms::TSpeedButton RectangleButton{this};
  forms::TSpeedButton EllipseButton{this};
  forms::TSpeedButton RoundRectButton{this};
  forms::TSpeedButton SpeedButton1{this};
  forms::TSpeedButton PenButton{this};
  forms::TSpeedButton BrushButton{this};
  forms::TPanel Panel2{this};  // brush swatch
  forms::TPanel Panel3{this};  // pen swatch
  forms::TBitBtn BitBtn1{this};
  forms::TButton Button4{this};
  forms::TPanel Panel13{this};  // cover until start-up

  // --- The pen bar PenBar --------------------------------------------------------------------
  forms::TPanel PenBar{this};
  forms::TSpeedButton SolidPen{this};
  forms::TSpeedButton DashPen{this};
  forms::TSpeedButton DotPen{this};
  forms::TSpeedButton DashDotPen{this};
  forms::TSpeedButton DashDotDotPen{this};
  forms::TSpeedButton ClearPen{this};
  forms::TButton Button7{this};
  forms::TEdit PenSize{this};
  forms::TUpDown PenWidth{this};
  forms::TSpeedButton PenColor{this};
  forms::TButton Button6{this};
  forms::TLabel Label5{this};
  forms::TLabel Label3{this};
  forms::TLabel Label4{this};
  forms::TEdit Edit2{this};
  forms::TUpDown eL{this};
  forms::TEdit Edit3{this};
  forms::TUpDown eT{this};

  // The palette: 30 source pictures, the 22 thumbnails over some of them, 30 stamp buttons. The
  // rows are laid out from the table in palette_table.h.
  forms::TScrollBox ScrollBox2{this};
  forms::TImage Image1{this};
  forms::TImage Image2{this};
  forms::TImage Image3{this};
  forms::TImage Image4{this};
  forms::TImage Image5{this};
  forms::TImage Image6{this};
  forms::TImage Image7{this};
  forms::TImage Image8{this};
  forms::TImage Image9{this};
  forms::TImage Image10{this};
  forms::TImage Image11{this};
  forms::TImage Image12{this};
  forms::TImage Image13{this};
  forms::TImage Image14{this};
  forms::TImage Image15{this};
  forms::TImage Image16{this};
  forms::TImage Image17{this};
  forms::TImage Image18{this};
  forms::TImage Image19{this};
  forms::TImage Image20{this};
  forms::TImage Image21{this};
  forms::TImage Image22{this};
  forms::TImage Image23{this};
  forms::TImage Image24{this};
  forms::TImage Image25{this};
  forms::TImage Image26{this};
  forms::TImage Image27{this};
  forms::TImage Image28{this};
  forms::TImage Image29{this};
  forms::TImage Image30{this};
  forms::TImage Image31{this};
  forms::TImage Image32{this};
  forms::TImage Image33{this};
  forms::TImage Image34{this};
  forms::TImage Image35{this};
  forms::TImage Image36{this};
  forms::TImage Image37{this};
  forms::TImage Image38{this};
  forms::TImage Image39{this};
  forms::TImage Image40{this};
  forms::TImage Image41{this};
  forms::TImage Image42{this};
  forms::TImage Image43{this};
  forms::TImage Image44{this};
  forms::TImage Image45{this};
  forms::TImage Image46{this};
  forms::TImage Image47{this};
  forms::TImage Image48{this};
  forms::TImage Image49{this};
  forms::TImage Image50{this};
  forms::TImage Image51{this};
  forms::TImage Image52{this};
  forms::TBitBtn BitBtn2{this};
  forms::TBitBtn BitBtn3{this};
  forms::TBitBtn BitBtn4{this};
  forms::TBitBtn BitBtn5{this};
  forms::TBitBtn BitBtn6{this};
  forms::TBitBtn BitBtn7{this};
  forms::TBitBtn BitBtn8{this};
  forms::TBitBtn BitBtn9{this};
  forms::TBitBtn BitBtn10{this};
  forms::TBitBtn BitBtn11{this};
  forms::TBitBtn BitBtn12{this};
  forms::TBitBtn BitBtn13{this};
  forms::TBitBtn BitBtn14{this};
  forms::TBitBtn BitBtn15{this};
  forms::TBitBtn BitBtn16{this};
  forms::TBitBtn BitBtn17{this};
  forms::TBitBtn BitBtn18{this};
  forms::TBitBtn BitBtn19{this};
  forms::TBitBtn BitBtn20{this};
  forms::TBitBtn BitBtn21{this};
  forms::TBitBtn BitBtn22{this};
  forms::TBitBtn BitBtn23{this};
  forms::TBitBtn BitBtn24{this};
  forms::TBitBtn BitBtn25{this};
  forms::TBitBtn BitBtn26{this};
  forms::TBitBtn BitBtn27{this};
  forms::TBitBtn BitBtn28{this};
  forms::TBitBtn BitBtn29{this};
  forms::TBitBtn BitBtn30{this};
  forms::TBitBtn BitBtn31{this};

  forms::TPanel Panel6{this};  // the "Visual" view
  forms::TImage Image54{this};
  forms::TScrollBox ScrollBox3{this};  // the "Protected" view
  forms::TImage Image53{this};         // the undo snapshot
  forms::TSpeedButton SpeedButton2{this};
  forms::TSpeedButton SpeedButton3{this};

  // The object editor panel e, over the whole pen bar while shown.
  forms::TPanel e{this};
  forms::TBitBtn BitBtn32{this};
  forms::TBitBtn BitBtn33{this};
  forms::TPanel Panel7{this};
  forms::TScrollBox ScrollBox4{this};
  forms::TImage ie{this};
  forms::TButton Button9{this};
  forms::TButton Button10{this};
  forms::TPanel Panel8{this};
  forms::TLabel Label6{this};
  forms::TLabel Label7{this};
  forms::TLabel Label8{this};
  forms::TImage tx{this};
  forms::TPanel Panel9{this};
  forms::TImage v{this};
  forms::TImage v2{this};
  forms::TUpDown h1{this};
  forms::TUpDown w1{this};
  forms::TButton Save2{this};
  forms::TBitBtn BitBtn34{this};
  forms::TBitBtn BitBtn35{this};
  forms::TButton Button8{this};
  forms::TButton Button11{this};
  forms::TButton Button12{this};

  forms::TPanel Panel12{this};  // cover until start-up

  // --- The brush bar BrushBar ----------------------------------------------------------------
  forms::TPanel BrushBar{this};
  forms::TSpeedButton SolidBrush{this};
  forms::TSpeedButton ClearBrush{this};
  forms::TSpeedButton HorizontalBrush{this};
  forms::TSpeedButton VerticalBrush{this};
  forms::TSpeedButton FDiagonalBrush{this};
  forms::TSpeedButton BDiagonalBrush{this};
  forms::TSpeedButton CrossBrush{this};
  forms::TSpeedButton DiagCrossBrush{this};
  forms::TSpeedButton BrushColor{this};
  forms::TPanel Panel11{this};  // cover until start-up

  // --- The drawing area ScrollBox1 -----------------------------------------------------------
  forms::TScrollBox ScrollBox1{this};
  forms::TImage Image{this};  // the card
  forms::TImage cur{this};    // the placement cursor marker

  // The figure panel Panel4.
  forms::TPanel Panel4{this};
  forms::TLabel Label1{this};
  forms::TLabel Label2{this};
  forms::TButton Button1{this};
  forms::TPanel Panel5{this};
  forms::TUpDown a{this};
  forms::TUpDown b{this};
  forms::TEdit ED{this};
  forms::TEdit Edit4{this};
  forms::TEdit Edit5{this};
  forms::TEdit Edit6{this};
  forms::TUpDown cc{this};
  forms::TButton Button2{this};
  forms::TButton Button3{this};
  forms::TButton Button5{this};

  forms::TPanel Panel10{this};  // cover until start-up

  forms::TStatusBar StatusBar1{this};

  // The palette's pictures and buttons by number: ImageNumbered(5) is Image5 (1 to 54),
  // BitBtnNumbered(3) is BitBtn3 (1 to 35).
  [[nodiscard]] forms::TImage& ImageNumbered(int number);
  [[nodiscard]] forms::TBitBtn& BitBtnNumbered(int number);

  // --- Editor state --------------------------------------------------------------------------
  EditorGlobals Globals;
  // The random source that the pixel sprays draw from; seeded by FormCreate.
  RandomSource Random;

  // --- Start-up, editor state and window commands (editor/shell) ----------------------------
  void FormCreate(forms::TObject* sender);
  // Start.OnTimer: uncovers the window once, about a second after creation.
  void StartTimer(forms::TObject* sender);
  // Timer1.OnTimer: loads the standard card, about a second after creation and after New Card
  // (which belongs to the card document and only switches the timer on).
  void Timer1Timer(forms::TObject* sender);
  void Exit1Click(forms::TObject* sender);
  void q1Click(forms::TObject* sender);
  void Result1Click(forms::TObject* sender);
  void About1Click(forms::TObject* sender);
  // Image53 takes the card's size and an independent copy of the card picture.
  void TakeSnapshot();
  // The next snapshot's rows, copied ahead for the rows the sprays reach: the client height.
  SpareSnapshot Spare{Image, Image53, [this] { return ClientHeight(); }};
  // 0 .. n - 1 from the shared random source; 0 without a draw for n = 0.
  std::int32_t RandomBelow(std::int32_t n) { return Random.Below(n); }

  // --- The periodic refresh (editor/shell) --------------------------------------------------
  void Timer2Timer(forms::TObject* sender);
  // The steps of the refresh tick; whether any of them changed a control.
  bool RefreshDisplays();
  void Edit2Change(forms::TObject* sender);
  void Edit3Change(forms::TObject* sender);

  // --- Shape tools (editor/drawing) ---------------------------------------------------------
  void LineButtonClick(forms::TObject* sender);
  void RectangleButtonClick(forms::TObject* sender);
  void EllipseButtonClick(forms::TObject* sender);
  void RoundRectButtonClick(forms::TObject* sender);
  void SpeedButton1Click(forms::TObject* sender);
  void Button4Click(forms::TObject* sender);
  void FormMouseDown(forms::TObject* sender, forms::TMouseButton button, forms::TShiftState shift,
                     int x, int y);
  void FormMouseMove(forms::TObject* sender, forms::TShiftState shift, int x, int y);
  void FormMouseUp(forms::TObject* sender, forms::TMouseButton button, forms::TShiftState shift,
                   int x, int y);

  // Later subsystems add their handlers here, one section each, and bind them in a
  // Bind...Handlers() of their own called by the constructor (layout.cpp).

  // --- Card document: clipboard, undo, card files, printing (editor/document) ---------------
  // Draws the clipboard's bitmap unscaled on the canvas with its top-left pixel at (x, y),
  // combined by the canvas's copy mode and cut at the canvas's edges. Without a bitmap on the
  // clipboard, or when it cannot be read or drawn, nothing happens and nothing is reported.
  void PasteBitmapAt(graphics::TCanvas& canvas, std::int32_t x, std::int32_t y);
  void Copy1Click(forms::TObject* sender);
  void Cut1Click(forms::TObject* sender);
  void Paste1Click(forms::TObject* sender);
  void Paste21Click(forms::TObject* sender);
  void Annul1Click(forms::TObject* sender);
  void Protected1Click(forms::TObject* sender);
  void ImageClick(forms::TObject* sender);
  void ScrollBox1Click(forms::TObject* sender);
  void NewCard1Click(forms::TObject* sender);
  void New1Click(forms::TObject* sender);
  void Open1Click(forms::TObject* sender);
  void Save1Click(forms::TObject* sender);
  void SaveAs1Click(forms::TObject* sender);
  void ExportasOrvane1Click(forms::TObject* sender);
  void Print1Click(forms::TObject* sender);
  // The second half of Open: the card picture loaded from the file by its extension's reader,
  // and the file's name as DocumentPath. A file that cannot be read raises and changes nothing.
  void OpenCardFile(const std::string& path);

  // --- Cards from outside: the command line and files dropped on the window (editor/document)
  // Opens the file as Open does once the start-up is over (the standard card loaded and the
  // window uncovered), so that it and not the standard card ends up as the card.
  void OpenOnceStarted(std::string path);
  // A drop of local files opens the first as Open does.
  void FormDropFiles(forms::TObject* sender, const std::vector<std::string>& files);
  void BindOutsideFileHandlers();

  // Who gave DocumentPath its name. The card's Save writes without a question only to a name
  // that a card command chose; a name the object editor opened or saved is the object
  // picture's file, and Save then asks for a name as Save as does.
  enum class TPathOwner : std::uint8_t { Card, ObjectEditor };
  TPathOwner DocumentPathOwner = TPathOwner::Card;
  // The object editor's Open and Save as set the shared file name through this.
  void SetObjectDocumentPath(std::string path);
  void BindDocumentHandlers();
  // PasteBitmapAt on the card canvas; a card without a canvas (a metafile) draws nothing and
  // reports nothing, as a canvas that cannot be drawn on.
  void PasteOnCard(std::int32_t x, std::int32_t y);
  // The card canvas, or null for a card that has none (a metafile).
  [[nodiscard]] graphics::TCanvas* CardCanvasOrNull();

  // --- Pen and brush settings (editor/drawing) ----------------------------------------------
  void PenButtonClick(forms::TObject* sender);
  void BrushButtonClick(forms::TObject* sender);
  // Sets the card pen's style by the pen bar button that is the sender; any other sender
  // changes nothing.
  void SetPenStyle(forms::TObject* sender);
  // The same for the card brush and the brush bar's buttons.
  void SetBrushStyle(forms::TObject* sender);
  void PenSizeChange(forms::TObject* sender);
  void PenColorClick(forms::TObject* sender);
  void BrushColorClick(forms::TObject* sender);
  void Bruch1Click(forms::TObject* sender);
  void BindPenBrushHandlers();

  // --- Placement cursor and palette stamps (editor/placement) -------------------------------
  // Makes Undo available, puts the picture on the clipboard and pastes it at the cursor.
  void StampAtCursor(const graphics::TPicture& picture);
  void BitBtn2Click(forms::TObject* sender);
  void BitBtn3Click(forms::TObject* sender);
  void BitBtn4Click(forms::TObject* sender);
  void BitBtn5Click(forms::TObject* sender);
  void BitBtn6Click(forms::TObject* sender);
  void BitBtn7Click(forms::TObject* sender);
  void BitBtn8Click(forms::TObject* sender);
  void BitBtn9Click(forms::TObject* sender);
  void BitBtn10Click(forms::TObject* sender);
  void BitBtn11Click(forms::TObject* sender);
  void BitBtn12Click(forms::TObject* sender);
  void BitBtn13Click(forms::TObject* sender);
  void BitBtn14Click(forms::TObject* sender);
  void BitBtn15Click(forms::TObject* sender);
  void BitBtn16Click(forms::TObject* sender);
  void BitBtn17Click(forms::TObject* sender);
  void BitBtn18Click(forms::TObject* sender);
  void BitBtn19Click(forms::TObject* sender);
  void BitBtn20Click(forms::TObject* sender);
  void BitBtn21Click(forms::TObject* sender);
  void BitBtn22Click(forms::TObject* sender);
  void BitBtn23Click(forms::TObject* sender);
  void BitBtn24Click(forms::TObject* sender);
  void BitBtn25Click(forms::TObject* sender);
  void BitBtn26Click(forms::TObject* sender);
  void BitBtn27Click(forms::TObject* sender);
  void BitBtn28Click(forms::TObject* sender);
  void BitBtn29Click(forms::TObject* sender);
  void BitBtn30Click(forms::TObject* sender);
  void BitBtn31Click(forms::TObject* sender);
  void Height1Click(forms::TObject* sender);
  void Left1Click(forms::TObject* sender);
  void Top1Click(forms::TObject* sender);
  void Top2Click(forms::TObject* sender);
  void ResetCursor1Click(forms::TObject* sender);
  void SpeedButton2Click(forms::TObject* sender);
  void SpeedButton3Click(forms::TObject* sender);
  void BindPlacementHandlers();

  // --- Figure panel and object editor (editor/objects) -------------------------------------
  void BitBtn1Click(forms::TObject* sender);
  void Button1Click(forms::TObject* sender);
  void Button2Click(forms::TObject* sender);
  void Button3Click(forms::TObject* sender);
  void Button5Click(forms::TObject* sender);
  // The steps the three figure buttons share: Undo, snapshot, panel hidden, the figure colours
  // on the card canvas, and FigureExtent, which it returns. Raises EDivByZero for a centre
  // value of 0, with the steps before the division done.
  std::int32_t FigureSteps();
  void BindFigureHandlers();
  // The smaller of the client width by FigureCenterX and the client height by FigureCenterY,
  // as the last figure button computed it.
  std::int32_t FigureExtent = 0;

  void Button6Click(forms::TObject* sender);
  void BitBtn32Click(forms::TObject* sender);
  void BitBtn33Click(forms::TObject* sender);
  void BitBtn34Click(forms::TObject* sender);
  void BitBtn35Click(forms::TObject* sender);
  void Button8Click(forms::TObject* sender);
  void Button9Click(forms::TObject* sender);
  void Button10Click(forms::TObject* sender);
  void Button11Click(forms::TObject* sender);
  void Button12Click(forms::TObject* sender);
  void Save2Click(forms::TObject* sender);
  void Timer3Timer(forms::TObject* sender);
  // The steps of the preview tick.
  void PreviewTick();
  // Step 5 of the preview tick: Image54 shows the card scaled, from pixels of its own.
  void RefreshOverview();
  void BindObjectEditorHandlers();
  // The content stamp of the card pixels the overview was last made from; 0 for none.
  std::uint64_t OverviewStamp = 0;
  // What the preview tick reads now, and what it left behind when it last ran.
  [[nodiscard]] PreviewInputs ReadPreviewInputs();
  std::optional<PreviewInputs> LastPreviewInputs;
  // --- Whole-card effects: raster passes and pixel sprays (editor/effects) ------------------
  // The card to the clipboard; the rectangle (l, t, card width, card height) of the card
  // combined with itself under x; the clipboard drawn back at (px, py) under y, which stays the
  // card's copy mode.
  void RasterPass(gdi::Rop3 x, std::int32_t l, std::int32_t t, gdi::Rop3 y, std::int32_t px,
                  std::int32_t py);
  // The same after its first step, the copy, was done.
  void RasterPassAfterCopy(gdi::Rop3 x, std::int32_t l, std::int32_t t, gdi::Rop3 y,
                           std::int32_t px, std::int32_t py);
  // A pass's first step, as Copy1Click but, for a pass that changes pixels, with the restore
  // point's pixels where it holds the card's (see editor/effects/raster_pass.cpp).
  enum class CardChange : std::uint8_t { kPixelsChange, kNoPixelChanges };
  void CopyCardForPass(CardChange change);
  // The passes of "Etas" and of "Color Tram-Effect" after their dialogs made in one go, where
  // the result is provably theirs (editor/effects/fused_passes.cpp); "Etas" names the blue its
  // later passes mask with. The answer says how far the fused form went: all the way; not at
  // all, the card as it was; or the first pass's copy only, which another program took at once,
  // so that the passes go on one by one after that copy.
  enum class FusedPasses : std::uint8_t { kMade, kNotProven, kFirstCopyMade };
  [[nodiscard]] FusedPasses EtasPassesFused(graphics::TColor blue);
  // What the passes before an effect's dialog left: the card's and the restore point's content
  // stamps after them, and whether they ran on the restore point's pixels with every drawing
  // back done, which makes the card a function of the restore point.
  struct PassesBeforeDialog {
    std::uint64_t card = 0;
    std::uint64_t snapshot = 0;
    bool from_snapshot = false;
  };
  [[nodiscard]] PassesBeforeDialog RecordPassesBeforeDialog(bool started_from_snapshot);
  [[nodiscard]] bool CardHoldsSnapshot();
  [[nodiscard]] bool FirstCopyKept(const gdi::Surface& card);
  [[nodiscard]] FusedPasses TramPassesFused(const PassesBeforeDialog& before);
  // The card's pixels when a fused form may write them, else null.
  [[nodiscard]] gdi::Surface* CardForFusedPasses();
  // 9999 pixels set straight on the card at random places within the window's client size.
  // One colour draws x and y per pixel; a table draws x, y and its index.
  void SprayPixels(std::span<const graphics::TColor> colors);
  // The colour dialog of the effects: it opens at the card brush colour, and OK sets the brush
  // colour or the pen colour; Cancel changes nothing.
  enum class EffectColorTarget : std::uint8_t { kBrush, kPen };
  void RunEffectDialog(EffectColorTarget target);
  void Normal1Click(forms::TObject* sender);
  void Cutx1Click(forms::TObject* sender);
  void as1Click(forms::TObject* sender);
  void ColorTram1Click(forms::TObject* sender);
  void PenColorref1Click(forms::TObject* sender);
  void ColorrefCopy1Click(forms::TObject* sender);
  void as21Click(forms::TObject* sender);
  void as31Click(forms::TObject* sender);
  void as41Click(forms::TObject* sender);
  void Light1Click(forms::TObject* sender);
  void Button7Click(forms::TObject* sender);
  void Etas1Click(forms::TObject* sender);
  void BindEffectHandlers();
  void BindRandomEffectHandlers();

  // --- The window's fields ------------------------------------------------------------------
  // A shape drag on the card is under way: from AnchorPt, with the band now drawn to TrackPt.
  bool Dragging = false;
  TPoint AnchorPt;
  TPoint TrackPt;
  TShapeTool ShapeTool = stLine;
  // The current file name; empty while there is none.
  std::string DocumentPath;

 private:
  // The constructor's parts, one per area of the window (layout_*.cpp).
  void LayoutWindow();
  void LayoutMenu();
  void LayoutToolbar();
  void LayoutPenBar();
  void LayoutPalette();
  void LayoutObjectEditor();
  void LayoutBrushBar();
  void LayoutDrawingArea();
  void LayoutComponents();
  void LoadPictures();
  // The names screen readers give the controls that no caption names (layout_names.cpp).
  void NameForScreenReaders();
  // Binds the events of the shell's and the drawing tools' handlers.
  void BindShellHandlers();
  void BindDrawingHandlers();

  // New's size dialog when the program made none (a window built on its own, as in tests).
  std::shared_ptr<TNewBMPForm> OwnNewBMPForm;

  // Draws the current shape tool between the two points with the given pen mode.
  void DrawShape(graphics::TPenMode mode, TPoint from, TPoint to);
};

}  // namespace pintora
