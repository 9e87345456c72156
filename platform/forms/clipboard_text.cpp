/*
 * Turns clipboard bytes into text by one ordered table of type names, from which both the list of
 * readable types and the choice of decoding are taken. A paste goes one of two ways: text this
 * program put there comes from the toolkit's data object, while another program's goes through
 * OtherProgramsText and its mimeData is not read here. TextFromOffer joins the two halves of the
 * table's use for a foreign offer, picking a type and then decoding it.
 */
#include "forms/clipboard_text.h"

#include <QGuiApplication>
#include <QMimeData>
#include <array>
#include <utility>

#include "forms/clipboard_other.h"

namespace forms {
namespace {

enum class Encoding { kUtf8, kLatin1 };

struct TextType {
  const char* name;
  Encoding encoding;
};

// The types a paste takes text from, the most faithful first.
constexpr std::array<TextType, 5> kTextTypes = {{
    {"UTF8_STRING", Encoding::kUtf8},
    {"text/plain;charset=utf-8", Encoding::kUtf8},
    {"text/plain", Encoding::kUtf8},
    {"STRING", Encoding::kLatin1},
    {"TEXT", Encoding::kLatin1},
}};

// Any mode other than Selection is answered as the clipboard.
[[nodiscard]] bool Owns(const QClipboard& clipboard, QClipboard::Mode mode) {
  return mode == QClipboard::Selection ? clipboard.ownsSelection() : clipboard.ownsClipboard();
}

}  // namespace

QStringList PastedTextTypes() {
  QStringList names;
  for (const TextType& type : kTextTypes) names.push_back(QString::fromLatin1(type.name));
  return names;
}

std::optional<QString> TextOfType(const QString& type, QByteArray bytes) {
  for (const TextType& text_type : kTextTypes) {
    if (type != QLatin1String(text_type.name)) continue;
    // At most one zero is dropped, so two trailing zeros leave one in the text. Empty bytes give
    // an empty text, which callers can tell from nothing.
    if (bytes.endsWith('\0')) bytes.chop(1);
    return text_type.encoding == Encoding::kUtf8 ? QString::fromUtf8(bytes)
                                                 : QString::fromLatin1(bytes);
  }
  return std::nullopt;
}

std::optional<QString> TextFromOffer(ForeignOffer& offer) {
  const QStringList types = offer.Types();
  for (const QString& name : PastedTextTypes()) {
    if (!types.contains(name)) continue;
    std::optional<QByteArray> bytes = offer.Fetch(name);
    // The best type offered decides alone: if its bytes fail to come, the later types are not
    // tried, so an offer is fetched from at most once.
    if (!bytes) return std::nullopt;
    return TextOfType(name, std::move(*bytes));
  }
  return std::nullopt;
}

std::optional<QString> PastedText(QClipboard::Mode mode) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return std::nullopt;
  if (mode == QClipboard::Selection && !clipboard->supportsSelection()) return std::nullopt;
  if (!Owns(*clipboard, mode)) return OtherProgramsText(mode);
  const QMimeData* data = clipboard->mimeData(mode);
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text();
}

std::optional<QClipboard::Mode> OtherProgramsSelectionOf(const QMimeData* data) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (data == nullptr || clipboard == nullptr) return std::nullopt;
  for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
    if (mode == QClipboard::Selection && !clipboard->supportsSelection()) continue;
    // Compared by address, so only the very object the toolkit hands out for that mode matches.
    if (!Owns(*clipboard, mode) && clipboard->mimeData(mode) == data) return mode;
  }
  return std::nullopt;
}

}  // namespace forms
