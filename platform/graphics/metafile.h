// TMetafile: a vector picture, read from a Windows metafile file or recorded by a
// TMetafileCanvas, drawn by playing it back into a rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "canvas_target.h"
#include "gdi/text.h"
#include "graphic.h"
#include "metafile_records.h"

namespace graphics {

class TMetafile final : public TGraphic {
 public:
  TMetafile() = default;
  TMetafile(const TMetafile& other) = default;
  TMetafile& operator=(const TMetafile& other) = default;

  [[nodiscard]] GraphicKind Kind() const override { return GraphicKind::kMetafile; }
  // The picture's size in pixels: the placeable box at 96 pixels per inch, the window extent
  // of a plain file, or the frame of a recording.
  [[nodiscard]] std::int32_t Width() const override { return width_; }
  [[nodiscard]] std::int32_t Height() const override { return height_; }
  // The frame the next recording gets (0: the reference screen's size) and the size the
  // picture is drawn at.
  void SetWidth(std::int32_t width) { width_ = std::max(width, 0); }
  void SetHeight(std::int32_t height) { height_ = std::max(height, 0); }

  // Plays the picture scaled into rect: onto the canvas's device context, or, on a metafile
  // canvas, as a record of that recording.
  void Draw(TCanvas& canvas, const gdi::Rect& rect) const override;

  [[nodiscard]] std::unique_ptr<TGraphic> Clone() const override;
  // From another metafile; other kinds raise EConvertError.
  void Assign(const TGraphic& source) override;
  // A Windows metafile, placeable or plain. A file whose records break off before their end
  // is refused with EInvalidGraphic and the picture stays as it was.
  void LoadFromStream(std::span<const std::uint8_t> bytes) override;
  // A file read is written back byte for byte; a recording is written as a placeable Windows
  // metafile at 96 units per inch.
  void SaveToStream(std::vector<std::uint8_t>& out) const override;

  // The Windows metafile bytes of the picture as a file holds them (a recording with the
  // placeable header).
  [[nodiscard]] std::vector<std::uint8_t> WmfBytes() const;
  // The metafile itself without a placeable header, as the clipboard's metafile format carries
  // it next to the picture's size.
  [[nodiscard]] std::vector<std::uint8_t> MetafileBits() const;

  [[nodiscard]] const std::shared_ptr<const MetafileContent>& Content() const { return content_; }
  // What a finished recording leaves behind: its records replace the picture.
  void SetContent(std::shared_ptr<const MetafileContent> content);

 private:
  std::shared_ptr<const MetafileContent> content_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Plays a metafile's content scaled into dest on a canvas target (used by TMetafile::Draw and
// by nested playback).
void PlayContent(const MetafileContent& content, CanvasTarget& target, const gdi::Rect& dest);

// The renderer that metafile text is drawn with; the stand-in (background boxes only) until
// the forms layer sets its own. The renderer must outlive its use; null restores the stand-in.
void SetMetafileTextRenderer(gdi::TextRenderer* renderer);
[[nodiscard]] gdi::TextRenderer& MetafileTextRenderer();

// Registers the "wmf" reader with TPicture. Called by the metafile code's own static
// initialiser; a program that links the library statically calls it too, so that the
// initialiser's object file is linked in.
bool RegisterMetafileFormats();

// The reference screen a recording is made on: its size in pixels.
inline constexpr std::int32_t kReferenceScreenWidth = 1024;
inline constexpr std::int32_t kReferenceScreenHeight = 768;

}  // namespace graphics
