// The text a drop onto a text box puts in. One place, so that how a drop's text is read (the
// data of another program comes from that program) is decided here alone.
#pragma once

#include <QString>

class QDropEvent;

namespace forms {

[[nodiscard]] QString DroppedText(const QDropEvent& event);

}  // namespace forms
