/*
 * Runs the open and save dialogs. Execute turns the component's properties into a request, in
 * which the filter string is already parsed and the filter index checked, and hands it to the
 * modal host. The host declines where the platform shows no dialogs, and otherwise runs Qt's file
 * dialog. On OK the answer comes back as a file name, completed with the default extension, and a
 * filter index counted from 1; without an answer the component stays unchanged.
 */
#include "forms/dialogs_file.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>

#include <malloc.h>

#include "forms/application.h"
#include "forms/modal.h"
#include "forms/window_hints.h"

namespace forms {
namespace {

// Cuts a pattern list at its semicolons, trims spaces and drops empty pieces: "*.bmp; *.dib;"
// gives "*.bmp" and "*.dib".
[[nodiscard]] std::vector<std::string> SplitPatterns(std::string_view patterns) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= patterns.size()) {
    // Without a further semicolon find returns npos, which the minimum turns into the end of the
    // text. The step to end + 1 then takes start past the size and ends the loop.
    const std::size_t end = std::min(patterns.find(';', start), patterns.size());
    std::string_view one = patterns.substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty()) out.emplace_back(one);
    start = end + 1;
  }
  return out;
}

// A filter "Bitmaps" with the patterns *.bmp and *.dib becomes "Bitmaps (*.bmp *.dib)". Qt
// separates patterns by spaces, not semicolons.
[[nodiscard]] QString QtFilterText(const FileFilter& filter) {
  QStringList patterns;
  for (const std::string& p : filter.patterns) patterns << QString::fromStdString(p);
  // The patterns go in parentheses for the dialog to read; the dialog hides them again, so the
  // description shows exactly as the program wrote it.
  return QString::fromStdString(filter.description) + QStringLiteral(" (") +
         patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

}  // namespace

// Reads descriptions and pattern lists in turn, parted by bars: "Bitmaps|*.bmp;*.dib|All|*.*"
// gives two filters, the first with two patterns. Empty parts are kept at this stage, because
// dropping one would shift every later pair.
std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= filter.size() && !filter.empty()) {
    const std::size_t end = std::min(filter.find('|', start), filter.size());
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<FileFilter> out;
  // Steps over whole pairs, so a last description without patterns yields no filter.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    out.push_back(FileFilter{std::string(parts[i]), SplitPatterns(parts[i + 1])});
  }
  return out;
}

// Adds the extension only to a name that has none, and accepts it with or without its dot: "bild"
// with "bmp" or ".bmp" becomes "bild.bmp". An empty name, an empty extension or a path ending in a
// slash comes back unchanged.
std::string WithDefaultExtension(std::string_view file_name, std::string_view default_ext) {
  if (!default_ext.empty() && default_ext.front() == '.') default_ext.remove_prefix(1);
  if (file_name.empty() || default_ext.empty()) return std::string(file_name);
  // Only the part after the last slash is searched, so the dot in "/a.b/bild" does not pass for an
  // extension.
  const std::size_t slash = file_name.find_last_of('/');
  const std::string_view last =
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  if (last.empty()) return std::string(file_name);
  const std::size_t dot = last.find_last_of('.');
  // A dot in first place marks a hidden file, not an extension: ".bild" still becomes ".bild.bmp".
  // A name ending in a dot counts as having one and is left alone.
  if (dot != std::string_view::npos && dot > 0) return std::string(file_name);
  std::string out(file_name);
  out += '.';
  out += default_ext;
  return out;
}

TOpenDialog::TOpenDialog(TComponent* owner) : TOpenDialog(owner, FileDialogKind::kOpen) {}

TOpenDialog::TOpenDialog(TComponent* owner, FileDialogKind kind) : TComponent(owner), kind_(kind) {}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner, FileDialogKind::kSave) {}

