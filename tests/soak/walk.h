// One step of the soak's random walk over a window: a menu command, a click on a control, a
// mouse gesture, keys or text. The targets are found in the window's components at each step,
// so every menu item and control the window has (and shows at that moment) is a candidate.
#pragma once

#include <map>
#include <random>
#include <string>

#include "forms/form.h"

namespace soak {

class Walk {
 public:
  explicit Walk(std::mt19937& random) : random_(random) {}

  // Does one random step on the window and returns what it did, for the trace.
  std::string Step(forms::TForm& form);

  // How often each target was used ("menu File/Save", "click BitBtn3", ...).
  [[nodiscard]] const std::map<std::string, int>& Uses() const { return uses_; }
  // Every target the window offers at all, whether showing now or not: its menu commands and
  // clickable controls, less the controls it never shows.
  [[nodiscard]] static std::vector<std::string> AllTargets(forms::TForm& form);

 private:
  std::string MenuCommand(forms::TForm& form);
  std::string ClickControl(forms::TForm& form);
  std::string Gesture(forms::TForm& form);
  std::string Keys(forms::TForm& form);
  std::string TypeText(forms::TForm& form);

  [[nodiscard]] int Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
  }
  std::string Used(std::string target) {
    ++uses_[target];
    return target;
  }

  std::mt19937& random_;
  std::map<std::string, int> uses_;
};

// The names the walk gives a menu item and a control.
[[nodiscard]] std::string MenuTarget(const forms::TComponent& item);
[[nodiscard]] std::string ControlTarget(const forms::TComponent& control);

}  // namespace soak
