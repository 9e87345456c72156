// TUpDown: a pair of arrow buttons holding a signed 16-bit position within Min .. Max. An
// up-down can be attached to an edit field, whose text then shows the position.
#pragma once

#include <cstdint>
#include <optional>

#include "forms/control.h"

namespace forms {

class TEdit;

enum class TUDOrientation : std::uint8_t { udVertical, udHorizontal };
using enum TUDOrientation;
enum class TUDBtnType : std::uint8_t { btNext, btPrev };
using enum TUDBtnType;

class TUpDown : public TWinControl {
 public:
  explicit TUpDown(TComponent* owner);
  ~TUpDown() override;

  [[nodiscard]] std::int16_t Min() const { return min_; }
  void SetMin(int min);
  [[nodiscard]] std::int16_t Max() const { return max_; }
  void SetMax(int max);
  // The value is taken as the platform's 16-bit integer (the low 16 bits, signed), then kept
  // within Min .. Max.
  // With an attached field, reading the position first takes the field's text when it is a
  // whole number within range, as the arrows do.
  [[nodiscard]] std::int16_t Position() const;
  void SetPosition(int position);
  [[nodiscard]] int Increment() const { return increment_; }
  void SetIncrement(int increment) { increment_ = increment; }
  [[nodiscard]] bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  [[nodiscard]] TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation orientation);
  // Whether the up and down arrow keys in the attached edit field move the position.
  [[nodiscard]] bool ArrowKeys() const { return arrow_keys_; }
  void SetArrowKeys(bool arrow_keys) { arrow_keys_ = arrow_keys; }
  [[nodiscard]] TEdit* Associate() const { return associate_; }
  void SetAssociate(TEdit* edit);

  // One press of an arrow button: the position is first taken from the attached field's text
  // when it is a whole number within range, then moves by Increment (wrapping or stopping at
  // the ends), and the field is rewritten.
  void Press(TUDBtnType button);

  std::function<void(TObject* sender, TUDBtnType button)> OnClick;
  TNotifyEvent OnChanging;

 protected:
  // The arrows are named after the up-down and their direction ("Pen width up").
  void ApplyAccessibleName() override;

 private:
  void ShowPosition();
  void NameArrows();
  void Layout();
  // The attached field's text as a position, when it is a whole number within range.
  [[nodiscard]] std::optional<int> TypedPosition() const;
  std::int16_t min_ = 0;
  std::int16_t max_ = 100;
  mutable std::int16_t position_ = 0;
  int increment_ = 1;
  bool wrap_ = false;
  bool arrow_keys_ = true;
  TUDOrientation orientation_ = udVertical;
  TEdit* associate_ = nullptr;
  QObject* key_filter_ = nullptr;
};

}  // namespace forms
