/*
 * Answers modal questions at random in place of a user, and prepares the files that the file
 * dialogs choose from. Each override of the host counts the question by kind, adds it to the
 * number of recent ones, and draws its answer from the generator shared with the walk. One seed
 * therefore fixes the whole script, and an extra draw anywhere here shifts everything after it.
 * PrepareFiles has to run on the same folder the host is given before the first file dialog is
 * answered.
 */
#include "soak_host.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "graphics/bitmap.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"

namespace soak {

namespace fs = std::filesystem;

namespace {

// The answers each button set allows, in the order of the set's buttons.
std::vector<int> AnswersOf(unsigned flags) {
  // The mask drops the icon and default-button bits. The list is never empty, which Pick needs,
  // since it draws from 0 to count - 1.
  switch (flags & forms::MB_TYPEMASK) {
    case forms::MB_OKCANCEL:
      return {forms::IDOK, forms::IDCANCEL};
    case forms::MB_ABORTRETRYIGNORE:
      return {forms::IDABORT, forms::IDRETRY, forms::IDIGNORE};
    case forms::MB_YESNOCANCEL:
      return {forms::IDYES, forms::IDNO, forms::IDCANCEL};
    case forms::MB_YESNO:
      return {forms::IDYES, forms::IDNO};
    case forms::MB_RETRYCANCEL:
      return {forms::IDRETRY, forms::IDCANCEL};
    case forms::MB_CANCELTRYCONTINUE:
      return {forms::IDCANCEL, forms::IDTRYAGAIN, forms::IDCONTINUE};
    default:
      return {forms::IDOK};
  }
}

// Names a user might type or pick: pictures of both kinds, damaged ones, missing ones, one
// without an extension, a folder, and a place where nothing can be written.
constexpr std::array<std::string_view, 10> kFileNames = {
    "card.bmp",  "other.bmp",   "drawing.wmf",  "damaged.bmp", "damaged.wmf",
    "empty.bmp", "missing.bmp", "no-extension", "folder.bmp",  "no-such-folder/card.bmp",
};

// Texts typed into the size fields of the New dialog: sizes, and texts that are none.
constexpr std::array<std::string_view, 11> kSizeTexts = {"1",  "7",   "200", "400", "640",     "0",
                                                         "-5", "abc", "",    " 12", "99999999"};

}  // namespace

RandomModalHost::RandomModalHost(std::mt19937& random, fs::path folder)
    : random_(random), folder_(std::move(folder)) {}

// Reading also resets, so the soak must call this once after every step for the number to belong
// to a single action.
int RandomModalHost::TakeQuestionsSinceLastCall() {
  const int count = recent_;
  recent_ = 0;
  return count;
}

int RandomModalHost::MessageBox(const std::string& text, const std::string&, unsigned flags) {
  ++counts_["message box"];
  ++recent_;
  // The first 60 bytes, not cutting a character in two.
  std::size_t end = std::min<std::size_t>(text.size(), 60);
  // In UTF-8 a continuation byte has the form 10xxxxxx. If a two-byte character occupies bytes 59
  // and 60, the cut at 60 would split it, so it moves back to 59. A text of 60 bytes or fewer is
  // kept whole.
  while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  ++box_texts_[text.substr(0, end)];
  const std::vector<int> answers = AnswersOf(flags);
  return answers[Pick(static_cast<int>(answers.size()))];
}

int RandomModalHost::ShowModal(forms::TForm& form) {
  ++counts_["modal form"];
  ++recent_;
  // Whatever fields the form has get a text a user could type.
  for (forms::TComponent* component : form.Components()) {
    // Two out of three edit fields are overwritten, the others keep what the form put there. The
    // form is never shown; three times out of four it counts as confirmed.
    if (auto* edit = dynamic_cast<forms::TEdit*>(component); edit != nullptr && Pick(3) != 0) {
      edit->SetText(std::string(kSizeTexts[Pick(static_cast<int>(kSizeTexts.size()))]));
    }
  }
  return Pick(4) == 0 ? forms::mrCancel : forms::mrOk;
}

std::optional<forms::FileDialogAnswer> RandomModalHost::ExecuteFile(
    const forms::FileDialogRequest& request) {
  ++counts_[request.kind == forms::FileDialogKind::kOpen ? "open dialog" : "save dialog"];
  ++recent_;
  // An empty optional means the dialog was cancelled, here one time in four.
  if (Pick(4) == 0) return std::nullopt;
  forms::FileDialogAnswer answer;
  answer.file_name = (folder_ / kFileNames[Pick(static_cast<int>(kFileNames.size()))]).string();
  // Filters are numbered from 1. The maximum keeps the range valid when the request brings no
  // filters, which gives index 1.
  answer.filter_index =
      1 + Pick(static_cast<int>(std::max<std::size_t>(request.filters.size(), 1)));
  return answer;
}

std::optional<forms::ColorDialogAnswer> RandomModalHost::ExecuteColor(
    const forms::ColorDialogRequest& request) {
  ++counts_["colour dialog"];
  ++recent_;
  if (Pick(3) == 0) return std::nullopt;
  forms::ColorDialogAnswer answer;
  answer.color = static_cast<forms::TColor>(
      std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFF)(random_));
  // The custom colours go back unchanged, as if the user had defined none.
  answer.custom_colors = request.custom_colors;
  return answer;
}

void PrepareFiles(const fs::path& folder) {
  // This also creates the parent folder, which the files below need. A directory with a picture's
  // name makes opening or saving under that name fail.
  fs::create_directories(folder / "folder.bmp");
  graphics::TBitmap bitmap(64, 48);
  bitmap.Canvas().Ellipse(4, 4, 60, 44);
  bitmap.SaveToFile((folder / "other.bmp").string());
  // The inner block ends the recording canvas before the metafile is saved, so that the recording
  // is complete by then.
  graphics::TMetafile metafile;
  {
    graphics::TMetafileCanvas recording(metafile);
    recording.Rectangle(0, 0, 80, 60);
    recording.Ellipse(10, 10, 70, 50);
  }
  metafile.SaveToFile((folder / "drawing.wmf").string());
  std::ofstream(folder / "damaged.bmp", std::ios::binary) << "BM\x36\x00\x00\x00garbage";
  // These four bytes are the placeable key, so the file is recognised as a metafile but ends long
  // before its 22-byte header does.
  std::ofstream(folder / "damaged.wmf", std::ios::binary) << "\xD7\xCD\xC6\x9A"
                                                          << "short";
  std::ofstream(folder / "empty.bmp").close();
}

}  // namespace soak
