#include "forms/stdctrls.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QValidator>
#include <cmath>

#include "forms/accessible.h"
#include "forms/edit_field_paste.h"
#include "forms/form.h"
#include "forms/handler.h"
#include "forms/keys.h"

namespace forms {

namespace {

QColor FromTColor(TColor color, const QColor& system) {
  if ((color & 0xFF000000u) != 0) return system;
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Draws one bevel ring: light on the top and left edges, dark on the bottom and right for a
// raised cut, the other way round for a lowered one.
void DrawBevel(QPainter& painter, QRect& rect, TBevelCut cut, int width, const QPalette& palette) {
  if (cut == bvNone) return;
  for (int i = 0; i < width; ++i) {
    if (cut != bvSpace) {
      const QColor top_left =
          cut == bvRaised ? palette.color(QPalette::Light) : palette.color(QPalette::Dark);
      const QColor bottom_right =
          cut == bvRaised ? palette.color(QPalette::Dark) : palette.color(QPalette::Light);
      painter.setPen(top_left);
      painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
      painter.drawLine(rect.left(), rect.top(), rect.left(), rect.bottom());
      painter.setPen(bottom_right);
      painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
      painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    }
    rect.adjust(1, 1, -1, -1);
  }
}

class PanelWidget : public Bridged<QWidget> {
 protected:
  void paintEvent(QPaintEvent*) override {
    auto* panel = static_cast<TPanel*>(control);
    if (panel == nullptr) return;
    QPainter painter(this);
    QRect rect = this->rect();
    painter.fillRect(rect, FromTColor(panel->Color(), palette().color(QPalette::Button)));
    DrawBevel(painter, rect, panel->BevelOuter(), panel->BevelWidth(), palette());
    DrawBevel(painter, rect, panel->BevelInner(), panel->BevelWidth(), palette());
    const QString caption = QString::fromStdString(panel->Caption());
    if (!caption.isEmpty()) {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(rect, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
  }
};

class UpperCaseValidator : public QValidator {
 public:
  UpperCaseValidator(TEditCharCase char_case, QObject* parent)
      : QValidator(parent), char_case_(char_case) {}
  State validate(QString& input, int&) const override {
    input = char_case_ == ecUpperCase ? input.toUpper() : input.toLower();
    return Acceptable;
  }

 private:
  TEditCharCase char_case_;
};

// An edit field's widget. A field the focus reaches by any way but a click (Tab, an access
// letter, the program, the window showing) selects its whole text, so that typing replaces it;
// coming back to the window or from a menu changes nothing.
//
// Its pastes (the paste keys, a middle click, the context menu) read another program's text
// through the bounded read of clipboard_text.h rather than the toolkit's clipboard, which could
// hold the window for many seconds.
class EditWidget : public Bridged<QLineEdit> {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!event->matches(QKeySequence::Paste)) {
      Bridged<QLineEdit>::keyPressEvent(event);
      return;
    }
    // Ctrl+Shift+Insert is among the paste keys only on desktops whose keys paste the selection
    // with it.
    const bool selection = event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (!isReadOnly()) PasteInto(*this, selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() != Qt::MiddleButton || isReadOnly() || clipboard == nullptr ||
        !clipboard->supportsSelection()) {
      Bridged<QLineEdit>::mouseReleaseEvent(event);
      return;
    }
    // The toolkit's release would paste the selection through its own clipboard.
    deselect();
    PasteInto(*this, QClipboard::Selection);
    if (control) control->HandleMouseRelease(*event);
    event->accept();
  }
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu* menu = MakeEditMenu(*this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
  }
  void focusInEvent(QFocusEvent* event) override {
    Bridged<QLineEdit>::focusInEvent(event);
    if (!entered_ && event->reason() != Qt::MouseFocusReason) selectAll();
    entered_ = true;
  }
  void focusOutEvent(QFocusEvent* event) override {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) entered_ = false;
    Bridged<QLineEdit>::focusOutEvent(event);
  }
  void hideEvent(QHideEvent* event) override {
    entered_ = false;
    Bridged<QLineEdit>::hideEvent(event);
  }

 private:
  // Whether the focus is in the field, or left it only for another window or a menu.
  bool entered_ = false;
};

class BevelWidget : public Bridged<QWidget> {
 protected:
  void paintEvent(QPaintEvent*) override {
    auto* bevel = static_cast<TBevel*>(control);
    if (bevel == nullptr) return;
    QPainter painter(this);
    const bool lowered = bevel->Style() == TBevelStyle::bsLowered;
    const QColor first = palette().color(lowered ? QPalette::Dark : QPalette::Light);
    const QColor second = palette().color(lowered ? QPalette::Light : QPalette::Dark);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    switch (bevel->Shape()) {
      case TBevelShape::bsBox:
      case TBevelShape::bsFrame: {
        QRect ring = rect();
        DrawBevel(painter, ring, lowered ? bvLowered : bvRaised, 1, palette());
        break;
      }
      case TBevelShape::bsTopLine:
        painter.setPen(first);
        painter.drawLine(r.left(), 0, r.right(), 0);
        painter.setPen(second);
        painter.drawLine(r.left(), 1, r.right(), 1);
        break;
      case TBevelShape::bsBottomLine:
        painter.setPen(first);
        painter.drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter.setPen(second);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        break;
      case TBevelShape::bsLeftLine:
        painter.setPen(first);
        painter.drawLine(0, r.top(), 0, r.bottom());
        painter.setPen(second);
        painter.drawLine(1, r.top(), 1, r.bottom());
        break;
      case TBevelShape::bsRightLine:
        painter.setPen(first);
        painter.drawLine(r.right() - 1, r.top(), r.right() - 1, r.bottom());
        painter.setPen(second);
        painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
        break;
      case TBevelShape::bsSpacer:
        break;
    }
  }
};

}  // namespace

// --- TPanel --------------------------------------------------------------------------------

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new PanelWidget) {
  InstallAccessibleFactory();
  SetTabStop(false);
  Widget()->setFocusPolicy(Qt::NoFocus);
}

