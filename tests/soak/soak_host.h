// The soak's answers to every modal question: message boxes, the New dialog and the common
// dialogs, each answered at random from what a user could answer, as a seeded script.
#pragma once

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "forms/modal.h"

namespace soak {

class RandomModalHost : public forms::ModalHost {
 public:
  // Files chosen in dialogs lie in `folder`; the generator is shared with the walk.
  RandomModalHost(std::mt19937& random, std::filesystem::path folder);

  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  int ShowModal(forms::TForm& form) override;
  std::optional<forms::FileDialogAnswer> ExecuteFile(
      const forms::FileDialogRequest& request) override;
  std::optional<forms::ColorDialogAnswer> ExecuteColor(
      const forms::ColorDialogRequest& request) override;

  // How many questions of each kind were asked, and the texts of the boxes, counted.
  [[nodiscard]] const std::map<std::string, int>& Counts() const { return counts_; }
  [[nodiscard]] const std::map<std::string, int>& BoxTexts() const { return box_texts_; }
  // Questions asked since the last call: a storm of boxes from one action shows here.
  [[nodiscard]] int TakeQuestionsSinceLastCall();

 private:
  [[nodiscard]] int Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
  }

  std::mt19937& random_;
  std::filesystem::path folder_;
  std::map<std::string, int> counts_;
  std::map<std::string, int> box_texts_;
  int recent_ = 0;
};

// Fills the folder with the files the dialogs offer: a valid bitmap and metafile, damaged and
// empty files, a folder with a picture's name.
void PrepareFiles(const std::filesystem::path& folder);

}  // namespace soak
