// The file dialogs: TOpenDialog and TSaveDialog, with the platform's filter strings, its
// 1-based filter index and its default-extension rule. The question itself goes through the
// modal host, so tests answer it with a script.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/component.h"

namespace forms {

// One entry of a filter string "description|pattern;pattern|description|pattern".
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
  friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The entries of a filter string, in order. A description without its pattern (an odd number
// of parts) is dropped; empty patterns between semicolons are skipped.
[[nodiscard]] std::vector<FileFilter> ParseFileFilter(std::string_view filter);

// The name with ".ext" appended when its last path component has no extension; an empty
// extension or an empty name leaves it as it is. A leading dot of the extension is not doubled.
// A name whose last component has a dot after its first character has an extension, also when
// the dot ends the name: the user then asked for the name exactly as typed.
[[nodiscard]] std::string WithDefaultExtension(std::string_view file_name,
                                               std::string_view default_ext);

enum class FileDialogKind { kOpen, kSave };

// What a file dialog asks. filter_index is 1-based and already within the filters.
struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::kOpen;
  std::string title;
  std::vector<FileFilter> filters;
  int filter_index = 1;
  std::string initial_dir;
  std::string file_name;
  bool overwrite_prompt = false;
  bool file_must_exist = false;
};

// What the user chose: the name as typed or picked (the dialog adds the default extension) and
// the filter shown at that moment.
struct FileDialogAnswer {
  std::string file_name;
  int filter_index = 1;
};

// The options the programs may set; everything else of the platform's option set is the
// default behaviour here (names typed in an edit field, no read-only box).
enum class TOpenOption : unsigned {
  ofOverwritePrompt = 1u << 0,
  ofFileMustExist = 1u << 1,
};
using enum TOpenOption;

class TOpenOptions {
 public:
  constexpr TOpenOptions() = default;
  constexpr TOpenOptions(TOpenOption option) : bits_(static_cast<unsigned>(option)) {}
  [[nodiscard]] constexpr bool Contains(TOpenOption option) const {
    return (bits_ & static_cast<unsigned>(option)) != 0;
  }
  friend constexpr TOpenOptions operator|(TOpenOptions a, TOpenOptions b) {
    TOpenOptions r;
    r.bits_ = a.bits_ | b.bits_;
    return r;
  }
  friend constexpr bool operator==(TOpenOptions, TOpenOptions) = default;

 private:
  unsigned bits_ = 0;
};

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner);

  [[nodiscard]] const std::string& Filter() const { return filter_; }
  void SetFilter(std::string filter) { filter_ = std::move(filter); }
  // 1-based; an index outside the filters shows the first one.
  [[nodiscard]] int FilterIndex() const { return filter_index_; }
  void SetFilterIndex(int index) { filter_index_ = index; }
  // Without the dot, e.g. "bmp"; empty: names are used as typed.
  [[nodiscard]] const std::string& DefaultExt() const { return default_ext_; }
  void SetDefaultExt(std::string ext) { default_ext_ = std::move(ext); }
  // The chosen name after Execute, and the initial name of the next Execute.
  [[nodiscard]] const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string name) { file_name_ = std::move(name); }
  [[nodiscard]] const std::string& InitialDir() const { return initial_dir_; }
  void SetInitialDir(std::string dir) { initial_dir_ = std::move(dir); }
  [[nodiscard]] const std::string& Title() const { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }
  [[nodiscard]] TOpenOptions Options() const { return options_; }
  void SetOptions(TOpenOptions options) { options_ = options; }

  // Runs the dialog modally. True on OK: FileName holds the chosen name, with the default
  // extension added when it had none, and FilterIndex the filter last shown. False on Cancel,
  // with nothing changed.
  bool Execute();

 protected:
  TOpenDialog(TComponent* owner, FileDialogKind kind);

 private:
  [[nodiscard]] FileDialogRequest MakeRequest() const;

  FileDialogKind kind_;
  std::string filter_;
  int filter_index_ = 1;
  std::string default_ext_;
  std::string file_name_;
  std::string initial_dir_;
  std::string title_;
  TOpenOptions options_;
};

class TSaveDialog : public TOpenDialog {
 public:
  explicit TSaveDialog(TComponent* owner);
};

// Whether the platform has a screen a user could answer a dialog on. Without one (the offscreen
// and minimal platforms) the default host answers every file and colour dialog with Cancel
// instead of waiting for ever; tests answer them with ScriptedDialogHost.
[[nodiscard]] bool PlatformShowsDialogs();

// The file dialog of Qt's own widgets, the same on every desktop. Nothing on Cancel.
[[nodiscard]] std::optional<FileDialogAnswer> RunQtFileDialog(const FileDialogRequest& request);

}  // namespace forms
