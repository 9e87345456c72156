/*
 * Answers modal questions from a queue without showing anything. Each question is recorded first,
 * then settled by a stored number or by running a callback.
 */
#include "forms/modal_scripted.h"

#include "forms/form.h"

namespace forms {

int ScriptedModalHost::Ask(ModalQuestion question) {
  asked_.push_back(question);
  if (answers_.empty()) return unanswered_;
  auto answer = std::move(answers_.front());
  // The answer leaves the queue before its callback runs, so a nested question takes the next one.
  answers_.pop_front();
  if (const int* value = std::get_if<int>(&answer)) return *value;
  ++depth_;
  // Lowers the depth even when the callback throws.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  return std::get<Callback>(answer)(question);
}

int ScriptedModalHost::MessageBox(const std::string& text, const std::string& caption,
                                  unsigned flags) {
  return Ask({ModalQuestion::Kind::MessageBox, text, caption, flags, nullptr});
}

int ScriptedModalHost::ShowModal(TForm& form) {
  const int answer = Ask({ModalQuestion::Kind::ShowModal, {}, form.Caption(), 0, &form});
  // A callback may have closed the form through a button; its result then stands.
  return form.ModalResult() != mrNone ? form.ModalResult() : answer;
}

}  // namespace forms
