// A scripted modal host that also answers the common dialogs, for tests. Every question, boxes
// and dialogs alike, takes the next answer of the one queue, so a test scripts them in the order
// the program asks them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "forms/dialogs_color.h"
#include "forms/dialogs_file.h"
#include "forms/modal_scripted.h"

namespace forms {

class ScriptedDialogHost : public ScriptedModalHost {
 public:
  // The next file dialog is confirmed with this name, typed or picked, and the filter shown at
  // that moment (0: the one the dialog opened with).
  void AnswerFile(std::string file_name, int filter_index = 0);
  // The next colour dialog is confirmed with this colour; the custom colours are the ones it
  // opened with, changed by `edit` when given.
  void AnswerColor(TColor color);
  void AnswerColor(TColor color, std::function<void(TCustomColors&)> edit);
  // Cancels the next question of any kind.
  void AnswerCancel() { Answer(IDCANCEL); }

  [[nodiscard]] const std::vector<FileDialogRequest>& FileRequests() const { return files_; }
  [[nodiscard]] const std::vector<ColorDialogRequest>& ColorRequests() const { return colors_; }

  std::optional<FileDialogAnswer> ExecuteFile(const FileDialogRequest& request) override;
  std::optional<ColorDialogAnswer> ExecuteColor(const ColorDialogRequest& request) override;

 private:
  std::vector<FileDialogRequest> files_;
  std::vector<ColorDialogRequest> colors_;
  // What the answer being given fills in.
  std::optional<FileDialogAnswer> file_answer_;
  std::optional<ColorDialogAnswer> color_answer_;
};

}  // namespace forms
