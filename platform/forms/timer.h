// TTimer: a window timer of the platform. Ticks arrive through the message loop, also inside
// the loops of modal boxes and dialogs; a tick that falls due while a handler runs is delivered
// after it, and late ticks are neither queued up nor made up.
#pragma once

#include <memory>

#include "forms/component.h"
#include "forms/types.h"

class QTimer;

namespace forms {

class TTimer : public TComponent {
 public:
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

  // Delivers one tick now, as the message loop would: only while the timer is enabled. Returns
  // whether a tick was delivered. For tests, which drive ticks without waiting.
  bool Tick();
  // Whether the underlying toolkit timer is running (for tests of the restart rules).
  [[nodiscard]] bool Running() const;
  // How often the toolkit timer was (re)started, for tests of the restart rules.
  [[nodiscard]] int Starts() const { return starts_; }

 private:
  void Update();
  std::unique_ptr<QTimer> timer_;
  bool enabled_ = true;
  unsigned interval_ = 1000;
  int starts_ = 0;
};

}  // namespace forms
