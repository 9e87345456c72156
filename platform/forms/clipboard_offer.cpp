#include "forms/clipboard_offer.h"

#include <QAbstractEventDispatcher>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QImageWriter>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <future>
#include <new>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include "forms/clipboard_mime.h"
#include "gdi/pixel_memory.h"
#include "graphics/bmp_writer.h"
#include "graphics/png_writer.h"

namespace forms {

// What an encoding yields: the bytes of a file, or the image itself.
struct ClipboardOffer::Encoding {
  std::shared_future<std::pair<QByteArray, QImage>> result;
  // The waits whose event loops end when the result is ready; touched on the offer's thread
  // only.
  std::vector<QEventLoop*> waits;

  [[nodiscard]] bool Ready() const {
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }
};

namespace {

// The image key: not a file type.
const QString kImageKey = QStringLiteral("application/x-qt-image");

int& ServingDepth() {
  static int depth = 0;
  return depth;
}

std::function<void()>& WorkerGate() {
  static std::function<void()> gate;
  return gate;
}

std::vector<std::function<void()>>& Deferred() {
  static std::vector<std::function<void()>> changes;
  return changes;
}

[[nodiscard]] int PngThreads() {
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

// The toolkit takes the bytes only as its own array, so a file encoded elsewhere (the PNG) is
// copied once. The copy of a large file is split over threads: most of its time goes to the
// kernel's first touch of the new pages, which runs in parallel.
[[nodiscard]] QByteArray ToBytes(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kSplitAbove = std::size_t{16} << 20;
  constexpr std::size_t kParts = 4;
  QByteArray out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  if (bytes.size() < kSplitAbove) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    return out;
  }
  char* to = out.data();
  const std::size_t part = (bytes.size() + kParts - 1) / kParts;
  const auto copy_part = [&](std::size_t at) {
    std::memcpy(to + at, bytes.data() + at, std::min(part, bytes.size() - at));
  };
  std::vector<std::thread> copies;
  std::size_t at = part;
  try {
    for (; at < bytes.size(); at += part) copies.emplace_back(copy_part, at);
  } catch (const std::system_error&) {
    // No thread to be had: the parts left over are copied here.
  }
  copy_part(0);
  for (; at < bytes.size(); at += part) copy_part(at);
  for (std::thread& copy : copies) copy.join();
  return out;
}

// A BMP file is written straight into the toolkit's array, which is never zero-filled first:
// the encoder writes every byte of it.
[[nodiscard]] QByteArray EncodeBmpBytes(const gdi::Surface& pixels) {
  const graphics::BmpLayout layout;
  const std::size_t size = graphics::EncodedBmpSize(pixels, layout);
  QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
  // The first touch of a large file's fresh pages costs far less on huge pages.
  gdi::AdviseHugePages(out.data(), size);
  graphics::EncodeBmpInto(pixels, layout,
                          std::span(reinterpret_cast<std::uint8_t*>(out.data()), size));
  return out;
}

// The toolkit's writer for a MIME type, by the name it gives its format.
[[nodiscard]] QByteArray ToolkitFormatFor(const QString& mime_type) {
  if (!mime_type.startsWith(QLatin1String("image/"))) return {};
  const QByteArray wanted = mime_type.toLatin1();
  const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
  if (!types.contains(wanted)) return {};
  const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(wanted);
  return formats.isEmpty() ? QByteArray() : formats.first();
}

// Runs on whichever thread the offer chose; reads the pixels only.
[[nodiscard]] std::pair<QByteArray, QImage> EncodeOrThrow(const gdi::Surface& pixels,
                                                          const QString& key,
                                                          const QByteArray& toolkit_format) {
  if (key == kImageKey) return {QByteArray(), OpaqueImageFromSurface(pixels)};
  if (key == QLatin1String("image/bmp")) return {EncodeBmpBytes(pixels), QImage()};
  if (key == QLatin1String("image/png")) {
    return {ToBytes(graphics::EncodePng(pixels, {1, PngThreads()})), QImage()};
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, toolkit_format);
  if (!writer.write(OpaqueImageFromSurface(pixels))) bytes.clear();
  return {bytes, QImage()};
}

// A file that cannot be made (no memory left for it) is no answer; the toolkit then tells the
// other program that the type is not there. Nothing may be thrown into the toolkit's code.
[[nodiscard]] std::pair<QByteArray, QImage> Encode(const gdi::Surface& pixels, const QString& key,
                                                   const QByteArray& toolkit_format) {
  try {
    return EncodeOrThrow(pixels, key, toolkit_format);
  } catch (...) {
    return {};
  }
}

[[nodiscard]] bool CanRunEventLoop() {
  QCoreApplication* application = QCoreApplication::instance();
  return application != nullptr && !QCoreApplication::closingDown() &&
         QThread::currentThread() == application->thread() &&
         QAbstractEventDispatcher::instance() != nullptr;
}

// Runs the changes held back, unless another wait began in the meantime (whose end runs them).
void RunDeferred() {
  if (ServingDepth() > 0) return;
  std::vector<std::function<void()>> changes;
  changes.swap(Deferred());
  for (const auto& change : changes) change();
}

void Wait(const std::shared_ptr<ClipboardOffer::Encoding>& encoding) {
  if (encoding->Ready() || !CanRunEventLoop()) return;
  QEventLoop loop;
  encoding->waits.push_back(&loop);
  ++ServingDepth();
  // The worker's note that the result is ready ends this loop; one posted before this wait
  // began found the result ready already.
  if (!encoding->Ready()) loop.exec();
  --ServingDepth();
  std::erase(encoding->waits, &loop);
  // The toolkit still holds the clipboard's data while it sends this answer (and, for a request
  // of several types, goes on to the next): the changes held back run only once it is done.
  if (ServingDepth() == 0 && !Deferred().empty()) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &RunDeferred, Qt::QueuedConnection);
  }
}

}  // namespace

