// A drag source for the end-to-end tests: another X client that drags what it was started with,
// as a file manager or a browser would. Pressing the mouse in its window and moving it starts
// the drag; when the drag ends it prints the action the target took ("copy", "move", "link" or
// "ignore" for a refusal) on a line of its own.
//
//   e2e_drag_source [--url URL]... [--text TEXT] [--stall SECONDS]
//
// With --stall it answers each request for its data only after that many seconds, as a hung
// program would, and prints "asked TYPE at T" (T: seconds of the monotonic clock) as each
// request comes.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

class StallingData : public QMimeData {
 public:
  explicit StallingData(int seconds) : seconds_(seconds) {}

 protected:
  QVariant retrieveData(const QString& type, QMetaType wanted) const override {
    if (seconds_ > 0) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      std::printf("asked %s at %.3f\n", qPrintable(type),
                  std::chrono::duration<double>(now).count());
      std::fflush(stdout);
      std::this_thread::sleep_for(std::chrono::seconds(seconds_));
    }
    return QMimeData::retrieveData(type, wanted);
  }

 private:
  int seconds_;
};

class Source : public QWidget {
 public:
  Source(QList<QUrl> urls, QString text, int stall)
      : urls_(std::move(urls)), text_(std::move(text)), stall_(stall) {
    setWindowTitle("drag source");
    setFixedSize(160, 120);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(40, 90, 200));
    setPalette(colours);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { pressed_at_ = event->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - pressed_at_).manhattanLength() <
        QApplication::startDragDistance()) {
      return;
    }
    auto* data = new StallingData(stall_);
    if (!urls_.isEmpty()) data->setUrls(urls_);
    if (!text_.isNull()) data->setText(text_);
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // What a file manager offers: copy by default, move or link when asked.
    const Qt::DropAction action =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    const char* name = action == Qt::CopyAction   ? "copy"
                       : action == Qt::MoveAction ? "move"
                       : action == Qt::LinkAction ? "link"
                                                  : "ignore";
    std::printf("drop: %s\n", name);
    std::fflush(stdout);
  }

 private:
  QList<QUrl> urls_;
  QString text_;
  int stall_;
  QPoint pressed_at_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QList<QUrl> urls;
  QString text;
  int stall = 0;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] == "--url") urls.push_back(QUrl(arguments[i + 1]));
    if (arguments[i] == "--text") text = arguments[i + 1];
    if (arguments[i] == "--stall") stall = arguments[i + 1].toInt();
  }
  Source source(urls, text, stall);
  source.show();
  return QApplication::exec();
}
