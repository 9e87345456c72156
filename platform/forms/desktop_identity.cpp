// The program's identity on the desktop. A shell matches a window to the menu entry it came from
// by the entry's id: on Wayland through the window's app_id, which the toolkit takes from the
// desktop file name; on X through the class part of WM_CLASS, which the toolkit fills with the
// application name instead. The application name is also the program's name on the
// accessibility bus, so it stays the title, and on X the class is written onto each window as it
// is made, before it is shown.
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWindow>

#include <cstdlib>
#include <string>

#if PINTORA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

#include "forms/application.h"

namespace forms {

namespace {

#if PINTORA_HAVE_XCB
// Keeps the instance part the toolkit wrote (the command's name, or what -name or RESOURCE_NAME
// asked for) and replaces the class part with the desktop id.
void WriteWindowClass(QWindow& window, const std::string& window_class) {
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  std::string instance;
  if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
          nullptr)) {
    const char* value = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    // The first of the two strings.
    instance = std::string(value, static_cast<std::size_t>(length)).c_str();
    std::free(reply);
  }
  if (instance.empty()) instance = window_class;
  // ICCCM: the instance name and the class name, each ended by a zero byte.
  const std::string value = instance + '\0' + window_class + '\0';
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(value.size()), value.data());
  xcb_flush(connection);
}

// Names every window the moment its native window exists: the main form, the dialogs, the
// message boxes and the toolkit's own file and colour dialogs alike.
class WindowClassWriter : public QObject {
 public:
  explicit WindowClassWriter(std::string window_class)
      : QObject(QCoreApplication::instance()), window_class_(std::move(window_class)) {}

  void SetClass(std::string window_class) { window_class_ = std::move(window_class); }

  void WriteExisting() {
    for (QWindow* window : QGuiApplication::allWindows()) {
      if (window->handle() != nullptr) WriteWindowClass(*window, window_class_);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PlatformSurface && watched->isWindowType() &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
      WriteWindowClass(*static_cast<QWindow*>(watched), window_class_);
    }
    return false;
  }

 private:
  std::string window_class_;
};
#endif

}  // namespace

void TApplication::SetDesktopFileName(const std::string& desktop_id) {
  QGuiApplication::setDesktopFileName(QString::fromStdString(desktop_id));
#if PINTORA_HAVE_XCB
  if (QCoreApplication::instance() == nullptr) return;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  // Lives with the application object it filters for.
  static QPointer<WindowClassWriter> writer;
  if (writer == nullptr) {
    writer = new WindowClassWriter(desktop_id);
    QCoreApplication::instance()->installEventFilter(writer);
  } else {
    writer->SetClass(desktop_id);
  }
  writer->WriteExisting();
#endif
}

}  // namespace forms
