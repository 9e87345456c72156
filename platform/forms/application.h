// TApplication: the program's application object. It owns the forms it creates, runs the
// message loop, asks modal questions through its modal host and shows the standard error box.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "graphics/errors.h"

#include "forms/command_line.h"
#include "forms/component.h"
#include "forms/form.h"
#include "forms/handler.h"
#include "forms/modal.h"

namespace forms {

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Reads the program's command line before the toolkit starts. Help and version are printed
  // to standard output (exit code 0), a mistake in one line to standard error (2), a missing
  // display likewise (1); the returned exit code then ends the program, which has made no
  // window. Otherwise it returns nothing, Initialize hands the toolkit its own options, and
  // Files holds the file names given.
  [[nodiscard]] std::optional<int> ReadCommandLine(int argc, const char* const* argv,
                                                   const TProgramInfo& program);
  [[nodiscard]] const std::vector<std::string>& Files() const { return files_; }

  // Makes the toolkit ready (one application instance, font substitutes). Safe to call again.
  void Initialize();

  // The name the desktop lists the program under and the caption of the error boxes. Unless
  // set, the executable's base name by the default title rule.
  [[nodiscard]] std::string Title() const;
  void SetTitle(std::string title);

  // Creates a form of class T; the first form created becomes the main form. OnCreate is raised
  // after T's constructor.
  template <class T>
  void CreateForm(T*& reference) {
    auto form = std::make_unique<T>(this);
    reference = form.get();
    AdoptForm(std::move(form));
  }
  [[nodiscard]] TForm* MainForm() const { return main_form_; }

  // Shows the main form and dispatches events until the main form closes or Terminate is
  // called. Returns at once when Terminate was called before.
  void Run();
  // Posts a quit: the loop ends once the running handler has returned.
  void Terminate();
  [[nodiscard]] bool Terminated() const { return terminated_; }
  // Delivers the events that are waiting.
  void ProcessMessages();

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
  // The standard error box: the message with "." appended, the title as caption, OK and the
  // stop icon.
  void ShowException(const std::string& message);

  // The id of the program's desktop entry ("org.vellmoor.Pintora", without ".desktop"), by which
  // the desktop matches the program's windows to its menu entry: their Wayland app_id and the
  // class of their X WM_CLASS. Call after Initialize, before the first window is shown.
  void SetDesktopFileName(const std::string& desktop_id);

  // The program's icon, shown by the desktop for the program and for windows without their own.
  void SetIcon(const QImage& icon);

  [[nodiscard]] ModalHost& Modal() const { return host_ != nullptr ? *host_ : DefaultModalHost(); }
  // Installs a host (tests use a scripted one); nullptr brings back the default.
  void SetModalHost(ModalHost* host) { host_ = host; }

  // Destroys the forms it created and forgets the main form and the terminate request (for
  // tests that build several programs; call it while the toolkit is still there).
  void ResetForTest();

 private:
  void AdoptForm(std::unique_ptr<TForm> form);
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  std::vector<std::string> toolkit_arguments_;
  std::vector<std::string> files_;
  std::string title_;
  bool title_set_ = false;
  bool terminated_ = false;
  ModalHost* host_ = nullptr;
  QEventLoop* main_loop_ = nullptr;
};

// The application object of the process.
extern TApplication* const Application;

// The default title rule: the base name of the executable without its extension, the first
// character unchanged and the rest in lower case ("/opt/bin/PINTORA.EXE" -> "Pintora").
[[nodiscard]] std::string DefaultTitleFor(const std::string& executable_path);

// Raised to end a handler silently: no error box.
class EAbort : public graphics::Exception {
 public:
  EAbort() : Exception("Operation abgebrochen") {}
};
// Ends the running handler without an error box.
[[noreturn]] void Abort();

}  // namespace forms
