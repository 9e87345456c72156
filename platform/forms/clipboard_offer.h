// A bitmap on the clipboard in the encodings other programs ask for.
//
// Each encoding is made when it is first asked for; a small one is kept while the bitmap stays
// on the clipboard, for the programs that ask again and again, a large one only until the
// request is answered, so that a large card's files do not stay in memory beside it. A large bitmap
// is encoded on a worker thread from the pixels it shares copy-on-write with the card; until the
// bytes are ready the event loop keeps running, so the window goes on repainting and taking input
// while another program waits. While such a wait runs, the clipboard must keep its data: the
// toolkit still uses it once the bytes are handed over, so a change of the clipboard made then is
// held back until the answer is sent (see DeferWhileServing).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "forms/deferred_pixels.h"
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
  explicit ClipboardOffer(DeferredPixels deferred,
                          OfferThreading threading = OfferThreading::kBySize);
  ~ClipboardOffer();
  ClipboardOffer(const ClipboardOffer&) = delete;
  ClipboardOffer& operator=(const ClipboardOffer&) = delete;

  // The pixels, made first if they are deferred: empty when making them failed.
  [[nodiscard]] const gdi::Surface& pixels();
  // The size, without making deferred pixels.
  [[nodiscard]] std::int32_t width() const { return width_; }
  [[nodiscard]] std::int32_t height() const { return height_; }
  [[nodiscard]] bool empty() const { return width_ == 0 || height_ == 0; }
  // The pixels if they exist already, else null: deferred ones not asked for yet.
  [[nodiscard]] const gdi::Surface* BuiltPixels() const { return build_ ? nullptr : &pixels_; }

  // The picture as a file of the given image type: "image/bmp" and "image/png" by our own
  // writers (PNG at a fast level), any other type the toolkit can write by the toolkit. Empty
  // for a type that none writes.
  [[nodiscard]] QByteArray File(const QString& mime_type);
  // The picture as an opaque image.
  [[nodiscard]] QImage Image();

  struct Encoding;

 private:
  using Encodings = std::map<QString, std::shared_ptr<Encoding>>;
  // Encodings of this size and above are not kept once they are handed over.
  static constexpr qsizetype kKeptBytes = qsizetype{8} << 20;

  [[nodiscard]] std::shared_ptr<Encoding> Start(const QString& key);
  static void Forget(const std::shared_ptr<Encodings>& encodings, const QString& key,
                     const std::shared_ptr<Encoding>& encoding);

  gdi::Surface pixels_;
  // Set while the pixels are deferred; it goes once they are made, and with it whatever it
  // kept alive to make them from.
  std::function<gdi::Surface()> build_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  OfferThreading threading_;
  // Shared with every running request, which may outlive the offer.
  std::shared_ptr<Encodings> encodings_ = std::make_shared<Encodings>();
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
