#include "forms/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

#if PINTORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "forms/accessible.h"
#include "forms/application.h"
#include "forms/file_drop.h"
#include "forms/handler.h"
#include "forms/menus.h"
#include "forms/stdctrls.h"
#include "forms/window_hints.h"
#include "graphics/bitmap.h"

namespace forms {

namespace {

// The frame of a window of the era, used to turn an outer size into a client size: borders and
// title bar, and the menu bar when the form has a menu (the desktop's own frame and menu bar may
// differ; the client size is what the layout uses).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 34;
constexpr int kMenuBarHeight = 20;

class FormWindow : public Bridged<QWidget> {
 public:
  FormWindow() : Bridged<QWidget>(nullptr, Qt::Window) {}

  // While set, changes of the window's state are the program's own, not the window manager's.
  int program_changes_state = 0;

 protected:
  // Sent once the native window exists and before it is mapped, so the window manager reads
  // the form's hints and not the toolkit's when it first frames the window.
  void showEvent(QShowEvent* event) override {
    if (auto* form = static_cast<TForm*>(control)) form->WriteWindowManagerHints();
    Bridged<QWidget>::showEvent(event);
  }
  // A window manager may maximise or fill the screen with a window whose border does not allow
  // it (some offer full screen to every window); such a state is handed back at once.
  void changeEvent(QEvent* event) override {
    Bridged<QWidget>::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || program_changes_state > 0) return;
    auto* form = static_cast<TForm*>(control);
    if (form == nullptr || !form->RefusesWindowState(windowState())) return;
    QTimer::singleShot(0, this, [this] {
      auto* form = static_cast<TForm*>(control);
      if (form == nullptr || !form->RefusesWindowState(windowState())) return;
      setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    });
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (auto* form = static_cast<TForm*>(control)) {
      // The size the window has now: a late event of the desktop may still carry an older one.
      form->WindowResized(width(), height());
    }
  }
  void closeEvent(QCloseEvent* event) override {
    auto* form = static_cast<TForm*>(control);
    if (form == nullptr || form->WindowCloseRequested()) {
      event->accept();
    } else {
      event->ignore();
    }
  }
};

// Whether something acts on a request to maximise a window. The minimal platform has nothing
// that would; on X it is the window manager, which announces itself on the root window
// (_NET_SUPPORTING_WM_CHECK). Every other platform maximises windows itself.
bool WindowsAreManaged() {
  const QString platform = QGuiApplication::platformName();
  if (platform == QLatin1String("minimal")) return false;
#if PINTORA_HAVE_XCB
  if (platform == QLatin1String("xcb")) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return true;
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (root == nullptr) return true;
    static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kCheck - 1, kCheck), nullptr);
    if (atom == nullptr) return true;
    const xcb_atom_t check = atom->atom;
    std::free(atom);
    if (check == XCB_ATOM_NONE) return false;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root->root, check, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    if (property == nullptr) return true;
    const bool managed = xcb_get_property_value_length(property) > 0;
    std::free(property);
    return managed;
  }
#endif
  return true;
}

// Maximises the window; where nothing would act on the request (a bare X server), the window
// takes the screen's available area itself.
void ShowMaximised(QWidget* window) {
  auto* form_window = dynamic_cast<FormWindow*>(window);
  if (form_window != nullptr) ++form_window->program_changes_state;
  window->showMaximized();
  if (form_window != nullptr) --form_window->program_changes_state;
  if (WindowsAreManaged()) return;
  if (const QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
}

}  // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner, new FormWindow) {
  // The window itself never holds the focus: Tab goes round its controls only, and a click on
  // the background, a label or a bar leaves the focus where it was. Keys still reach the form
  // while no control has the focus.
  Widget()->setFocusPolicy(Qt::NoFocus);
  InstallAccessibleFactory();
  client_ = new QWidget(Widget());
  client_->show();
  default_color_ = clBtnFace;
  TWinControl::SetVisible(false);
  ApplyWindowFlags();
}

TForm::~TForm() {
  if (modal_loop_ != nullptr) modal_loop_->exit(mrCancel);
  if (menu_ != nullptr) menu_->DetachFrom(this);
}

void TForm::SetAcceptFiles(bool accept) {
  accept_files_ = accept;
  // The window takes the drags over the parts of it that take none themselves; the router
  // takes those over its edit fields.
  Widget()->setAcceptDrops(accept);
  if (accept) RouteFileDropsToForms();
}

void TForm::DoCreate() {
  if (created_) return;
  created_ = true;
  Fire(OnCreate, this);
}

int TForm::OuterExtraHeight() const {
  return kFrameHeight + (menu_ != nullptr ? kMenuBarHeight : 0);
}

