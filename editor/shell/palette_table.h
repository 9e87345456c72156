// The palette's thirty rows in the scroll box ScrollBox2, top to bottom, and the order in which
// start-up fills the thumbnails. Pictures and buttons are named by their numbers: source 5 is
// Image5, button 3 is BitBtn3.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace pintora {

struct PaletteRow {
  std::int16_t top;       // of the source picture and its thumbnail, at left 8, 33 x 33
  std::int8_t source;     // ImageN holding the palette picture
  std::int8_t thumbnail;  // ImageN laid over the source, 0 for none
  std::int8_t button;     // BitBtnN beside the row
  std::int16_t button_left;
  std::int16_t button_top;
  std::int16_t button_height;  // all buttons are 49 wide
  std::string_view caption;
};

inline constexpr int kPaletteLeft = 8;
inline constexpr int kPaletteCell = 33;
inline constexpr int kPaletteButtonWidth = 49;

// One row a line, as the palette shows them.
// clang-format off
inline constexpr std::array<PaletteRow, 30> kPaletteRows = {{
    {8, 1, 31, 2, 44, 16, 17, "Edit1"},
    {40, 5, 0, 3, 44, 48, 17, "Texture 1"},
    {72, 3, 0, 4, 44, 80, 17, "Texture 2"},
    {104, 2, 0, 5, 44, 112, 17, "Texture 3"},
    {136, 6, 32, 6, 44, 144, 17, "Texture 4"},
    {168, 7, 33, 7, 43, 176, 17, "Texture 5"},
    {200, 8, 34, 8, 43, 210, 15, "Texture 6"},
    {232, 9, 52, 9, 43, 240, 17, "Texture 7"},
    {264, 10, 35, 10, 43, 274, 17, "Texture 8"},
    {296, 11, 36, 11, 43, 306, 17, "Texture 9"},
    {328, 12, 37, 12, 43, 338, 17, "Brush 1"},
    {360, 13, 38, 13, 43, 370, 17, "Brush 2"},
    {392, 14, 39, 14, 43, 402, 17, "Brush 3"},
    {424, 15, 40, 15, 43, 434, 17, "Brush 4"},
    {456, 16, 41, 16, 43, 466, 17, "Brush 5"},
    {488, 17, 42, 17, 43, 498, 17, "Brush 6"},
    {520, 18, 43, 18, 43, 530, 17, "Brush 7"},
    {552, 19, 44, 19, 43, 562, 17, "Brush 8"},
    {584, 20, 45, 20, 43, 594, 17, "Brush 9"},
    {616, 21, 46, 21, 43, 626, 17, "Brush 10"},
    {648, 22, 47, 22, 43, 658, 17, "Brush 11"},
    {680, 23, 48, 23, 43, 690, 17, "Brush 12"},
    {712, 24, 49, 24, 43, 722, 17, "Brush 13"},
    {744, 25, 50, 25, 43, 754, 17, "Brush 14"},
    {776, 26, 51, 26, 43, 786, 17, "Brush 15"},
    {808, 27, 0, 27, 43, 818, 17, "Brush 16"},
    {840, 28, 0, 28, 43, 848, 17, "Brush 17"},
    {872, 4, 0, 29, 43, 880, 17, "Large1"},
    {904, 29, 0, 30, 43, 912, 17, "Large2"},
    {936, 30, 0, 31, 43, 944, 17, "Large3"},
}};
// clang-format on

// Start-up copies each source into its thumbnail in this order (thumbnail, source).
struct ThumbnailFill {
  std::int8_t thumbnail;
  std::int8_t source;
};
inline constexpr std::array<ThumbnailFill, 22> kThumbnailFillOrder = {{
    {51, 26}, {50, 25}, {49, 24}, {48, 23}, {47, 22}, {46, 21}, {45, 20}, {44, 19},
    {43, 18}, {42, 17}, {41, 16}, {40, 15}, {39, 14}, {38, 13}, {37, 12}, {36, 11},
    {35, 10}, {52, 9},  {32, 6},  {34, 8},  {33, 7},  {31, 1},
}};

}  // namespace pintora
