#include "forms/application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QTimer>
#include <QTranslator>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "forms/drop_guard.h"
#include "forms/font.h"
#include "forms/handler.h"
#include "forms/shortcuts.h"
#include "forms/text_renderer.h"
#include "forms/timer.h"
#include "graphics/metafile.h"

namespace forms {

namespace {

// The text shown for a failure that is none of the platform's own exceptions.
constexpr const char* kUnexpectedError = "Ein unerwarteter Fehler ist aufgetreten";
// The toolkit's pixmap cache, in kilobytes: none (see Initialize).
constexpr int kPixmapCacheKilobytes = 0;

std::string ExecutablePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

// The toolkit's own texts (the buttons and labels of the file and colour dialogs, the edit
// fields' menu) in the platform's language, German, like its message boxes and error texts,
// whatever the desktop's language. Without the translations installed they stay English.
void InstallPlatformLanguage() {
  static QTranslator* translator = nullptr;
  if (translator != nullptr) return;
  translator = new QTranslator;
  if (translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

TApplication& TheApplication() {
  static TApplication application;
  return application;
}

}  // namespace

TApplication* const Application = &TheApplication();

std::string DefaultTitleFor(const std::string& executable_path) {
  std::string name = std::filesystem::path(executable_path).filename().string();
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  for (std::size_t i = 1; i < name.size(); ++i) {
    name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return name;
}

void Abort() {
  throw EAbort();
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // The application object lives until the process exits, after the toolkit's own statics are
  // gone; tearing the windows down then would touch them. The process ends anyway, so the forms
  // are left to it.
  main_form_ = nullptr;
  for (auto& form : forms_) static_cast<void>(form.release());
}

std::optional<int> TApplication::ReadCommandLine(int argc, const char* const* argv,
                                                 const TProgramInfo& program) {
  const std::vector<std::string> arguments(argv, argv + argc);
  TCommandLine command_line = ParseCommandLine(arguments, program);
  switch (command_line.action) {
    case TCommandAction::ShowHelp:
      std::fputs(HelpText(program).c_str(), stdout);
      return 0;
    case TCommandAction::ShowVersion:
      std::fputs(VersionText(program).c_str(), stdout);
      return 0;
    case TCommandAction::Refuse:
      std::fprintf(stderr, "%s\n", command_line.error.c_str());
      return 2;
    case TCommandAction::Run:
      break;
  }
  const std::string missing = MissingDisplay(command_line, program, [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  });
  if (!missing.empty()) {
    std::fprintf(stderr, "%s\n", missing.c_str());
    return 1;
  }
  toolkit_arguments_ = std::move(command_line.toolkit_arguments);
  files_ = std::move(command_line.files);
  return std::nullopt;
}

void TApplication::Initialize() {
  if (QCoreApplication::instance() == nullptr) {
    // The toolkit keeps the arguments for the life of the program. It is given only its own
    // options: a file name after "--" that looks like one of them stays a file name.
    static std::vector<std::string> arguments;
    arguments = toolkit_arguments_;
    const std::string program = ExecutablePath().empty() ? "program" : ExecutablePath();
    if (arguments.empty()) arguments.push_back(program);
    arguments.front() = program;
    static std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    static int argc = static_cast<int>(arguments.size());
    new QApplication(argc, argv.data());
  }
  // The program ends when its main form closes (or on Terminate), not with its last window.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  // The style and the icons keep the pictures they drew in the toolkit's pixmap cache, keyed by
  // size, state and the pixmap drawn from, and a window made anew (or a card of a new size) never
  // finds the old ones again. With any cache at all the memory kept on growing over a long
  // session (a random walk of 55,000 steps: 17 MB more with the default 10 MB cache, 11 MB with
  // a 1 KB one); with none it stays flat. The controls here are cheap to draw again, so nothing
  // is cached.
  QPixmapCache::setCacheLimit(kPixmapCacheKilobytes);
  InstallFontSubstitutes();
  InstallPlatformLanguage();
  InstallShortcutDispatcher();
  BoundDropsFromOtherPrograms();
  // Metafile text is drawn with the toolkit's fonts from now on.
  static QtTextRenderer text_renderer;
  graphics::SetMetafileTextRenderer(&text_renderer);
  QCoreApplication::setApplicationName(QString::fromStdString(Title()));
}

std::string TApplication::Title() const {
  return title_set_ ? title_ : DefaultTitleFor(ExecutablePath());
}

void TApplication::SetTitle(std::string title) {
  title_ = std::move(title);
  title_set_ = true;
  if (QCoreApplication::instance() != nullptr) {
    QCoreApplication::setApplicationName(QString::fromStdString(title_));
  }
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
  TForm* raw = form.get();
  forms_.push_back(std::move(form));
  raw->DoCreate();
  if (main_form_ == nullptr) main_form_ = raw;
}

void TApplication::Run() {
  if (terminated_ || main_form_ == nullptr) return;
  main_form_->Show();
  if (terminated_) return;
  QEventLoop loop;
  main_loop_ = &loop;
  loop.exec();
  main_loop_ = nullptr;
}

void TApplication::Terminate() {
  terminated_ = true;
  // Posted, so the loop ends only after the running handler has returned.
  QTimer::singleShot(0, QCoreApplication::instance(), [this] {
    if (main_loop_ != nullptr) main_loop_->exit(0);
  });
}

void TApplication::SetIcon(const QImage& icon) {
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void TApplication::ProcessMessages() {
  QCoreApplication::processEvents();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
  return Modal().MessageBox(text, caption, flags);
}

void TApplication::ShowException(const std::string& message) {
  TControl::CancelMouseCapture();
  MessageBox(message + ".", Title(), MB_OK | MB_ICONSTOP);
}

void TApplication::ResetForTest() {
  main_form_ = nullptr;
  terminated_ = false;
  forms_.clear();
}

namespace {

int running_handlers = 0;

// Counts a handler for as long as it runs, its error box included, however it ends.
class RunningHandler {
 public:
  RunningHandler() { ++running_handlers; }
  ~RunningHandler() { --running_handlers; }
  RunningHandler(const RunningHandler&) = delete;
  RunningHandler& operator=(const RunningHandler&) = delete;
};

}  // namespace

int RunningHandlers() {
  return running_handlers;
}

void RunHandler(const std::function<void()>& body) {
  const RunningHandler running;
  // Any handler may change what a resting timer's handler reads.
  if (!InsideQuietTick()) WakeRestingTimers();
  try {
    body();
  } catch (const EAbort&) {
  } catch (const graphics::Exception& error) {
    Application->ShowException(error.Message());
  } catch (const std::bad_alloc&) {
    Application->ShowException(std::string(graphics::texts::kOutOfMemory));
  } catch (...) {
    Application->ShowException(kUnexpectedError);
  }
}

}  // namespace forms
