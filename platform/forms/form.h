// TForm: a top-level window with a client area for controls, an optional main menu, and a modal
// mode.
#pragma once

#include <QEventLoop>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/modal.h"

class QMenuBar;

namespace graphics {
class TBitmap;
class TCanvas;
}  // namespace graphics

namespace forms {

class TMainMenu;
class TButton;

enum class TPosition : std::uint8_t { poDesigned, poScreenCenter, poDefault };
using enum TPosition;
enum class TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
using enum TFormBorderStyle;
enum class TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

enum class TBorderIcon : std::uint8_t {
  biSystemMenu = 1,
  biMinimize = 2,
  biMaximize = 4,
  biHelp = 8
};
using enum TBorderIcon;
class TBorderIcons {
 public:
  constexpr TBorderIcons() = default;
  constexpr TBorderIcons(TBorderIcon icon) : bits_(static_cast<std::uint8_t>(icon)) {}
  [[nodiscard]] constexpr bool Contains(TBorderIcon icon) const {
    return (bits_ & static_cast<std::uint8_t>(icon)) != 0;
  }
  friend constexpr TBorderIcons operator|(TBorderIcons a, TBorderIcons b) {
    TBorderIcons r;
    r.bits_ = a.bits_ | b.bits_;
    return r;
  }
  friend constexpr bool operator==(TBorderIcons, TBorderIcons) = default;

 private:
  std::uint8_t bits_ = 0;
};
constexpr TBorderIcons operator|(TBorderIcon a, TBorderIcon b) {
  return TBorderIcons(a) | TBorderIcons(b);
}

// Local files dropped on a form, in the drag's order.
using TDropFilesEvent = std::function<void(TObject* sender, const std::vector<std::string>& files)>;

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  // The caption is the window title.
  [[nodiscard]] int ClientWidth() const override { return client_width_; }
  [[nodiscard]] int ClientHeight() const override { return client_height_; }
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  // Left and Top place the outer window; Width and Height are the outer size, which adds the
  // frame of a window of the era: 8 pixels across, 34 down, and 20 more for a menu bar (a
  // 667 x 505 window with a menu has a 659 x 451 client area).
  void SetBounds(int left, int top, int width, int height) override;
  [[nodiscard]] QWidget* ClientWidget() const override { return client_; }

  [[nodiscard]] TPosition Position() const { return position_; }
  void SetPosition(TPosition position) { position_ = position; }
  [[nodiscard]] TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle style);
  [[nodiscard]] TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons icons);
  [[nodiscard]] TWindowState WindowState() const { return window_state_; }
  void SetWindowState(TWindowState state);

  [[nodiscard]] TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  // The window and taskbar icon.
  void SetIcon(const QImage& icon);
  [[nodiscard]] const QImage& Icon() const { return icon_; }

  [[nodiscard]] TWinControl* ActiveControl() const { return active_control_; }
  void SetActiveControl(TWinControl* control);

  // Read by the platform only while the form is shown modally: a value other than mrNone then
  // ends ShowModal. On a form that is not modal setting it changes nothing visible.
  [[nodiscard]] int ModalResult() const { return modal_result_; }
  void SetModalResult(int result);
  [[nodiscard]] bool Modal() const { return modal_; }
  // Shows the form through the application's modal host and returns its modal result.
  int ShowModal();

  void SetVisible(bool visible) override;
  // Closes the form: a modal form ends with mrCancel, the main form ends the program, any other
  // form is hidden.
  void Close();

  // The form's own canvas: it draws into an off-screen bitmap of the client size made on first
  // use; nothing of it reaches the screen.
  [[nodiscard]] graphics::TCanvas& Canvas();

  // The window's own handle, for the window-system calls (ShowWindow).
  [[nodiscard]] QWidget* Handle() const { return Widget(); }

  // The buttons that Enter and Esc press: the first showing, enabled button of the form marked
  // Default or Cancel (TButton::SetDefault, SetCancel), or nullptr.
  [[nodiscard]] TButton* DefaultButton() const;
  [[nodiscard]] TButton* CancelButton() const;

  // Whether files dragged from other programs may be dropped on the window, anywhere on it;
  // each drop raises OnDropFiles. Off by default: the window refuses them.
  [[nodiscard]] bool AcceptFiles() const { return accept_files_; }
  void SetAcceptFiles(bool accept);
  TDropFilesEvent OnDropFiles;

  // Raised once after the form is built (by TApplication::CreateForm, or by DoCreate).
  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

  // Raises OnCreate; the application calls it after the constructor of the derived class.
  void DoCreate();

  // Used by the modal hosts and the window: not for program code.
  int RunModalLoop();
  void WindowResized(int width, int height);
  bool WindowCloseRequested();
  void MenuHeightChanged();
  // Tells the window manager what the border style and icons allow, before the window maps.
  void WriteWindowManagerHints();
  // Whether the window may not take the state the window manager gave it.
  [[nodiscard]] bool RefusesWindowState(Qt::WindowStates state) const;

 protected:
  void CaptionChanged() override;
  void BoundsChanged(bool size_changed) override;

 private:
  void ApplyWindowFlags();
  void ApplyFixedSize();
  void PlaceWindow();
  void LayoutWindow();
  [[nodiscard]] int MenuHeight() const;
  [[nodiscard]] int OuterExtraHeight() const;

  QWidget* client_ = nullptr;
  int client_width_ = 0;
  int client_height_ = 0;
  TPosition position_ = poDesigned;
  TFormBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_ = biSystemMenu | biMinimize | biMaximize;
  TWindowState window_state_ = wsNormal;
  TMainMenu* menu_ = nullptr;
  QImage icon_;
  TWinControl* active_control_ = nullptr;
  int modal_result_ = mrNone;
  bool modal_ = false;
  bool created_ = false;
  bool accept_files_ = false;
  bool window_resizing_ = false;
  QEventLoop* modal_loop_ = nullptr;
  std::unique_ptr<graphics::TBitmap> canvas_bitmap_;
};

// The window system's show-window call on a window's own handle.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
bool ShowWindow(QWidget* handle, int command);

}  // namespace forms
