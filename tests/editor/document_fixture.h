// The card document's tests: the editor window with file and colour dialogs answered from a
// script, a folder of its own for the files a test writes, the oracle's goldens, and a count of
// the error boxes shown.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "forms/dialogs_file_scripted.h"
#include "forms/printer.h"
#include "gdi/surface.h"
#include "graphics/bitmap.h"

namespace pintora::testing {

// A printer that records what reaches it, with an A4 page at 300 dots per inch.
class RecordingPrintDevice : public forms::PrintDevice {
 public:
  std::optional<forms::PrinterPage> BeginJob(const std::string&) override;
  void DrawImage(const QImage& image, QPoint at) override;
  void EndJob() override { ++ended; }
  void AbortJob() override { ++aborted; }

  bool present = true;
  int begun = 0;
  int ended = 0;
  int aborted = 0;
  std::vector<std::pair<QImage, QPoint>> drawn;
};

class DocumentTest : public EditorTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A picture rendered by the oracle (or a fixture made with it), from the golden folder.
  [[nodiscard]] static gdi::Surface Golden(const std::string& name);
  // Makes the card an independent bitmap holding these pixels.
  void SetCard(const gdi::Surface& pixels);
  // Runs a menu command as the user chooses it: a failure ends in the standard error box.
  static void Choose(forms::TMenuItem& item) { item.Click(); }

  // The texts of the error boxes shown since the test began.
  [[nodiscard]] std::vector<std::string> ErrorBoxes() const;
  [[nodiscard]] std::filesystem::path File(const std::string& name) const { return dir / name; }

  forms::ScriptedDialogHost dialogs;
  std::filesystem::path dir;
  // Print goes here during the test.
  RecordingPrintDevice* device = nullptr;
  std::unique_ptr<forms::TPrinter> printer;
};

// The pixels of a file read by the tests' own BMP reader; fails the test when it is not one.
[[nodiscard]] gdi::Surface ReadBackBmp(const std::filesystem::path& file);
// Whether two surfaces have the same size and red, green and blue everywhere.
[[nodiscard]] ::testing::AssertionResult SamePixels(const gdi::Surface& expected,
                                                    const gdi::Surface& actual);

}  // namespace pintora::testing
