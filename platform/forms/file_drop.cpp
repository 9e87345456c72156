#include "forms/file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "forms/control.h"
#include "forms/drop_guard.h"
#include "forms/form.h"
#include "forms/handler.h"

namespace forms {

namespace {

TForm* FormAcceptingFiles(QWidget* widget) {
  auto* bridge = widget != nullptr ? dynamic_cast<ControlBridge*>(widget->window()) : nullptr;
  auto* form = bridge != nullptr ? dynamic_cast<TForm*>(bridge->control) : nullptr;
  return form != nullptr && form->AcceptFiles() ? form : nullptr;
}

// A dropped file is copied, never moved: a move would have the other program delete it.
Qt::DropAction TakingAction(Qt::DropActions offered) {
  if (offered & Qt::CopyAction) return Qt::CopyAction;
  if (offered & Qt::LinkAction) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

class FileDropRouter : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    TForm* form = FormAcceptingFiles(widget);
    auto* drag = static_cast<QDropEvent*>(event);
    if (form == nullptr || drag->mimeData() == nullptr || !drag->mimeData()->hasUrls()) {
      return false;
    }
    const std::vector<std::string> files = DraggedFiles(drag->mimeData());
    const Qt::DropAction action = TakingAction(drag->possibleActions());
    if (files.empty() || action == Qt::IgnoreAction) {
      drag->setDropAction(Qt::IgnoreAction);
      drag->ignore();
      return true;
    }
    drag->setDropAction(action);
    drag->accept();
    if (type == QEvent::Drop) {
      // Handed over after the drop has ended, so that the other program is not kept waiting
      // while the form opens a file or reports that it cannot.
      QPointer<QWidget> window = form->Widget();
      QTimer::singleShot(0, window, [window, form, files] {
        if (window != nullptr) Fire(form->OnDropFiles, form, files);
      });
    }
    return true;
  }
};

}  // namespace

std::vector<std::string> DraggedFiles(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  std::vector<std::string> files;
  for (const QUrl& url : data->urls()) {
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (path.isEmpty() || QFileInfo(path).isDir()) return {};
    files.push_back(path.toStdString());
  }
  return files;
}

bool NamesLocalFiles(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

void RouteFileDropsToForms() {
  static FileDropRouter* router = nullptr;
  if (router != nullptr || QCoreApplication::instance() == nullptr) return;
  router = new FileDropRouter;
  QCoreApplication::instance()->installEventFilter(router);
  // The router decides on what another program's drag carries as the guard has read it: the
  // guard sees the drag first, and the filter installed last sees events first.
  BoundDropsFromOtherPrograms();
}

}  // namespace forms
