// What screen readers see of the controls that draw their text themselves: the status bar (a
// status bar whose panels are labels), the panel (a pane named by its caption) and the form (a
// window or dialog named by its caption).
#pragma once

class QWidget;

namespace forms {

// Registers the accessibility factory once; the controls call it when they are made.
void InstallAccessibleFactory();

// Tells screen readers that the texts a control draws have changed.
void AccessibleTextsChanged(QWidget* widget);

}  // namespace forms
