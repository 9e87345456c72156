#include "forms/drop_guard.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QPointer>
#include <memory>

#include "forms/drop_data.h"

namespace forms {
namespace {

// The placeholder for every text of a drag that passes over: a widget that takes text only wants
// to know that there is some.
const QString kPlaceholderText = QStringLiteral(" ");

[[nodiscard]] bool IsToolkitData(const QDropEvent& event) {
  return dynamic_cast<const DragOverData*>(event.mimeData()) == nullptr &&
         IsOtherProgramsDrop(event);
}

// Hands the widget's answer to a copy of the event back to the toolkit's event.
void Answer(QDropEvent& event, const QDropEvent& copy) {
  event.setDropAction(copy.dropAction());
  event.setAccepted(copy.isAccepted());
}

void PassOver(QObject* widget, QDragMoveEvent& event) {
  DragOverData stand_in(event.mimeData()->formats());
  const QPoint at = event.position().toPoint();
  if (event.type() == QEvent::DragEnter) {
    QDragEnterEvent copy(at, event.possibleActions(), &stand_in, event.buttons(),
                         event.modifiers());
    QCoreApplication::sendEvent(widget, &copy);
    Answer(event, copy);
    return;
  }
  QDragMoveEvent copy(at, event.possibleActions(), &stand_in, event.buttons(), event.modifiers());
  copy.setDropAction(event.dropAction());
  copy.setAccepted(event.isAccepted());
  QCoreApplication::sendEvent(widget, &copy);
  event.setDropAction(copy.dropAction());
  if (copy.isAccepted()) {
    event.accept(copy.answerRect());
  } else {
    event.ignore(copy.answerRect());
  }
}

void Drop(QObject* widget, QDropEvent& event) {
  const QPointer<QObject> target(widget);
  // The window goes on repainting while the source is asked; the widget may go meanwhile.
  const std::unique_ptr<DroppedData> data = ReadDroppedData(event);
  event.setDropAction(Qt::IgnoreAction);
  event.ignore();
  if (target == nullptr) return;
  if (data->formats().isEmpty()) {
    // Nothing came: the drag ends in the widget as if it had left, which takes away whatever
    // the widget showed of the drop to come (the text boxes' drop caret).
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(target, &leave);
    return;
  }
  QDropEvent copy(event.position(), event.possibleActions(), data.get(), event.buttons(),
                  event.modifiers());
  QCoreApplication::sendEvent(target, &copy);
  Answer(event, copy);
}

class DropGuard final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return false;
    }
    // The window's own events come before its widget's; only the widget's are answered here.
    if (!watched->isWidgetType()) return false;
    auto* drag = static_cast<QDropEvent*>(event);
    if (!IsToolkitData(*drag)) return false;
    if (type == QEvent::Drop) {
      Drop(watched, *drag);
    } else {
      PassOver(watched, *static_cast<QDragMoveEvent*>(drag));
    }
    return true;
  }
};

}  // namespace

QVariant DragOverData::retrieveData(const QString& type, QMetaType wanted) const {
  (void)wanted;
  if (type.startsWith(QLatin1String("text/plain")) && formats_.contains(type)) {
    return kPlaceholderText;
  }
  return {};
}

void BoundDropsFromOtherPrograms() {
  static DropGuard* guard = nullptr;
  if (guard != nullptr || QCoreApplication::instance() == nullptr) return;
  guard = new DropGuard;
  QCoreApplication::instance()->installEventFilter(guard);
}

}  // namespace forms
