// The system clipboard as the programs use it: pictures in, bitmaps out, shared with every other
// program on the desktop.
//
// A bitmap goes to the system clipboard in the formats other programs paste (PNG, BMP and Qt's
// own image type), encoded only when someone asks for them; a metafile goes there as WMF bytes
// and never as a bitmap; an icon is refused. Reading takes a bitmap back from our own data
// without any conversion, or decodes the image another program put there.
//
// Everything runs on the user-interface thread. Our own data is read at once; another program's
// within a wait of at most a second in all, during which the window repaints and the timers
// tick but no input is taken (clipboard_other.h). An owner that gives no answer in time has no
// picture there.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "forms/deferred_pixels.h"
#include "gdi/surface.h"

class QClipboard;

namespace graphics {
class TBitmap;
class TGraphic;
class TPicture;
}  // namespace graphics

namespace forms {

// The standard clipboard formats the programs ask about, by their window-system numbers.
inline constexpr int CF_TEXT = 1;
inline constexpr int CF_BITMAP = 2;
inline constexpr int CF_METAFILEPICT = 3;
inline constexpr int CF_DIB = 8;
inline constexpr int CF_PALETTE = 9;
inline constexpr int CF_ENHMETAFILE = 14;

// The MIME types under which a metafile is offered: the common one and our own.
inline constexpr const char* kWmfMimeType = "image/x-wmf";
inline constexpr const char* kOwnWmfMimeType = "application/x-pintora-wmf";

class TClipboard {
 public:
  // The clipboard of whichever Qt application is running at each use.
  TClipboard();
  // A given system clipboard (tests may pass their own application's).
  explicit TClipboard(QClipboard* system);

  // Replaces everything the clipboard holds. A bitmap is offered as an image, a metafile in the
  // metafile formats; an icon raises EClipboardException "Zwischenablage unterstützt keine
  // Symbole" and leaves the clipboard as it was. An empty picture empties the clipboard.
  void Assign(const graphics::TPicture& picture);
  void Assign(const graphics::TGraphic& graphic);

  // True when the clipboard offers the format: CF_BITMAP (and CF_DIB) for any raster image,
  // ours or another program's; CF_METAFILEPICT and CF_ENHMETAFILE for a metafile; CF_TEXT for
  // text. CF_PALETTE is never offered: the bitmaps here are true-colour. Another program's
  // types are asked for within the bounded wait; an owner that gives no answer offers nothing.
  [[nodiscard]] bool HasFormat(int format) const;

  // The clipboard's bitmap into the given bitmap, which gets a new canvas. Throws
  // EClipboardException when the clipboard holds no bitmap or one that cannot be decoded.
  void AssignTo(graphics::TBitmap& bitmap) const;

  // The clipboard's bitmap, or nothing when it offers none, it cannot be decoded or its owner
  // gives no answer in time. Throws EClipboardTooLarge for a picture of more pixels than a
  // bitmap may hold.
  [[nodiscard]] std::optional<gdi::Surface> ReadBitmap() const;
  // The same, but a picture too large is nothing too.
  [[nodiscard]] std::optional<gdi::Surface> GetBitmap() const;
  // The WMF bytes of a metafile on the clipboard, or nothing.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> GetMetafile() const;

  // Puts a bitmap there; the pixels are shared with the caller until either side draws.
  void SetBitmap(const gdi::Surface& pixels);
  // Puts a bitmap there whose pixels are made on the first read, ours or another program's:
  // until then it costs only what the routine keeps alive, and it goes unmade when replaced.
  void SetBitmapBuiltOnRead(DeferredPixels deferred);
  // Puts a metafile there as WMF bytes.
  void SetMetafile(std::vector<std::uint8_t> wmf_bytes);
  void Clear();

  // Whether the clipboard holds this program's own content: what its last Assign, SetBitmap or
  // SetMetafile put there, until another program replaced it. Code that writes the clipboard on
  // its own, without the user asking, writes only while this holds, so that what the user
  // copied in another program is never lost.
  [[nodiscard]] bool HoldsOwnContent() const;
  // Whether this program's own bitmap there has exactly these pixels (by content stamp, no
  // pixel is read).
  [[nodiscard]] bool HoldsOwnBitmapOf(const gdi::Surface& pixels) const;

 private:
  [[nodiscard]] QClipboard* system() const;

  QClipboard* system_ = nullptr;
};

// The program's clipboard object. Valid while the Qt application exists.
[[nodiscard]] TClipboard& Clipboard();

}  // namespace forms
