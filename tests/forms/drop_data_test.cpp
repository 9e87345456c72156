// What a drop from another program is asked for and how the answers are read: the types asked
// for the drop's formats, the text and the addresses taken from the answers, a refusal giving
// way to the next type until the time is up; and off X, the toolkit's data as it is.
#include "forms/drop_data.h"

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <map>
#include <optional>

#include "forms/clipboard_foreign.h"

namespace forms {
namespace {

// A drag source with bytes in some types; a type asked for without bytes is one it refuses.
// After `patience` requests its time is up.
class FakeSource final : public ForeignOffer {
 public:
  FakeSource(QStringList types, std::map<QString, QByteArray> bytes, int patience)
      : types_(std::move(types)), bytes_(std::move(bytes)), patience_(patience) {}
  [[nodiscard]] QStringList Types() const override { return types_; }
  [[nodiscard]] std::optional<QByteArray> Fetch(const QString& type) override {
    fetched.push_back(type);
    const auto found = bytes_.find(type);
    if (found == bytes_.end()) return std::nullopt;
    return found->second;
  }
  [[nodiscard]] bool Expired() const { return fetched.size() >= patience_; }
  QStringList fetched;

 private:
  QStringList types_;
  std::map<QString, QByteArray> bytes_;
  qsizetype patience_;
};

const QStringList kAllText = {"UTF8_STRING", "text/plain", "STRING", "TEXT"};

TEST(DragRequestTypes, AsksForTheAddressesFirstAndEveryTextTypeThatPlainTextStandsFor) {
  const QStringList with_addresses = QStringList{"text/uri-list"} + kAllText;
  const struct {
    const char* what;
    QStringList formats;
    QStringList types;
  } cases[] = {
      {"plain text", {"text/plain"}, kAllText},
      {"UTF-8 text by its MIME name", {"text/plain;charset=utf-8"}, {"text/plain;charset=utf-8"}},
      {"files with their paths as text", {"text/plain", "text/uri-list"}, with_addresses},
      {"files alone", {"text/uri-list"}, {"text/uri-list"}},
      {"a picture", {"image/png", "application/x-qt-image"}, {}},
      {"markup", {"text/html"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DragRequestTypes(c.formats), c.types);
  }
}

TEST(ReadDragOffer, TakesTheFirstTypeAnsweredAndStopsWhenTheTimeIsUp) {
  const QString cafe = QString::fromUtf8("caf\xc3\xa9");
  const QByteArray list = "file:///cards/a%20b.bmp\r\n# a comment\r\nfile:///cards/c.bmp\r\n";
  const QList<QUrl> files = {QUrl::fromLocalFile("/cards/a b.bmp"),
                             QUrl::fromLocalFile("/cards/c.bmp")};
  const struct {
    const char* what;
    QStringList types;
    std::map<QString, QByteArray> bytes;
    int patience;
    std::optional<QString> text;
    QList<QUrl> urls;
    QStringList fetched;
  } cases[] = {
      {"UTF-8 text", kAllText, {{"UTF8_STRING", "caf\xc3\xa9"}}, 9, cafe, {}, {"UTF8_STRING"}},
      {"refusals give way to the next type, Latin-1 read as such",
       kAllText,
       {{"STRING", "caf\xe9"}},
       9,
       cafe,
       {},
       {"UTF8_STRING", "text/plain", "STRING"}},
      {"the terminating zero is no text",
       {"text/plain"},
       {{"text/plain", QByteArray("words\0", 6)}},
       9,
       QString("words"),
       {},
       {"text/plain"}},
      {"nothing answered", kAllText, {}, 9, std::nullopt, {}, kAllText},
      {"the time is up after the first request",
       kAllText,
       {{"STRING", "late"}},
       1,
       std::nullopt,
       {},
       {"UTF8_STRING"}},
      {"addresses and text",
       QStringList{"text/uri-list"} + kAllText,
       {{"text/uri-list", list}, {"UTF8_STRING", "/cards/a b.bmp"}},
       9,
       QString("/cards/a b.bmp"),
       files,
       {"text/uri-list", "UTF8_STRING"}},
      {"addresses that never come take the time",
       QStringList{"text/uri-list"} + kAllText,
       {{"UTF8_STRING", "path"}},
       1,
       std::nullopt,
       {},
       {"text/uri-list"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSource source(c.types, c.bytes, c.patience);
    QMimeData data;
    ReadDragOffer(
        source, [&] { return source.Expired(); }, data);
    EXPECT_EQ(data.hasFormat("text/plain"), c.text.has_value());
    if (c.text) {
      EXPECT_EQ(data.text(), *c.text);
    }
    EXPECT_EQ(data.urls(), c.urls);
    EXPECT_EQ(source.fetched, c.fetched);
  }
}

// Off X, and for this program's own drags, the drag's data is the toolkit's.
TEST(ReadDraggedData, OffXIsTheToolkitsData) {
  QMimeData data;
  data.setText("dropped words");
  data.setUrls({QUrl::fromLocalFile("/cards/a.bmp")});
  data.setHtml("<b>markup</b>");
  const QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(IsOtherProgramsDrag(drop));
  const std::unique_ptr<DroppedData> read = ReadDraggedData(drop, 0);
  EXPECT_EQ(read->text(), "dropped words");
  EXPECT_EQ(read->urls(), QList<QUrl>{QUrl::fromLocalFile("/cards/a.bmp")});
  EXPECT_FALSE(read->hasHtml());
  // What the drop carries already read is not read again.
  const QDropEvent again(QPointF(5, 5), Qt::CopyAction, read.get(), Qt::LeftButton, Qt::NoModifier);
  EXPECT_FALSE(IsOtherProgramsDrag(again));
  QMimeData nothing;
  const QDropEvent empty(QPointF(5, 5), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
  EXPECT_TRUE(ReadDraggedData(empty, 0)->formats().isEmpty());
}

}  // namespace
}  // namespace forms
