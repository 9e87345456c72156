// The text a paste takes from what another program offers: the type it prefers among those
// offered, how its bytes are read, and nothing when the owner offers no text or sends none.
#include "forms/clipboard_text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace forms {
namespace {

// An owner with bytes in some types; a type listed without bytes is one it never sends.
class FakeOffer final : public ForeignOffer {
 public:
  FakeOffer(QStringList types, std::map<QString, QByteArray> bytes)
      : types_(std::move(types)), bytes_(std::move(bytes)) {}
  [[nodiscard]] QStringList Types() const override { return types_; }
  [[nodiscard]] std::optional<QByteArray> Fetch(const QString& type) override {
    fetched.push_back(type);
    const auto found = bytes_.find(type);
    if (found == bytes_.end()) return std::nullopt;
    return found->second;
  }
  QStringList fetched;

 private:
  QStringList types_;
  std::map<QString, QByteArray> bytes_;
};

const QByteArray kUtf8 = QByteArray("caf\xc3\xa9");  // "café" in UTF-8
const QByteArray kLatin1 = QByteArray("caf\xe9");    // "café" in Latin-1

TEST(TextFromOffer, TakesTheMostFaithfulTypeOfferedAndReadsItsBytesByItsEncoding) {
  const QString cafe = QString::fromUtf8("caf\xc3\xa9");
  const struct {
    const char* what;
    QStringList types;
    std::map<QString, QByteArray> bytes;
    std::optional<QString> text;
    QString fetched;  // the one type asked for; empty for none
  } cases[] = {
      {"UTF8_STRING before STRING",
       {"TARGETS", "STRING", "UTF8_STRING"},
       {{"STRING", kLatin1}, {"UTF8_STRING", kUtf8}},
       cafe,
       "UTF8_STRING"},
      {"the MIME name of UTF-8 text",
       {"text/plain;charset=utf-8", "STRING"},
       {{"text/plain;charset=utf-8", kUtf8}, {"STRING", kLatin1}},
       cafe,
       "text/plain;charset=utf-8"},
      {"plain text read as UTF-8",
       {"text/plain", "TEXT"},
       {{"text/plain", kUtf8}, {"TEXT", kLatin1}},
       cafe,
       "text/plain"},
      {"STRING is Latin-1", {"STRING"}, {{"STRING", kLatin1}}, cafe, "STRING"},
      {"TEXT is Latin-1", {"TEXT"}, {{"TEXT", kLatin1}}, cafe, "TEXT"},
      {"a terminating zero is not text",
       {"UTF8_STRING"},
       {{"UTF8_STRING", QByteArray("ab\0", 3)}},
       QString("ab"),
       "UTF8_STRING"},
      {"an inner zero is",
       {"UTF8_STRING"},
       {{"UTF8_STRING", QByteArray("a\0b", 3)}},
       QString::fromUtf8(QByteArray("a\0b", 3)),
       "UTF8_STRING"},
      {"an empty text is a text",
       {"UTF8_STRING"},
       {{"UTF8_STRING", QByteArray()}},
       QString(""),
       "UTF8_STRING"},
      // The owner lists the best type but never sends it: the wait is over, no second type.
      {"the best type never sent",
       {"UTF8_STRING", "STRING"},
       {{"STRING", kLatin1}},
       std::nullopt,
       "UTF8_STRING"},
      {"no text offered",
       {"TARGETS", "image/png"},
       {{"image/png", QByteArray("x")}},
       std::nullopt,
       ""},
      {"nothing offered", {}, {}, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeOffer offer(c.types, c.bytes);
    const std::optional<QString> text = TextFromOffer(offer);
    ASSERT_EQ(text.has_value(), c.text.has_value());
    if (text) EXPECT_EQ(text->toStdString(), c.text->toStdString());
    EXPECT_EQ(offer.fetched, c.fetched.isEmpty() ? QStringList() : QStringList{c.fetched});
  }
}

}  // namespace
}  // namespace forms
