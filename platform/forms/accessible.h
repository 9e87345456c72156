// What screen readers see of the controls that draw themselves: the status bar (a status bar
// whose panels are labels), the panel (a pane named by its caption), the form (a window or
// dialog named by its caption), and those of accessible_controls.h.
#pragma once

class QWidget;

namespace forms {

// Registers the accessibility factory once; the controls call it when they are made.
void InstallAccessibleFactory();

// Tells screen readers that the texts a control draws have changed.
void AccessibleTextsChanged(QWidget* widget);
// ... that its description changed (a picture's size).
void AccessibleDescriptionChanged(QWidget* widget);
// ... that a button went down or up.
void AccessibleCheckedChanged(QWidget* widget);
// ... that its value changed (an up-down's position).
void AccessibleValueChanged(QWidget* widget, int value);

}  // namespace forms
