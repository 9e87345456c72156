// What screen readers see of the controls whose widget the toolkit does not describe: text boxes
// (editable texts, text_box_accessible.h), speed
// buttons (buttons that can be pressed through the screen reader), up-downs (spin buttons with a
// value), pictures (images with their size), scroll boxes (panes) and bevels (separators). Used
// by the factory.
#pragma once

class QAccessibleInterface;
class QWidget;

namespace forms {

class TControl;

// A new interface for the control's widget, or nullptr where the toolkit's own serves.
[[nodiscard]] QAccessibleInterface* NewControlAccessible(QWidget* widget, TControl& control);

}  // namespace forms