int TForm::MenuHeight() const {
  if (menu_ == nullptr || menu_->Bar() == nullptr) return 0;
  return menu_->Bar()->sizeHint().height();
}

void TForm::LayoutWindow() {
  const int menu_height = MenuHeight();
  if (menu_ != nullptr && menu_->Bar() != nullptr) {
    menu_->Bar()->setGeometry(0, 0, client_width_, menu_height);
  }
  client_->setGeometry(0, menu_height, client_width_, client_height_);
  Realign();
}

void TForm::SetClientWidth(int width) {
  if (width == client_width_) return;
  client_width_ = std::max(0, width);
  ApplyBounds(Left(), Top(), client_width_ + kFrameWidth, Height());
}

void TForm::SetClientHeight(int height) {
  if (height == client_height_) return;
  client_height_ = std::max(0, height);
  ApplyBounds(Left(), Top(), Width(), client_height_ + OuterExtraHeight());
}

void TForm::SetBounds(int left, int top, int width, int height) {
  client_width_ = std::max(0, width - kFrameWidth);
  client_height_ = std::max(0, height - OuterExtraHeight());
  ApplyBounds(left, top, width, height);
}

void TForm::MenuHeightChanged() {
  ApplyBounds(Left(), Top(), Width(), client_height_ + OuterExtraHeight());
}

// The outer bounds are ours; the toolkit window is the client area plus the menu bar, placed by
// the window manager with its own frame.
void TForm::PlaceWindow() {
  QWidget* window = Widget();
  const QSize size(client_width_, client_height_ + MenuHeight());
  window->resize(size);
  ApplyFixedSize();
  LayoutWindow();
  if (position_ == poScreenCenter) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      window->move(area.x() + (area.width() - Width()) / 2,
                   area.y() + (area.height() - Height()) / 2);
    }
  } else if (position_ == poDesigned) {
    window->move(Left(), Top());
  }
}

void TForm::WindowResized(int width, int height) {
  const int client_height = std::max(0, height - MenuHeight());
  if (width == client_width_ && client_height == client_height_) {
    LayoutWindow();
    return;
  }
  client_width_ = width;
  client_height_ = client_height;
  window_resizing_ = true;
  ApplyBounds(Left(), Top(), client_width_ + kFrameWidth, client_height_ + OuterExtraHeight());
  window_resizing_ = false;
}

// The toolkit window holds the client area and the menu bar; the window manager adds the frame.
void TForm::BoundsChanged(bool) {
  QWidget* window = Widget();
  const QSize wanted(client_width_, client_height_ + MenuHeight());
  if (!window_resizing_ && window->size() != wanted) {
    window->resize(wanted);
    ApplyFixedSize();
  }
  if (!window_resizing_ && window->isVisible() && position_ == poDesigned &&
      window->pos() != QPoint(Left(), Top())) {
    window->move(Left(), Top());
  }
  LayoutWindow();
}

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  const bool dialog = border_style_ == bsDialog;
  if (border_style_ == bsNone) flags = Qt::Window | Qt::FramelessWindowHint;
  if (border_icons_.Contains(biSystemMenu)) {
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (MayMinimise(border_style_, border_icons_)) flags |= Qt::WindowMinimizeButtonHint;
    if (MayMaximise(border_style_, border_icons_)) flags |= Qt::WindowMaximizeButtonHint;
  }
  if (dialog) flags |= Qt::Dialog;
  const bool was_visible = Widget()->isVisible();
  Widget()->setWindowFlags(flags);
  if (was_visible) Widget()->show();
  WriteWindowManagerHints();
}

void TForm::WriteWindowManagerHints() {
  WriteMotifHints(Widget(), MotifHintsOf(border_style_, border_icons_));
}

bool TForm::RefusesWindowState(Qt::WindowStates state) const {
  if (!(state & (Qt::WindowMaximized | Qt::WindowFullScreen))) return false;
  return window_state_ != wsMaximized && !MayMaximise(border_style_, border_icons_);
}

void TForm::ApplyFixedSize() {
  QWidget* window = Widget();
  if (border_style_ == bsSizeable || window_state_ != wsNormal) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    window->setFixedSize(client_width_, client_height_ + MenuHeight());
  }
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (border_style_ == style) return;
  border_style_ = style;
  ApplyWindowFlags();
  ApplyFixedSize();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (border_icons_ == icons) return;
  border_icons_ = icons;
  ApplyWindowFlags();
}

