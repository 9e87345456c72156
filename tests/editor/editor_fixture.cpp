/*
 * Builds a new main window for each test and swaps the card's picture on request. The clock and
 * the modal host are set before the form is created and removed after it is destroyed, so the form
 * never outlives either.
 */
#include "editor_fixture.h"

#include "forms/application.h"
#include "graphics/bitmap.h"
#include "graphics/metafile.h"
#include "graphics/metafile_canvas.h"

namespace pintora::testing {

void EditorTest::SetUp() {
  SetSecondsClock([] { return kClockSeconds; });
  forms::Application->SetModalHost(&host);
  host.SetUnansweredResult(forms::IDOK);
  form = std::make_unique<TForm1>(nullptr);
  form->DoCreate();
}

void EditorTest::TearDown() {
  form.reset();
  forms::Application->SetModalHost(nullptr);
  SetSecondsClock({});
}

void EditorTest::BlankCard(int width, int height) {
  form->Image.Picture().SetGraphic(std::make_unique<graphics::TBitmap>(width, height));
}

void EditorTest::MetafileCard() {
  auto metafile = std::make_unique<graphics::TMetafile>();
  {
    // The inner block ends the canvas, which draws into the metafile, before ownership moves to
    // the picture.
    graphics::TMetafileCanvas recording(*metafile);
    recording.Rectangle(0, 0, 20, 20);
  }
  form->Image.Picture().SetGraphic(std::move(metafile));
}

const gdi::Surface& EditorTest::CardPixels() {
  return form->Image.Picture().Bitmap().Surface();
}

}  // namespace pintora::testing
