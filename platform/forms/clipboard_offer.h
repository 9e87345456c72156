// A bitmap on the clipboard in the encodings other programs ask for.
//
// Each encoding is made once, when it is first asked for, and kept while the bitmap stays on the
// clipboard. A large bitmap is encoded on a worker thread from the pixels it shares copy-on-write
// with the card; until the bytes are ready the event loop keeps running, so the window goes on
// repainting and taking input while another program waits. While such a wait runs, the
// clipboard must keep its data: the toolkit still uses it once the bytes are handed over, so a
// change of the clipboard made then is held back until the answer is sent (see
// DeferWhileServing).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "gdi/surface.h"

namespace forms {

// How the offer encodes: on the caller's thread, or on a worker for pictures of at least
// kWorkerPixels pixels. Tests choose.
enum class OfferThreading { kBySize, kAlwaysWorker, kNeverWorker };

// Pictures at least this large are encoded on a worker thread: below it an encoding takes a few
// milliseconds, less than handing it to a thread and back.
inline constexpr std::int64_t kWorkerPixels = std::int64_t{1} << 20;

class ClipboardOffer {
 public:
  explicit ClipboardOffer(gdi::Surface pixels, OfferThreading threading = OfferThreading::kBySize);
  ~ClipboardOffer();
  ClipboardOffer(const ClipboardOffer&) = delete;
  ClipboardOffer& operator=(const ClipboardOffer&) = delete;

  [[nodiscard]] const gdi::Surface& pixels() const { return pixels_; }

  // The picture as a file of the given image type: "image/bmp" and "image/png" by our own
  // writers (PNG at a fast level), any other type the toolkit can write by the toolkit. Empty
  // for a type that none writes.
  [[nodiscard]] QByteArray File(const QString& mime_type);
  // The picture as an opaque image.
  [[nodiscard]] QImage Image();

  struct Encoding;

 private:
  [[nodiscard]] std::shared_ptr<Encoding> Start(const QString& key);

  gdi::Surface pixels_;
  OfferThreading threading_;
  std::map<QString, std::shared_ptr<Encoding>> encodings_;
};

// Runs on the worker thread before each encoding there; tests hold the worker with it to see
// what the waiting thread does meanwhile. Null for none.
void SetWorkerGateForTest(std::function<void()> gate);

// True while a wait for an encoding runs the event loop on this thread.
[[nodiscard]] bool OfferBeingServed();
// Runs the change now, or, while a wait runs, once the last one has ended and the toolkit has
// sent its answer (from the event loop).
void DeferWhileServing(std::function<void()> change);

}  // namespace forms