ClipboardOffer::ClipboardOffer(gdi::Surface pixels, OfferThreading threading)
    : pixels_(std::move(pixels)),
      width_(pixels_.width()),
      height_(pixels_.height()),
      threading_(threading) {}

ClipboardOffer::ClipboardOffer(DeferredPixels deferred, OfferThreading threading)
    : build_(std::move(deferred.build)),
      width_(deferred.width),
      height_(deferred.height),
      threading_(threading) {
  if (!build_ || empty()) build_ = nullptr;
}

const gdi::Surface& ClipboardOffer::pixels() {
  if (build_) {
    try {
      gdi::Surface built = build_();
      if (built.width() == width_ && built.height() == height_) {
        pixels_ = std::move(built);
        build_ = nullptr;
      }
    } catch (const std::bad_alloc&) {
      // No memory for them now: this read finds no picture, a later one tries again.
    }
  }
  return pixels_;
}

// Every encoding started was waited for to its end, so no worker outlives the offer; a
// future made by std::async would wait for it here otherwise.
ClipboardOffer::~ClipboardOffer() = default;

std::shared_ptr<ClipboardOffer::Encoding> ClipboardOffer::Start(const QString& key) {
  if (auto found = encodings_->find(key); found != encodings_->end()) return found->second;
  QByteArray toolkit_format;
  if (key != kImageKey && key != QLatin1String("image/bmp") && key != QLatin1String("image/png")) {
    toolkit_format = ToolkitFormatFor(key);
    if (toolkit_format.isEmpty()) return nullptr;
  }
  // Deferred pixels are made here, on this thread, before any worker shares them.
  if (pixels().empty()) return nullptr;
  auto encoding = std::make_shared<Encoding>();
  const std::int64_t count = std::int64_t{pixels_.width()} * pixels_.height();
  const bool on_worker = threading_ == OfferThreading::kAlwaysWorker ||
                         (threading_ == OfferThreading::kBySize && count >= kWorkerPixels);
  const auto encode_here = [&] {
    std::promise<std::pair<QByteArray, QImage>> done;
    done.set_value(Encode(pixels_, key, toolkit_format));
    encoding->result = done.get_future().share();
  };
  if (!on_worker || !CanRunEventLoop()) {
    encode_here();
  } else {
    // The worker holds its own share of the pixels: the card drawn on meanwhile gets pixels of
    // its own, as after any copy.
    std::weak_ptr<Encoding> note_to = encoding;
    try {
      encoding->result = std::async(std::launch::async, [pixels = pixels_, key, toolkit_format,
                                                         note_to, gate = WorkerGate()] {
                           if (gate) gate();
                           auto result = Encode(pixels, key, toolkit_format);
                           QMetaObject::invokeMethod(
                               QCoreApplication::instance(),
                               [note_to] {
                                 if (auto ready = note_to.lock()) {
                                   for (QEventLoop* loop : ready->waits) loop->quit();
                                 }
                               },
                               Qt::QueuedConnection);
                           return result;
                         }).share();
    } catch (const std::system_error&) {
      // No thread to be had: the window waits, but the other program gets its answer.
      encode_here();
    }
  }
  encodings_->emplace(key, encoding);
  return encoding;
}

// Runs after a wait, when the offer itself may be gone: it touches only what the caller holds.
void ClipboardOffer::Forget(const std::shared_ptr<Encodings>& encodings, const QString& key,
                            const std::shared_ptr<Encoding>& encoding) {
  const auto& [bytes, image] = encoding->result.get();
  if (bytes.size() + image.sizeInBytes() < kKeptBytes) return;
  if (auto found = encodings->find(key); found != encodings->end() && found->second == encoding) {
    encodings->erase(found);
  }
}

QByteArray ClipboardOffer::File(const QString& mime_type) {
  const std::shared_ptr<Encoding> encoding = Start(mime_type);
  if (!encoding) return {};
  const std::shared_ptr<Encodings> encodings = encodings_;
  Wait(encoding);
  QByteArray bytes = encoding->result.get().first;
  Forget(encodings, mime_type, encoding);
  return bytes;
}

QImage ClipboardOffer::Image() {
  const std::shared_ptr<Encoding> encoding = Start(kImageKey);
  if (!encoding) return {};
  const std::shared_ptr<Encodings> encodings = encodings_;
  Wait(encoding);
  QImage image = encoding->result.get().second;
  Forget(encodings, kImageKey, encoding);
  return image;
}

void SetWorkerGateForTest(std::function<void()> gate) {
  WorkerGate() = std::move(gate);
}

bool OfferBeingServed() {
  return ServingDepth() > 0;
}

void DeferWhileServing(std::function<void()> change) {
  if (!OfferBeingServed()) {
    change();
    return;
  }
  Deferred().push_back(std::move(change));
}

}  // namespace forms
