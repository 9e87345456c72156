// TScrollBox: a windowed control whose children may reach beyond its visible area; scroll bars
// appear when they do.
//
// Children keep the platform's coordinates: Left and Top are relative to the visible area, so
// scrolling moves every child by the scrolled distance (its place on the content stays), and
// setting Left or Top places a child in the visible area as it is scrolled now.
#pragma once

#include <QPointer>
#include <QScrollBar>

#include <memory>

#include "forms/control.h"
#include "forms/idle.h"

namespace forms {

class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* owner);
  ~TScrollBox() override;

  [[nodiscard]] QWidget* ClientWidget() const override;
  // The visible area, without the scroll bars that show.
  [[nodiscard]] int ClientWidth() const override;
  [[nodiscard]] int ClientHeight() const override;

  // How far the content is scrolled, in pixels.
  [[nodiscard]] int HorzScrollPosition() const { return scroll_x_; }
  [[nodiscard]] int VertScrollPosition() const { return scroll_y_; }
  void SetHorzScrollPosition(int position);
  void SetVertScrollPosition(int position);
  [[nodiscard]] bool HorzScrollBarVisible() const;
  [[nodiscard]] bool VertScrollBarVisible() const;
  // The content's size: the farthest right and bottom edge of a visible child, in content
  // coordinates.
  [[nodiscard]] int ContentWidth() const;
  [[nodiscard]] int ContentHeight() const;

  // Recomputes the content's size and the scroll bars. Runs by itself whenever the box changes
  // size and each time the event loop is about to wait, so that children that grew are seen.
  void UpdateScrollBars();

 protected:
  void BoundsChanged(bool size_changed) override;

 private:
  void ScrollTo(int x, int y);

  // Owned by the box's widget, which may go first when a parent's widget is deleted.
  QPointer<QWidget> viewport_;
  QPointer<QScrollBar> horizontal_;
  QPointer<QScrollBar> vertical_;
  int scroll_x_ = 0;
  int scroll_y_ = 0;
  int client_width_ = 0;
  int client_height_ = 0;
  bool updating_ = false;
  // What the bars were last laid out for; a style change forgets it.
  struct Layout {
    int outer_width = -1;
    int outer_height = -1;
    int content_width = -1;
    int content_height = -1;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  Layout applied_;
  std::unique_ptr<IdleTask> idle_;
};

}  // namespace forms
