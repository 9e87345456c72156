/*
 * Turns a drag event into the addresses and text it carries. For another program's drag, the
 * listed formats become an ordered list of types to request, and the offer is then read type by
 * type against one deadline. Other drags, and a read that reports false, are copied from the
 * event's own data.
 */
#include "forms/drop_data.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QUrl>
#include <chrono>
#include <optional>
#include <utility>

#include "forms/clipboard_foreign.h"
#include "forms/clipboard_other.h"
#include "forms/clipboard_text.h"

namespace forms {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlainText = QStringLiteral("text/plain");

// The X text types that the toolkit lists as "text/plain".
[[nodiscard]] bool IsToolkitTextName(const QString& type) {
  return type == QLatin1String("UTF8_STRING") || type == QLatin1String("STRING") ||
         type == QLatin1String("TEXT") || type == kPlainText;
}

// An address list: one address a line, lines of comment (begun by "#") left out.
[[nodiscard]] QList<QUrl> AddressList(const QByteArray& bytes) {
  QList<QUrl> urls;
  for (const QByteArray& line : bytes.split('\n')) {
    const QByteArray address = line.trimmed();
    if (!address.isEmpty() && !address.startsWith('#')) urls.push_back(QUrl::fromEncoded(address));
  }
  return urls;
}

}  // namespace

// Data that is already a DroppedData was read before, as in the copies the drop guard sends to
// widgets, so it does not count as another program's and is not read again.
bool IsOtherProgramsDrag(const QDropEvent& event) {
  // A drag of this program has its source object; the toolkit's data for it is at hand.
  return event.source() == nullptr && event.mimeData() != nullptr &&
         dynamic_cast<const DroppedData*>(event.mimeData()) == nullptr &&
         QGuiApplication::platformName() == QLatin1String("xcb");
}

QStringList DragRequestTypes(const QStringList& formats) {
  QStringList types;
  if (formats.contains(kUriList)) types.push_back(kUriList);
  for (const QString& type : PastedTextTypes()) {
    // A list holding only "text/plain" still asks for each X text name in PastedTextTypes, in that
    // order.
    if (formats.contains(type) || (IsToolkitTextName(type) && formats.contains(kPlainText))) {
      types.push_back(type);
    }
  }
  return types;
}

void ReadDragOffer(ForeignOffer& offer, const std::function<bool()>& expired, QMimeData& data) {
  const QStringList types = offer.Types();
  if (types.contains(kUriList) && !expired()) {
    if (std::optional<QByteArray> bytes = offer.Fetch(kUriList)) data.setUrls(AddressList(*bytes));
  }
  for (const QString& type : types) {
    if (type == kUriList || !PastedTextTypes().contains(type)) continue;
    if (expired()) return;
    std::optional<QByteArray> bytes = offer.Fetch(type);
    if (!bytes) continue;
    // The first type answered ends the loop, even when its bytes give no text.
    if (std::optional<QString> text = TextOfType(type, std::move(*bytes))) data.setText(*text);
    return;
  }
}

std::unique_ptr<DroppedData> ReadDraggedData(const QDropEvent& event, std::uint32_t window) {
  auto data = std::make_unique<DroppedData>();
  const QMimeData* given = event.mimeData();
  if (given == nullptr) return data;
  if (IsOtherProgramsDrag(event)) {
    const QStringList types = DragRequestTypes(given->formats());
    if (types.isEmpty()) return data;
    // One deadline covers all types, so a slow address list leaves less time for the text.
    const auto deadline = std::chrono::steady_clock::now() + kOtherProgramWait;
    const auto expired = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
    const bool read = ReadOtherProgramsSelection(
        "XdndSelection", types, [&](ForeignOffer& offer) { ReadDragOffer(offer, expired, *data); },
        window);
    if (read) return data;
  }
  if (given->hasUrls()) data->setUrls(given->urls());
  if (given->hasFormat(kPlainText)) data->setText(given->text());
  return data;
}

}  // namespace forms
