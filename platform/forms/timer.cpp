#include "forms/timer.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "forms/handler.h"

namespace forms {

namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// The timers that rest now, and how deep the program is inside the tick of a timer that may
// rest: what such a tick does cannot give another timer work it would not find by itself, so it
// wakes nobody (two resting timers would otherwise wake each other for ever).
// Both lists keep their room, so that resting and waking allocate nothing.
struct RestingTimers {
  RestingTimers() {
    timers.reserve(16);
    waking.reserve(16);
  }
  std::vector<TTimer*> timers;
  std::vector<TTimer*> waking;
  int quiet_ticks = 0;
};

RestingTimers& Rests() {
  static RestingTimers rests;
  return rests;
}

// Input of every kind, and the changes of windows and of the clipboard that the window system
// reports, wake the resting timers.
class WakeFilter final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::InputMethod:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::WindowStateChange:
      case QEvent::WindowActivate:
      case QEvent::WindowDeactivate:
      case QEvent::Close:
      case QEvent::Clipboard:
        // What a resting timer's own tick changes on the screen is no news to anybody.
        if (!Rests().timers.empty() && !InsideQuietTick()) WakeRestingTimers();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }
};

// Installed on the application the first time a timer rests (and again for a new application).
void WatchForWakes() {
  static QPointer<QCoreApplication> watched;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || app == watched) return;
  watched = app;
  // The application owns the filter and deletes it with itself.
  auto* filter = new WakeFilter;
  filter->setParent(app);
  app->installEventFilter(filter);
  if (auto* gui = qobject_cast<QGuiApplication*>(app); gui && gui->clipboard()) {
    QObject::connect(gui->clipboard(), &QClipboard::changed, app, [] { WakeRestingTimers(); });
  }
}

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setSingleShot(true);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Timeout(); });
  WatchForWakes();
  Update();
}

TTimer::~TTimer() {
  std::erase(Rests().timers, this);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (interval_ == milliseconds) return;
  interval_ = milliseconds;
  Update();
}

void TTimer::Update() {
  timer_->stop();
  if (resting_) {
    resting_ = false;
    std::erase(Rests().timers, this);
  }
  if (!enabled_ || interval_ == 0) return;
  next_due_ = Clock::now() + milliseconds(interval_);
  ++starts_;
  Arm();
}

void TTimer::Arm() {
  const auto wait = duration_cast<microseconds>(next_due_ - Clock::now()).count();
  // Rounded up: a tick never comes before its turn.
  timer_->start(static_cast<int>(std::max<long long>(0, (wait + 999) / 1000)));
}

void TTimer::SkipMissedTurns(Clock::time_point now) {
  if (next_due_ > now) return;
  const auto period = milliseconds(interval_);
  next_due_ += period * ((now - next_due_) / period + 1);
}

void TTimer::Timeout() {
  if (!enabled_ || resting_ || interval_ == 0) return;
  // The toolkit counts whole milliseconds and may wake a little early; wait out the rest.
  if (Clock::now() + microseconds(500) < next_due_) {
    Arm();
    return;
  }
  const int starts = starts_;
  Tick();
  // The handler may have stopped, restarted or rested the timer; then that stands.
  if (!enabled_ || resting_ || starts != starts_ || interval_ == 0) return;
  next_due_ += milliseconds(interval_);
  SkipMissedTurns(Clock::now());
  Arm();
}

bool TTimer::Tick() {
  if (!enabled_) return false;
  // RunHandler catches what the handler throws, so the count always comes back down.
  const bool quiet = rests_;
  if (quiet) ++Rests().quiet_ticks;
  Fire(OnTimer, this);
  if (quiet) --Rests().quiet_ticks;
  return true;
}

void TTimer::Rest() {
  if (!enabled_ || resting_) return;
  // Scroll bars and up-down buttons held down repeat on their own, with no input event for each
  // step: while a mouse button is held the timer goes on.
  if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
  WatchForWakes();
  rests_ = true;
  resting_ = true;
  timer_->stop();
  Rests().timers.push_back(this);
}

void TTimer::Wake() {
  if (!resting_) return;
  resting_ = false;
  SkipMissedTurns(Clock::now());
  Arm();
}

bool TTimer::Running() const {
  return timer_->isActive();
}

void WakeRestingTimers() {
  RestingTimers& rests = Rests();
  if (rests.timers.empty()) return;
  // A timer woken here may rest again at once (a tick delivered by hand): wake from a copy.
  rests.waking.assign(rests.timers.begin(), rests.timers.end());
  rests.timers.clear();
  for (TTimer* timer : rests.waking) timer->Wake();
  rests.waking.clear();
}

bool InsideQuietTick() {
  return Rests().quiet_ticks > 0;
}

}  // namespace forms
