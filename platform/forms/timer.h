// TTimer: a window timer of the platform. Ticks arrive through the message loop, also inside
// the loops of modal boxes and dialogs; a tick that falls due while a handler runs is delivered
// after it, and late ticks are neither queued up nor made up.
//
// The ticks keep the phase of the moment the timer was enabled: the n-th tick falls due n
// intervals after it, however late the ones before it were delivered. A tick that comes too late
// for its turn takes the turn's place; the turns it missed are skipped.
//
// A handler that found nothing to do may let its timer rest: the timer stays enabled, but the
// toolkit timer stops, and the program is not woken until something happens that could give the
// handler work again (any input the window system delivers, or any other handler that runs).
// Then the ticks go on at their old phase, as if they had never stopped.
#pragma once

#include <chrono>
#include <memory>

#include "forms/component.h"
#include "forms/types.h"

class QTimer;

namespace forms {

class TTimer : public TComponent {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  [[nodiscard]] bool Enabled() const { return enabled_; }
  // Setting the value it already has does nothing: a running sequence is neither restarted nor
  // delayed.
  void SetEnabled(bool enabled);
  [[nodiscard]] unsigned Interval() const { return interval_; }
  // A new interval restarts a running timer.
  void SetInterval(unsigned milliseconds);

  TNotifyEvent OnTimer;

  // From the timer's own handler: no further tick until the timer is woken.
  void Rest();
  [[nodiscard]] bool Resting() const { return resting_; }

  // Delivers one tick now, as the message loop would: only while the timer is enabled. Returns
  // whether a tick was delivered. For tests, which drive ticks without waiting.
  bool Tick();
  // Whether the underlying toolkit timer is running (for tests of the restart rules).
  [[nodiscard]] bool Running() const;
  // How often the sequence was (re)started, for tests of the restart rules.
  [[nodiscard]] int Starts() const { return starts_; }
  // When the next tick falls due (meaningful while the timer runs).
  [[nodiscard]] Clock::time_point NextDue() const { return next_due_; }

 private:
  friend void WakeRestingTimers();

  // Whether the program is inside the tick of a timer that rests when it has nothing to do.
  [[nodiscard]] bool InsideQuietTick();
  void Update();
  void Arm();
  void Wake();
  void Timeout();
  // Moves the next turn to the first one still ahead of now.
  void SkipMissedTurns(Clock::time_point now);
  std::unique_ptr<QTimer> timer_;
  bool enabled_ = true;
  bool resting_ = false;
  // Whether the timer ever rested: then its ticks wake no other timer.
  bool rests_ = false;
  unsigned interval_ = 1000;
  int starts_ = 0;
  Clock::time_point next_due_{};
};

// Wakes every resting timer; each ticks again at its next turn. The layer calls it for every
// input event and before every handler other than a resting timer's own tick.
void WakeRestingTimers();

// Whether the program is inside the tick of a timer that rests when it has nothing to do.
[[nodiscard]] bool InsideQuietTick();

}  // namespace forms
