// A fresh main window for each test, with the clock fixed and every modal question answered by
// a scripted host. Nothing ticks unless the test ticks it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "form1.h"
#include "forms/modal_scripted.h"
#include "graphics/canvas.h"

namespace pintora::testing {

// 0x00BBGGRR from red, green and blue.
constexpr graphics::TColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return r | (g << 8) | (b << 16);
}

class EditorTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kClockSeconds = 1000000000;

  void SetUp() override;
  void TearDown() override;

  // Replaces the card with a white bitmap of this size.
  void BlankCard(int width, int height);
  // Replaces the card with a small recorded picture, which has no canvas.
  void MetafileCard();
  [[nodiscard]] const gdi::Surface& CardPixels();

  forms::ScriptedModalHost host;
  std::unique_ptr<TForm1> form;
};

}  // namespace pintora::testing
