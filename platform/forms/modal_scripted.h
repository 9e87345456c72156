// A modal host for tests: it answers each question from a queue and records every question.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "forms/modal.h"

namespace forms {

class TForm;

struct ModalQuestion {
  enum class Kind { MessageBox, ShowModal, OpenDialog, SaveDialog, ColorDialog };
  Kind kind = Kind::MessageBox;
  std::string text;     // the message of a box
  std::string caption;  // the box's caption or the form's caption
  unsigned flags = 0;   // the box's style
  TForm* form = nullptr;
};

class ScriptedModalHost : public ModalHost {
 public:
  // An answer computed while the question is "open": the callback may drive timer ticks, click
  // buttons of a modal form, and returns the answer.
  using Callback = std::function<int(const ModalQuestion&)>;

  void Answer(int answer) { answers_.emplace_back(answer); }
  void Answer(Callback callback) { answers_.emplace_back(std::move(callback)); }
  // The answer given when the queue is empty (default IDCANCEL).
  void SetUnansweredResult(int answer) { unanswered_ = answer; }

  [[nodiscard]] const std::vector<ModalQuestion>& Asked() const { return asked_; }
  [[nodiscard]] int PendingAnswers() const { return static_cast<int>(answers_.size()); }
  // Whether a question is being answered right now.
  [[nodiscard]] bool Open() const { return depth_ > 0; }
  void Clear() {
    asked_.clear();
    answers_.clear();
  }

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  int ShowModal(TForm& form) override;

 protected:
  // Records the question and takes the next answer; the dialog methods use it too.
  int Ask(ModalQuestion question);

 private:
  std::deque<std::variant<int, Callback>> answers_;
  std::vector<ModalQuestion> asked_;
  int unanswered_ = IDCANCEL;
  int depth_ = 0;
};

}  // namespace forms