FileDialogRequest TOpenDialog::MakeRequest() const {
  FileDialogRequest request;
  request.kind = kind_;
  request.title = title_;
  request.filters = ParseFileFilter(filter_);
  const int count = static_cast<int>(request.filters.size());
  // The index counts from 1. One outside the parsed filters, such as 0 or 5 with three filters,
  // falls back to the first; without filters it is 1 too.
  request.filter_index = filter_index_ >= 1 && filter_index_ <= count ? filter_index_ : 1;
  request.initial_dir = initial_dir_;
  request.file_name = file_name_;
  request.overwrite_prompt = options_.Contains(ofOverwritePrompt);
  request.file_must_exist = options_.Contains(ofFileMustExist);
  return request;
}

bool TOpenDialog::Execute() {
  const std::optional<FileDialogAnswer> answer = Application->Modal().ExecuteFile(MakeRequest());
  if (!answer) return false;
  file_name_ = WithDefaultExtension(answer->file_name, default_ext_);
  filter_index_ = answer->filter_index;
  return true;
}

// These two Qt platforms draw nothing a user could see, so a modal dialog there would wait for an
// answer that cannot come.
bool PlatformShowsDialogs() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

std::optional<FileDialogAnswer> ModalHost::ExecuteFile(const FileDialogRequest& request) {
  if (!PlatformShowsDialogs()) return std::nullopt;
  std::optional<FileDialogAnswer> answer = RunQtFileDialog(request);
  // The dialog's widgets, its file-system model and the thread that read the folder leave a few
  // megabytes of freed heap behind, which the allocator keeps: the caller goes on to the file
  // chosen, often a large picture, and that memory is better back with the system by then.
  (void)::malloc_trim(0);
  return answer;
}

std::optional<FileDialogAnswer> RunQtFileDialog(const FileDialogRequest& request) {
  const bool save = request.kind == FileDialogKind::kSave;
  // Without a title of its own a dialog has the desktop's, in the platform's language.
  const QString title = !request.title.empty() ? QString::fromStdString(request.title)
                        : save                 ? QStringLiteral("Speichern unter")
                                               : QStringLiteral("Öffnen");
  QFileDialog dialog(ModalOwnerWindow(), title);
  // Qt's own dialog works on every desktop and under every platform plugin.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.file_must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwrite_prompt);

  QStringList filters;
  for (const FileFilter& filter : request.filters) filters << QtFilterText(filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // Turns the index counted from 1 into a list position. An index out of range makes value()
    // return an empty string rather than fail.
    dialog.selectNameFilter(filters.value(request.filter_index - 1));
  }

  const QFileInfo name(QString::fromStdString(request.file_name));
  // The two differ only when the name carries a path. "/bilder/a.bmp" therefore opens in /bilder,
  // while a bare "a.bmp" leaves the choice to the initial folder and then the current one.
  if (!request.file_name.empty() && name.fileName() != QString::fromStdString(request.file_name)) {
    dialog.setDirectory(name.absolutePath());
  } else if (!request.initial_dir.empty()) {
    dialog.setDirectory(QString::fromStdString(request.initial_dir));
  } else {
    dialog.setDirectory(QDir::currentPath());
  }
  // Only the bare name is passed, since the folder was set just before.
  if (!request.file_name.empty()) dialog.selectFile(name.fileName());

  FrameAsDialog(dialog, DialogFrame::kSizeable);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  answer.file_name = chosen.front().toStdString();
  // With the details hidden the dialog reports the filter as it shows it: the description.
  const QString shown = dialog.selectedNameFilter();
  // Stays at the requested index when there are no filters or none matches the dialog's text.
  answer.filter_index = request.filter_index;
  for (int i = 0; i < filters.size(); ++i) {
    const QString description =
        QString::fromStdString(request.filters[std::size_t(i)].description).trimmed();
    // Accepts either the full filter text or the description alone, trimmed on our side before the
    // comparison.
    if (shown == filters[i] || shown == description) {
      answer.filter_index = i + 1;
      break;
    }
  }
  return answer;
}

}  // namespace forms
