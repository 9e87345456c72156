/*
 * Holds one graphic and picks the way to read a file by its extension. Two tables map lowercase
 * extensions to readers, one from bytes and one from file names, and LoadFromFile prefers the
 * latter. Loading and assigning end in Replace, which stores the graphic, hooks a bitmap's change
 * handler to this picture and raises OnChange. That hook holds the picture's address, so it must
 * be set again whenever a graphic changes holder.
 */
#include "picture.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "errors.h"
#include "file_io.h"

namespace graphics {
namespace {

// The unsigned char parameter matters: tolower is undefined for negative values, which a plain
// char above 127 can have.
std::string Lowercase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Built on first use, so a static initialiser elsewhere can register a format at any point during
// start-up.
std::map<std::string, GraphicReader>& Readers() {
  static std::map<std::string, GraphicReader> readers = {
      {"bmp",
       [](std::span<const std::uint8_t> bytes) -> std::unique_ptr<TGraphic> {
         auto bitmap = std::make_unique<TBitmap>();
         bitmap->LoadFromStream(bytes);
         return bitmap;
       }},
  };
  return readers;
}

// The kinds that read their files themselves, in pieces, in place of the reader from bytes
// registered for their extension. Registering a reader for the extension drops the entry.
using GraphicFileReader = std::function<std::unique_ptr<TGraphic>(const std::string&)>;
std::map<std::string, GraphicFileReader>& FileReaders() {
  static std::map<std::string, GraphicFileReader> readers = {
      {"bmp",
       [](const std::string& file_name) -> std::unique_ptr<TGraphic> {
         auto bitmap = std::make_unique<TBitmap>();
         bitmap->LoadFromFile(file_name);
         return bitmap;
       }},
  };
  return readers;
}

// The part after the last dot of the file name's last component, or "" when it has none.
std::string_view Extension(std::string_view file_name) {
  // The result points into file_name and keeps its case: "a.b/photo.x.BMP" gives "BMP", and
  // "a.b/photo" gives "".
  const std::size_t slash = file_name.find_last_of('/');
  const std::string_view base =
      slash == std::string_view::npos ? file_name : file_name.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  return dot == std::string_view::npos ? std::string_view{} : base.substr(dot + 1);
}

}  // namespace

bool RegisterFileFormat(std::string_view extension, GraphicReader reader) {
  // LoadFromFile looks among the file readers first, so an entry left here would hide the new
  // reader.
  FileReaders().erase(Lowercase(extension));
  Readers()[Lowercase(extension)] = std::move(reader);
  return true;
}

TPicture::TPicture(TPicture&& other) noexcept : graphic_(std::move(other.graphic_)) {
  // The bitmap's handler still points at the other picture until it is hooked again.
  Adopt();
}

TPicture& TPicture::operator=(TPicture&& other) {
  if (this != &other) Replace(std::move(other.graphic_));
  return *this;
}

// The old graphic is destroyed before OnChange runs, so pointers and references to it are already
// invalid in the handler.
void TPicture::Replace(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  Adopt();
  Changed();
}

void TPicture::Adopt() {
  // An empty picture gives a null cast and is skipped. A handler the bitmap already had is
  // overwritten.
  if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) {
    bitmap->OnChange = [this] { Changed(); };
  }
}

void TPicture::Changed() const {
  if (OnChange) OnChange();
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
  Replace(std::move(graphic));
}

void TPicture::AssignGraphic(const TGraphic* graphic) {
  // The clone is made before the old graphic is released, so the argument may be this picture's
  // own graphic.
  Replace(graphic ? graphic->Clone() : nullptr);
}

TBitmap& TPicture::Bitmap() {
  if (!graphic_ || graphic_->Kind() != GraphicKind::kBitmap) Replace(std::make_unique<TBitmap>());
  return static_cast<TBitmap&>(*graphic_);
}

// Assigning a picture to itself replaces its graphic by an equal copy too, which gives a bitmap
// a fresh canvas with the default settings.
void TPicture::Assign(const TPicture& other) {
  AssignGraphic(other.graphic_.get());
}

void TPicture::LoadFromFile(const std::string& file_name) {
  const std::string_view extension = Extension(file_name);
  const auto found = Readers().find(Lowercase(extension));
  // An unknown extension fails before the file is opened. The picture itself is touched only by
  // the final Replace, so an earlier exception leaves it as it was.
  if (found == Readers().end()) throw EInvalidGraphic::UnknownExtension(extension);
  std::unique_ptr<TGraphic> graphic;
  const auto in_pieces = FileReaders().find(Lowercase(extension));
  if (in_pieces != FileReaders().end()) {
    graphic = in_pieces->second(file_name);
  } else {
    const std::vector<std::uint8_t> bytes = ReadWholeFile(file_name);
    graphic = found->second(bytes);
  }
  if (!graphic) throw EInvalidGraphic();
  Replace(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& file_name) const {
  if (graphic_) graphic_->SaveToFile(file_name);
}

TCanvas& TPicture::ImageCanvas(std::int32_t width_if_empty, std::int32_t height_if_empty) {
  // The given size counts only here; an existing bitmap keeps its own.
  if (!graphic_) Replace(std::make_unique<TBitmap>(width_if_empty, height_if_empty));
  if (graphic_->Kind() != GraphicKind::kBitmap) throw EInvalidOperation();
  return static_cast<TBitmap&>(*graphic_).Canvas();
}

}  // namespace graphics
