#include "forms/drop_guard.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "forms/drop_data.h"

namespace forms {
namespace {

[[nodiscard]] bool IsDragEvent(QEvent::Type type) {
  return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::DragLeave ||
         type == QEvent::Drop;
}

void Refuse(QDropEvent& event) {
  event.setDropAction(Qt::IgnoreAction);
  event.ignore();
}

// Hands a copy of the event with that data to the widget, and its answer back.
void Deliver(QObject* widget, QDropEvent& event, const QMimeData& data) {
  const QPoint at = event.position().toPoint();
  if (event.type() == QEvent::DragEnter) {
    QDragEnterEvent copy(at, event.possibleActions(), &data, event.buttons(), event.modifiers());
    QCoreApplication::sendEvent(widget, &copy);
    event.setDropAction(copy.dropAction());
    event.setAccepted(copy.isAccepted());
    return;
  }
  if (event.type() == QEvent::DragMove) {
    auto& move = static_cast<QDragMoveEvent&>(event);
    QDragMoveEvent copy(at, event.possibleActions(), &data, event.buttons(), event.modifiers());
    copy.setDropAction(event.dropAction());
    copy.setAccepted(event.isAccepted());
    QCoreApplication::sendEvent(widget, &copy);
    move.setDropAction(copy.dropAction());
    if (copy.isAccepted()) {
      move.accept(copy.answerRect());
    } else {
      move.ignore(copy.answerRect());
    }
    return;
  }
  QDropEvent copy(event.position(), event.possibleActions(), &data, event.buttons(),
                  event.modifiers());
  QCoreApplication::sendEvent(widget, &copy);
  event.setDropAction(copy.dropAction());
  event.setAccepted(copy.isAccepted());
}

class DropGuard final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsDragEvent(event->type())) return false;
    // The window has the drag's events before the widget under it.
    if (watched->isWindowType()) return AtWindow(static_cast<QWindow*>(watched), event);
    if (!watched->isWidgetType() || event->type() == QEvent::DragLeave) return false;
    auto* drag = static_cast<QDropEvent*>(event);
    if (!IsOtherProgramsDrag(*drag)) return false;
    // Nothing read (the drag came over a widget before its window): nothing carried.
    Deliver(watched, *drag, read_ != nullptr ? *read_ : nothing_);
    return true;
  }

 private:
  bool AtWindow(QWindow* window, QEvent* event) {
    if (event->type() == QEvent::DragLeave) {
      read_.reset();
      left_while_reading_ = reading_;
      return false;
    }
    auto* drag = static_cast<QDropEvent*>(event);
    if (!IsOtherProgramsDrag(*drag)) return false;
    // A move or a drop that the source sends while its data is being read waits for nothing:
    // it is refused.
    if (reading_) {
      Refuse(*drag);
      return true;
    }
    if (event->type() == QEvent::DragEnter) {
      const QPointer<QWindow> alive(window);
      reading_ = true;
      left_while_reading_ = false;
      std::unique_ptr<DroppedData> read =
          ReadDraggedData(*drag, static_cast<std::uint32_t>(window->winId()));
      reading_ = false;
      // A drag that left the window meanwhile is over here.
      if (!left_while_reading_) read_ = std::move(read);
      if (alive == nullptr || left_while_reading_) {
        Refuse(*drag);
        return true;
      }
    } else if (event->type() == QEvent::Drop) {
      // What was read goes once the drop is over.
      QTimer::singleShot(0, this, [this] { read_.reset(); });
    }
    return false;
  }

  // What the drag now over one of our windows carries; null before it is read.
  std::unique_ptr<DroppedData> read_;
  const DroppedData nothing_;
  bool reading_ = false;
  bool left_while_reading_ = false;
};

}  // namespace

void BoundDropsFromOtherPrograms() {
  static DropGuard* guard = nullptr;
  if (QCoreApplication::instance() == nullptr) return;
  if (guard == nullptr) guard = new DropGuard;
  // Installed again, it moves before the filters installed since.
  QCoreApplication::instance()->installEventFilter(guard);
}

}  // namespace forms
