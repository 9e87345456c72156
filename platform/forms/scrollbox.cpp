#include "forms/scrollbox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <functional>

#include "forms/scrollbar_style.h"

namespace forms {
namespace {

// The box itself: the viewport and the two bars lie in it. Its mouse input goes through the
// viewport, which alone tells a click on the box from one on a child.
class ScrollBoxWidget final : public Bridged<QFrame> {
 public:
  // Told when the style changes, which may change the bars' width.
  std::function<void()> StyleChanged;

 protected:
  void changeEvent(QEvent* event) override {
    Bridged<QFrame>::changeEvent(event);
    if (event->type() == QEvent::StyleChange && StyleChanged) StyleChanged();
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// The visible area the children live in. A press where no child lies belongs to the box; input
// that a child let through stops here, so that the box never sees a click on a child.
class Viewport final : public QWidget {
 public:
  Viewport(QWidget* parent, TControl* box, QScrollBar* horizontal, QScrollBar* vertical)
      : QWidget(parent), box_(box), horizontal_(horizontal), vertical_(vertical) {}

 protected:
  // A box that comes on screen brings its bars up to date at the next wait.
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    WakeIdleTasks();
  }
  // The wheel scrolls the content, sideways when the wheel turns sideways or Alt is held.
  void wheelEvent(QWheelEvent* event) override {
    const bool sideways =
        event->angleDelta().x() != 0 || (event->modifiers() & Qt::AltModifier) != 0;
    QScrollBar* bar = sideways ? horizontal_ : vertical_;
    if (bar->isVisible()) QCoreApplication::sendEvent(bar, event);
    event->accept();
  }
  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (childAt(event->position().toPoint()) != nullptr) return;
    mine_ = true;
    box_->HandleMousePress(*event);
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    event->accept();
    if (mine_ || childAt(event->position().toPoint()) == nullptr) box_->HandleMouseMove(*event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (!mine_) return;
    if (event->buttons() == Qt::NoButton) mine_ = false;
    box_->HandleMouseRelease(*event);
  }

 private:
  TControl* box_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  bool mine_ = false;
};

}  // namespace

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner, new ScrollBoxWidget) {
  QWidget* frame = Widget();
  // A scroll box shows pictures and controls; it takes no focus itself, by Tab or by a click.
  SetTabStop(false);
  frame->setFocusPolicy(Qt::NoFocus);
  static_cast<ScrollBoxWidget*>(frame)->StyleChanged = [this] {
    applied_ = {};
    UpdateScrollBars();
  };
  horizontal_ = new QScrollBar(Qt::Horizontal, frame);
  vertical_ = new QScrollBar(Qt::Vertical, frame);
  horizontal_->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
  vertical_->setAccessibleName(QStringLiteral("Vertical scroll bar"));
  UsePlatformLook(*horizontal_);
  UsePlatformLook(*vertical_);
  viewport_ = new Viewport(frame, this, horizontal_, vertical_);
  viewport_->setMouseTracking(true);
  // The viewport lies below the bars.
  viewport_->lower();
  horizontal_->hide();
  vertical_->hide();
  QObject::connect(horizontal_.data(), &QScrollBar::valueChanged, frame,
                   [this](int value) { ScrollTo(value, scroll_y_); });
  QObject::connect(vertical_.data(), &QScrollBar::valueChanged, frame,
                   [this](int value) { ScrollTo(scroll_x_, value); });
  // A hidden box has no bars to show; the first wait after it shows brings them up to date.
  idle_ = std::make_unique<IdleTask>([this] {
    if (viewport_ && viewport_->isVisible()) UpdateScrollBars();
  });
  SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox() = default;

QWidget* TScrollBox::ClientWidget() const {
  return viewport_;
}
int TScrollBox::ClientWidth() const {
  return client_width_;
}
int TScrollBox::ClientHeight() const {
  return client_height_;
}

bool TScrollBox::HorzScrollBarVisible() const {
  return horizontal_ && !horizontal_->isHidden();
}
bool TScrollBox::VertScrollBarVisible() const {
  return vertical_ && !vertical_->isHidden();
}

int TScrollBox::ContentWidth() const {
  int right = 0;
  for (const TControl* child : Controls()) {
    if (child->Visible() && child->Align() == alNone) {
      right = std::max(right, child->Left() + child->Width() + scroll_x_);
    }
  }
  return right;
}

int TScrollBox::ContentHeight() const {
  int bottom = 0;
  for (const TControl* child : Controls()) {
    if (child->Visible() && child->Align() == alNone) {
      bottom = std::max(bottom, child->Top() + child->Height() + scroll_y_);
    }
  }
  return bottom;
}

void TScrollBox::BoundsChanged(bool size_changed) {
  TWinControl::BoundsChanged(size_changed);
  if (size_changed && viewport_) UpdateScrollBars();
}

void TScrollBox::UpdateScrollBars() {
  if (updating_ || !viewport_ || !horizontal_ || !vertical_) return;
  const int outer_w = Width();
  const int outer_h = Height();
  const int content_w = ContentWidth();
  const int content_h = ContentHeight();
  // Most calls (one before every wait of the event loop) find nothing changed: they end here,
  // without asking the style or touching a widget.
  const Layout inputs{outer_w, outer_h, content_w, content_h};
  if (inputs == applied_) return;
  applied_ = inputs;
  updating_ = true;
  const int extent = Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // A bar takes room from the other direction, which may make that one needed too.
  bool need_h = content_w > outer_w;
  bool need_v = content_h > outer_h - (need_h ? extent : 0);
  need_h = content_w > outer_w - (need_v ? extent : 0);
  const int cw = std::max(0, outer_w - (need_v ? extent : 0));
  const int ch = std::max(0, outer_h - (need_h ? extent : 0));
  const bool client_changed = cw != client_width_ || ch != client_height_;
  client_width_ = cw;
  client_height_ = ch;
  viewport_->setGeometry(0, 0, cw, ch);
  horizontal_->setGeometry(0, ch, cw, extent);
  vertical_->setGeometry(cw, 0, extent, ch);
  horizontal_->setVisible(need_h);
  vertical_->setVisible(need_v);
  const int max_x = need_h ? content_w - cw : 0;
  const int max_y = need_v ? content_h - ch : 0;
  {
    const QSignalBlocker block_h(horizontal_.data());
    const QSignalBlocker block_v(vertical_.data());
    horizontal_->setRange(0, max_x);
    horizontal_->setPageStep(std::max(1, cw));
    horizontal_->setSingleStep(8);
    vertical_->setRange(0, max_y);
    vertical_->setPageStep(std::max(1, ch));
    vertical_->setSingleStep(8);
  }
  updating_ = false;
  // Content that shrank scrolls back so that no empty space is left beyond it.
  ScrollTo(std::min(scroll_x_, max_x), std::min(scroll_y_, max_y));
  if (client_changed) Realign();
}

void TScrollBox::SetHorzScrollPosition(int position) {
  UpdateScrollBars();
  if (!horizontal_) return;
  ScrollTo(std::clamp(position, 0, horizontal_->maximum()), scroll_y_);
}

void TScrollBox::SetVertScrollPosition(int position) {
  UpdateScrollBars();
  if (!vertical_) return;
  ScrollTo(scroll_x_, std::clamp(position, 0, vertical_->maximum()));
}

void TScrollBox::ScrollTo(int x, int y) {
  x = std::max(0, x);
  y = std::max(0, y);
  const int dx = scroll_x_ - x;
  const int dy = scroll_y_ - y;
  scroll_x_ = x;
  scroll_y_ = y;
  if (horizontal_ && vertical_) {
    const QSignalBlocker block_h(horizontal_.data());
    const QSignalBlocker block_v(vertical_.data());
    horizontal_->setValue(x);
    vertical_->setValue(y);
  }
  if (dx == 0 && dy == 0) return;
  for (TControl* child : Controls()) {
    if (child->Align() == alNone) {
      child->SetBounds(child->Left() + dx, child->Top() + dy, child->Width(), child->Height());
    }
  }
}

}  // namespace forms
