#include "forms/drop_data.h"

#include <QDropEvent>
#include <QGuiApplication>
#include <QUrl>
#include <chrono>

#include "forms/clipboard_foreign.h"
#include "forms/clipboard_other.h"
#include "forms/clipboard_text.h"
#include "forms/file_drop.h"

namespace forms {
namespace {

const QString kUriList = QStringLiteral("text/uri-list");
const QString kPlainText = QStringLiteral("text/plain");

// The toolkit's names for the drop's formats of X's text types.
[[nodiscard]] bool IsToolkitTextName(const QString& type) {
  return type == QLatin1String("UTF8_STRING") || type == QLatin1String("STRING") ||
         type == QLatin1String("TEXT") || type == kPlainText;
}

}  // namespace

bool IsOtherProgramsDrop(const QDropEvent& event) {
  // A drag of this program has its source object; the toolkit's data for it is at hand.
  return event.source() == nullptr && event.mimeData() != nullptr &&
         dynamic_cast<const DroppedData*>(event.mimeData()) == nullptr &&
         QGuiApplication::platformName() == QLatin1String("xcb");
}

QStringList DropRequestTypes(const QStringList& formats, DropContent content) {
  QStringList types;
  if (formats.contains(kUriList)) types.push_back(kUriList);
  if (content == DropContent::kAddresses) return types;
  for (const QString& type : PastedTextTypes()) {
    if (formats.contains(type) || (IsToolkitTextName(type) && formats.contains(kPlainText))) {
      types.push_back(type);
    }
  }
  return types;
}

void ReadDropOffer(ForeignOffer& offer, const std::function<bool()>& expired, QMimeData& data) {
  const QStringList types = offer.Types();
  if (types.contains(kUriList) && !expired()) {
    if (std::optional<QByteArray> bytes = offer.Fetch(kUriList)) {
      // The toolkit's own reading of an address list: one address a line, comments left out.
      QMimeData list;
      list.setData(kUriList, *bytes);
      data.setUrls(list.urls());
    }
  }
  for (const QString& type : types) {
    if (type == kUriList || !PastedTextTypes().contains(type)) continue;
    if (expired()) return;
    std::optional<QByteArray> bytes = offer.Fetch(type);
    if (!bytes) continue;
    if (std::optional<QString> text = TextOfType(type, std::move(*bytes))) data.setText(*text);
    return;
  }
}

std::unique_ptr<DroppedData> ReadDroppedData(const QDropEvent& event, DropContent content) {
  auto data = std::make_unique<DroppedData>();
  const QMimeData* given = event.mimeData();
  if (given == nullptr) return data;
  if (IsOtherProgramsDrop(event)) {
    const QStringList types = DropRequestTypes(given->formats(), content);
    if (types.isEmpty()) return data;
    const auto deadline = std::chrono::steady_clock::now() + kOtherProgramWait;
    const bool read = ReadOtherProgramsSelection("XdndSelection", types, [&](ForeignOffer& offer) {
      ReadDropOffer(
          offer, [deadline] { return std::chrono::steady_clock::now() >= deadline; }, *data);
    });
    if (read) return data;
  }
  if (given->hasUrls()) data->setUrls(given->urls());
  if (content == DropContent::kTextAndAddresses && given->hasText()) data->setText(given->text());
  return data;
}

std::optional<QString> DroppedText(const QDropEvent& event) {
  const std::unique_ptr<DroppedData> data = ReadDroppedData(event);
  if (!data->hasText()) return std::nullopt;
  return data->text();
}

std::vector<std::string> DroppedFiles(const QDropEvent& event) {
  const std::unique_ptr<DroppedData> data = ReadDroppedData(event, DropContent::kAddresses);
  return DraggedFiles(data.get());
}

}  // namespace forms