void TPanel::SetBevelOuter(TBevelCut cut) {
  bevel_outer_ = cut;
  Widget()->update();
}
void TPanel::SetBevelInner(TBevelCut cut) {
  bevel_inner_ = cut;
  Widget()->update();
}
void TPanel::SetBevelWidth(int width) {
  bevel_width_ = std::max(1, width);
  Widget()->update();
}
void TPanel::CaptionChanged() {
  TWinControl::CaptionChanged();
  Widget()->update();
}
void TPanel::ColorChanged() {
  Widget()->update();
}

// --- TButton -------------------------------------------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner, new Bridged<QPushButton>) {
  auto* button = static_cast<QPushButton*>(Widget());
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, [this] { Click(); });
}

void TButton::CaptionChanged() {
  TWinControl::CaptionChanged();
  auto* button = static_cast<QPushButton*>(Widget());
  button->setText(QString::fromStdString(Caption()));
  // The access letter is dispatched by the form (with Alt, or alone while a button has the
  // focus), so the toolkit's own mnemonic shortcut is dropped; the underline stays.
  button->setShortcut(QKeySequence());
}

void TButton::SetDefault(bool value) {
  default_ = value;
  static_cast<QPushButton*>(Widget())->setDefault(value);
}

void TButton::SetCancel(bool value) {
  cancel_ = value;
}

void TButton::Click() {
  if (TForm* form = ParentForm(); form != nullptr && modal_result_ != 0) {
    form->SetModalResult(modal_result_);
  }
  TWinControl::Click();
}

// --- TEdit ---------------------------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new EditWidget) {
  default_color_ = clWindow;
  SetColor(clWindow);
  auto* edit = static_cast<QLineEdit*>(Widget());
  QObject::connect(edit, &QLineEdit::textChanged,
                   [this](const QString& text) { TextEdited(text.toStdString()); });
}

// Every change of the field's text, typed or set, passes textChanged, which stores it: the
// stored caption is the text, and reading it (as the card editor's refresh does for eight
// fields every 10 ms) touches no widget and allocates nothing for a short text.
std::string TEdit::Caption() const {
  return TWinControl::Caption();
}

void TEdit::CaptionChanged() {
  TWinControl::CaptionChanged();
  auto* edit = static_cast<QLineEdit*>(Widget());
  const QString text = QString::fromStdString(TControl::Caption());
  if (edit->text() != text) edit->setText(text);
  // The field may keep less than it was given (a maximum length) without any change to report;
  // the stored text is what it shows.
  if (edit->text() != text) StoreCaption(edit->text().toStdString());
}

void TEdit::TextEdited(const std::string& text) {
  StoreCaption(text);
  Fire(OnChange, this);
}