void TForm::SetWindowState(TWindowState state) {
  if (window_state_ == state) return;
  window_state_ = state;
  ApplyFixedSize();
  if (!Widget()->isVisible()) return;
  switch (state) {
    case wsNormal:
      Widget()->showNormal();
      break;
    case wsMinimized:
      Widget()->showMinimized();
      break;
    case wsMaximized:
      ShowMaximised(Widget());
      break;
  }
  // The new size may reach the window only later; lay out for the size it has now.
  WindowResized(Widget()->width(), Widget()->height());
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu_ == menu) return;
  if (menu_ != nullptr) menu_->DetachFrom(this);
  menu_ = menu;
  if (menu_ != nullptr) menu_->AttachTo(this, Widget());
  MenuHeightChanged();
  LayoutWindow();
}

void TForm::SetIcon(const QImage& icon) {
  icon_ = icon;
  Widget()->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void TForm::SetActiveControl(TWinControl* control) {
  active_control_ = control;
  if (control != nullptr && Widget()->isVisible()) control->SetFocus();
}

void TForm::CaptionChanged() {
  TControl::CaptionChanged();
  Widget()->setWindowTitle(QString::fromStdString(Caption()));
}

void TForm::SetModalResult(int result) {
  modal_result_ = result;
  if (modal_ && result != mrNone && modal_loop_ != nullptr) modal_loop_->exit(result);
}

void TForm::SetVisible(bool visible) {
  QWidget* window = Widget();
  if (visible == window->isVisible() && visible == Visible()) return;
  TWinControl::SetVisible(visible);
  if (!visible) {
    window->hide();
    return;
  }
  PlaceWindow();
  switch (window_state_) {
    case wsNormal:
      window->show();
      break;
    case wsMinimized:
      window->showMinimized();
      break;
    case wsMaximized:
      ShowMaximised(window);
      break;
  }
  window->activateWindow();
  window->raise();
  if (active_control_ != nullptr) active_control_->SetFocus();
  Fire(OnShow, this);
}

int TForm::ShowModal() {
  modal_result_ = mrNone;
  modal_ = true;
  struct Leave {
    TForm& form;
    ~Leave() { form.modal_ = false; }
  } leave{*this};
  const int result = Application->Modal().ShowModal(*this);
  modal_ = false;
  Hide();
  return result;
}

int TForm::RunModalLoop() {
  QWidget* window = Widget();
  // A modal form belongs to the window it was opened from, as a message box does.
  MakeTransientFor(window, ModalOwnerWindow(window));
  window->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  modal_loop_ = &loop;
  int result = mrNone;
  if (modal_result_ == mrNone) result = loop.exec();
  modal_loop_ = nullptr;
  // Hidden before the modality is taken back, so the toolkit forgets it as a modal window.
  Hide();
  window->setWindowModality(Qt::NonModal);
  if (modal_result_ == mrNone) modal_result_ = result != mrNone ? result : mrCancel;
  return modal_result_;
}

bool TForm::WindowCloseRequested() {
  Fire(OnClose, this);
  if (modal_) {
    SetModalResult(mrCancel);
    return false;
  }
  TWinControl::SetVisible(false);
  if (Application->MainForm() == this) Application->Terminate();
  return true;
}

void TForm::Close() {
  if (modal_) {
    Fire(OnClose, this);
    SetModalResult(mrCancel);
    return;
  }
  if (WindowCloseRequested()) Widget()->hide();
}

namespace {

TButton* FindButton(const TWinControl& parent, bool (TButton::*marked)() const) {
  for (TControl* c : parent.Controls()) {
    if (!c->Visible() || !c->Enabled()) continue;
    if (auto* button = dynamic_cast<TButton*>(c); button != nullptr && (button->*marked)()) {
      return button;
    }
    if (auto* win = dynamic_cast<TWinControl*>(c)) {
      if (TButton* found = FindButton(*win, marked)) return found;
    }
  }
  return nullptr;
}

}  // namespace

TButton* TForm::DefaultButton() const {
  return FindButton(*this, &TButton::Default);
}
TButton* TForm::CancelButton() const {
  return FindButton(*this, &TButton::Cancel);
}

graphics::TCanvas& TForm::Canvas() {
  if (!canvas_bitmap_) {
    canvas_bitmap_ = std::make_unique<graphics::TBitmap>(std::max(1, client_width_),
                                                         std::max(1, client_height_));
  }
  return canvas_bitmap_->Canvas();
}

bool ShowWindow(QWidget* handle, int command) {
  if (handle == nullptr) return false;
  const bool was_visible = handle->isVisible();
  switch (command) {
    case SW_HIDE:
      handle->hide();
      break;
    case SW_SHOWNORMAL:
      handle->showNormal();
      break;
    case SW_SHOWMINIMIZED:
      handle->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      ShowMaximised(handle);
      break;
    default:
      handle->show();
      break;
  }
  return was_visible;
}

}  // namespace forms
