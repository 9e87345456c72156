/*
 * Gives a drop's plain text, or an empty string without any data.
 */
#include "forms/dropped_text.h"

#include <QDropEvent>
#include <QMimeData>

namespace forms {

QString DroppedText(const QDropEvent& event) {
  const QMimeData* data = event.mimeData();
  return data != nullptr ? data->text() : QString();
}

}  // namespace forms
