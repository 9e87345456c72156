// Shared helpers of the asset tests: decoding an embedded asset and naming colours.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "assets/assets.h"
#include "picture_reader.h"

namespace assets_test {

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kRed = 0xFF0000;
inline constexpr Colour kYellow = 0xFFFF00;
inline constexpr Colour kCyan = 0x00FFFF;
inline constexpr Colour kFuchsia = 0xFF00FF;

// Decodes an embedded BMP, failing the test when it is missing or malformed.
inline Picture LoadBmp(std::string_view name) {
  const auto bytes = assets::AssetBytes(name);
  EXPECT_FALSE(bytes.empty()) << name << " is not embedded";
  auto picture = ReadBmp(bytes);
  EXPECT_TRUE(picture.has_value()) << name << " is not a well-formed uncompressed BMP";
  return picture.value_or(Picture{});
}

inline Picture LoadIco(std::string_view name) {
  const auto bytes = assets::AssetBytes(name);
  EXPECT_FALSE(bytes.empty()) << name << " is not embedded";
  auto picture = ReadIco(bytes);
  EXPECT_TRUE(picture.has_value()) << name << " is not a well-formed 16-colour icon";
  return picture.value_or(Picture{});
}

}  // namespace assets_test