void TEdit::SetCharCase(TEditCharCase char_case) {
  char_case_ = char_case;
  auto* edit = static_cast<QLineEdit*>(Widget());
  const QValidator* old = edit->validator();
  edit->setValidator(char_case == ecNormal ? nullptr : new UpperCaseValidator(char_case, edit));
  delete old;
  if (char_case == ecUpperCase) SetText(QString::fromStdString(Caption()).toUpper().toStdString());
  if (char_case == ecLowerCase) SetText(QString::fromStdString(Caption()).toLower().toStdString());
}

void TEdit::SetBorderStyle(TBorderStyle style) {
  border_style_ = style;
  static_cast<QLineEdit*>(Widget())->setFrame(style == TBorderStyle::bsSingle);
}

bool TEdit::ReadOnly() const {
  return static_cast<QLineEdit*>(Widget())->isReadOnly();
}
void TEdit::SetReadOnly(bool read_only) {
  static_cast<QLineEdit*>(Widget())->setReadOnly(read_only);
}

void TEdit::SetMaxLength(int length) {
  max_length_ = length;
  static_cast<QLineEdit*>(Widget())->setMaxLength(length > 0 ? length : 32767);
}

void TEdit::SelectAll() {
  static_cast<QLineEdit*>(Widget())->selectAll();
}

void TEdit::ColorChanged() {
  QPalette palette = Widget()->palette();
  palette.setColor(QPalette::Base, FromTColor(Color(), QPalette().color(QPalette::Base)));
  Widget()->setPalette(palette);
}

// --- TLabel --------------------------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner, new Bridged<QLabel>) {
  auto* label = static_cast<QLabel*>(Widget());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  label->setAutoFillBackground(false);
  AdjustSize();
}

void TLabel::SetFocusControl(TWinControl* control) {
  focus_control_ = control;
  // The toolkit's buddy is what screen readers read the field's name and its label from.
  static_cast<QLabel*>(Widget())->setBuddy(control != nullptr ? control->Widget() : nullptr);
  ShowText();
  if (control != nullptr) AccessibleTextsChanged(control->Widget());
}

void TLabel::ShowText() {
  QString text = QString::fromStdString(StripAccessMarks(Caption()));
  // A label with a buddy reads an ampersand as a mnemonic of the toolkit's own; the form
  // handles the access letters, so an ampersand left in the text is shown as one.
  if (focus_control_ != nullptr) text.replace(QLatin1Char('&'), QStringLiteral("&&"));
  static_cast<QLabel*>(Widget())->setText(text);
}

void TLabel::CaptionChanged() {
  TGraphicControl::CaptionChanged();
  ShowText();
  // The field tied to the label is named by it: its name changed too.
  if (focus_control_ != nullptr) AccessibleTextsChanged(focus_control_->Widget());
  // An empty label shows nothing, not even its background.
  Widget()->setAutoFillBackground(!transparent_ && !Caption().empty());
  AdjustSize();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustSize();
}

void TLabel::ColorChanged() {
  TGraphicControl::ColorChanged();
  Widget()->setAutoFillBackground(!transparent_ && !Caption().empty());
}

void TLabel::SetAutoSize(bool auto_size) {
  auto_size_ = auto_size;
  AdjustSize();
}

void TLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Widget()->setAutoFillBackground(!transparent && !Caption().empty());
  Widget()->update();
}

void TLabel::AdjustSize() {
  if (!auto_size_) return;
  const QFontMetricsF metrics(ToQFont(Font()));
  // An empty caption measures as one blank, so an empty label keeps the height of a line.
  const std::string stripped = StripAccessMarks(Caption());
  const QString text = stripped.empty() ? QStringLiteral(" ") : QString::fromStdString(stripped);
  // Whole pixels that hold the text: the advance and the cell (ascent plus descent) rounded up.
  const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text)));
  // The height is the cell of the font the label names, also when a substitute of other
  // metrics draws it, so that the label covers what it covers with the named font.
  const int height = DesignedCellHeight(Font()).value_or(
      static_cast<int>(std::ceil(metrics.ascent() + metrics.descent())));
  SetBounds(Left(), Top(), width, height);
}

// --- TBevel --------------------------------------------------------------------------------

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner, new BevelWidget) {
  Widget()->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  Widget()->update();
}

void TBevel::SetStyle(TBevelStyle style) {
  style_ = style;
  Widget()->update();
}

}  // namespace forms
