/*
 * Answers file and colour dialogs from scripted functions instead of showing a window. AnswerFile
 * and AnswerColor queue a function; ExecuteFile and ExecuteColor record the request, clear the
 * answer slot and call Ask, and the function then fills the slot. The queued functions capture
 * this host and read the latest recorded request, so they must run while the host exists and after
 * the request is stored.
 */
#include "forms/dialogs_file_scripted.h"

namespace forms {

void ScriptedDialogHost::AnswerFile(std::string file_name, int filter_index) {
  Answer([this, file_name = std::move(file_name), filter_index](const ModalQuestion& question) {
    // Given to a question of another kind, the answer is a plain OK.
    if (question.kind != ModalQuestion::Kind::OpenDialog &&
        question.kind != ModalQuestion::Kind::SaveDialog) {
      return IDOK;
    }
    // ExecuteFile stores its request before it asks, so back() is the dialog now being answered.
    const FileDialogRequest& request = files_.back();
    file_answer_ =
        FileDialogAnswer{file_name, filter_index > 0 ? filter_index : request.filter_index};
    return IDOK;
  });
}

void ScriptedDialogHost::AnswerColor(TColor color) {
  AnswerColor(color, nullptr);
}

void ScriptedDialogHost::AnswerColor(TColor color, std::function<void(TCustomColors&)> edit) {
  Answer([this, color, edit = std::move(edit)](const ModalQuestion& question) {
    if (question.kind != ModalQuestion::Kind::ColorDialog) return IDOK;
    ColorDialogAnswer answer{color, colors_.back().custom_colors};
    if (edit) edit(answer.custom_colors);
    color_answer_ = answer;
    return IDOK;
  });
}

std::optional<FileDialogAnswer> ScriptedDialogHost::ExecuteFile(const FileDialogRequest& request) {
  files_.push_back(request);
  // Without the reset, a plain OK would return the name given to an earlier dialog.
  file_answer_.reset();
  ModalQuestion question;
  question.kind = request.kind == FileDialogKind::kSave ? ModalQuestion::Kind::SaveDialog
                                                        : ModalQuestion::Kind::OpenDialog;
  question.caption = request.title;
  question.text = request.file_name;
  // A plain OK (an answer that is no file answer) keeps the name the dialog opened with.
  if (Ask(question) != IDOK) return std::nullopt;
  if (file_answer_) return file_answer_;
  return FileDialogAnswer{request.file_name, request.filter_index};
}

std::optional<ColorDialogAnswer> ScriptedDialogHost::ExecuteColor(
    const ColorDialogRequest& request) {
  colors_.push_back(request);
  color_answer_.reset();
  ModalQuestion question;
  question.kind = ModalQuestion::Kind::ColorDialog;
  if (Ask(question) != IDOK) return std::nullopt;
  // The slot stays empty when the queued answer was a plain OK; the dialog then confirms the
  // colours it opened with.
  if (color_answer_) return color_answer_;
  return ColorDialogAnswer{request.color, request.custom_colors};
}

}  // namespace forms
