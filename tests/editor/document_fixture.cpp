/*
 * Gives each document test a scripted dialog host, a recording printer and an empty folder of its
 * own, plus helpers that read BMP files and compare pixels. SetUp builds on the base fixture's
 * window and then puts its own dialog host in place of the base one, so the base SetUp has to run
 * first. The printer takes over the recording device, while the fixture keeps a plain pointer for
 * reading its counts.
 */
#include "document_fixture.h"

#include <unistd.h>

#include <atomic>

#include <QImage>

#include "card_printer.h"
#include "forms/application.h"
#include "support/bmp.h"
#include "support/golden.h"

namespace pintora::testing {

namespace fs = std::filesystem;

std::optional<forms::PrinterPage> RecordingPrintDevice::BeginJob(const std::string&) {
  // Leaving before the increment keeps begun at 0 when no printer is present.
  if (!present) return std::nullopt;
  ++begun;
  return forms::PrinterPage{2480, 3508, 300};
}

void RecordingPrintDevice::DrawImage(const QImage& image, QPoint at) {
  drawn.emplace_back(image, at);
}

void DocumentTest::SetUp() {
  EditorTest::SetUp();
  auto recording = std::make_unique<RecordingPrintDevice>();
  // Taken before the move below, which leaves recording null.
  device = recording.get();
  printer = std::make_unique<forms::TPrinter>(std::move(recording));
  SetCardPrinter(printer.get());
  forms::Application->SetModalHost(&dialogs);
  dialogs.SetUnansweredResult(forms::IDOK);
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the tests within one; a
  // folder left under a reused id is cleared first.
  dir = fs::temp_directory_path() /
        ("pintora-document-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  fs::remove_all(dir);
  fs::create_directories(dir);
}

void DocumentTest::TearDown() {
  // Destroys the form while the printer still exists.
  EditorTest::TearDown();
  SetCardPrinter(nullptr);
  printer.reset();
  // With an error code, a failed removal does not throw out of TearDown.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

gdi::Surface DocumentTest::Golden(const std::string& name) {
  auto pixels = testsupport::ReadBmp(fs::path(DOCUMENT_GOLDEN_DIR) / (name + ".bmp"));
  if (!pixels) {
    ADD_FAILURE() << "golden " << name << " missing";
    return gdi::Surface(1, 1);
  }
  return *pixels;
}

void DocumentTest::SetCard(const gdi::Surface& pixels) {
  gdi::Surface own(pixels.width(), pixels.height());
  for (int y = 0; y < pixels.height(); ++y) {
    // Clears the top byte, so 0xFF302010 is stored as 0x00302010.
    for (int x = 0; x < pixels.width(); ++x) own.Set(x, y, pixels.At(x, y) & 0xFFFFFF);
  }
  form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(std::move(own)));
}

std::vector<std::string> DocumentTest::ErrorBoxes() const {
  std::vector<std::string> texts;
  for (const forms::ModalQuestion& question : dialogs.Asked()) {
    if (question.kind == forms::ModalQuestion::Kind::MessageBox) texts.push_back(question.text);
  }
  return texts;
}

gdi::Surface ReadBackBmp(const fs::path& file) {
  auto pixels = testsupport::ReadBmp(file);
  if (!pixels) {
    ADD_FAILURE() << file << " is no readable BMP file";
    return gdi::Surface(0, 0);
  }
  return *pixels;
}

::testing::AssertionResult SamePixels(const gdi::Surface& expected, const gdi::Surface& actual) {
  const testsupport::ImageDifference diff = testsupport::CompareRgb(expected, actual);
  if (diff.differing_pixels == 0 && !diff.size_mismatch) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << diff.description;
}

}  // namespace pintora::testing
