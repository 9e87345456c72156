/*
 * Keeps a Qt timer in step with an enabled flag and an interval: a changed value goes through
 * Update, which stops and restarts the timer, and its timeouts arrive in Tick.
 */
#include "forms/timer.h"

#include <QTimer>

#include "forms/handler.h"

namespace forms {

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
  Update();
}

TTimer::~TTimer() = default;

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
  // An interval of 0 means stopped, whereas Qt would fire such a timer continuously.
  if (!enabled_ || interval_ == 0) return;
  timer_->start(static_cast<int>(interval_));
  ++starts_;
}

bool TTimer::Tick() {
  if (!enabled_) return false;
  Fire(OnTimer, this);
  return true;
}

bool TTimer::Running() const {
  return timer_->isActive();
}

}  // namespace forms
