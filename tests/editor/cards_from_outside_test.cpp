// Cards from outside the window: a file named on the command line opens as Open does once the
// start-up is over, and files dropped on the window open the first of them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document_fixture.h"
#include "forms/application.h"
#include "support/bmp.h"

namespace pintora::testing {
namespace {

using namespace forms;
namespace fs = std::filesystem;

constexpr const char* kStandardCard = "Data/Land1/Edit1.bmp";

// A card that no command makes by chance.
gdi::Surface Stripes() {
  gdi::Surface pixels(31, 13);
  for (int y = 0; y < 13; ++y) {
    for (int x = 0; x < 31; ++x) pixels.Set(x, y, (x % 3) * 0x500000 | y * 0x1300 | 0x21);
  }
  return pixels;
}

class CardsFromOutside : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    standard = ReadBackBmp(fs::current_path() / kStandardCard);
    ASSERT_TRUE(testsupport::WriteBmp(File("card.bmp"), Stripes(), 24));
    std::ofstream(File("broken.bmp")) << "BM not a bitmap";
  }

  gdi::Surface standard{1, 1};
};

enum class Order : std::uint8_t { LoadFirst, UncoverFirst };

TEST_F(CardsFromOutside, TheCommandLinesFileOpensAfterBothStartUpStepsInEitherOrder) {
  for (const Order order : {Order::LoadFirst, Order::UncoverFirst}) {
    SCOPED_TRACE(order == Order::LoadFirst ? "load first" : "uncover first");
    TearDown();
    SetUp();
    dialogs.Clear();
    form->OpenOnceStarted(File("card.bmp").string());
    TTimer& first = order == Order::LoadFirst ? form->Timer1 : form->Start;
    TTimer& second = order == Order::LoadFirst ? form->Start : form->Timer1;
    ASSERT_TRUE(first.Tick());
    EXPECT_FALSE(SamePixels(Stripes(), CardPixels())) << "opened before the start-up was over";
    EXPECT_TRUE(form->DocumentPath.empty());
    ASSERT_TRUE(second.Tick());
    EXPECT_TRUE(SamePixels(Stripes(), CardPixels()));
    EXPECT_EQ(form->DocumentPath, File("card.bmp").string());
    EXPECT_TRUE(ErrorBoxes().empty());
    // The restore point is the start-up's, as after a start followed by Open.
    EXPECT_EQ(form->Image53.Width(), standard.width());
    EXPECT_EQ(form->Image53.Height(), standard.height());
    // A later New Card loads the standard card and does not bring the file back.
    form->NewCard1.Click();
    ASSERT_TRUE(form->Timer1.Tick());
    EXPECT_TRUE(SamePixels(standard, CardPixels()));
  }
}

TEST_F(CardsFromOutside, ABadFileOnTheCommandLineIsOneBoxAndTheStandardCardStays) {
  const struct {
    const char* name;
    const char* box;  // empty: the missing file's text
  } cases[] = {
      {"missing.bmp", ""},
      {"broken.bmp", "Bitmap ist ungültig."},
      {"card.txt", "Unbekannte Bilddateierweiterung (.txt)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    dialogs.Clear();
    form->OpenOnceStarted(File(c.name).string());
    ASSERT_TRUE(form->Timer1.Tick());
    ASSERT_TRUE(form->Start.Tick());
    const std::string missing = "Datei " + File(c.name).string() + " kann nicht geöffnet werden.";
    EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{*c.box ? c.box : missing});
    EXPECT_TRUE(SamePixels(standard, CardPixels()));
    EXPECT_TRUE(form->DocumentPath.empty());
  }
}

// The standard card's own failure is reported first; the uncovering runs inside its box, and the
// file opens once the box is closed.
TEST_F(CardsFromOutside, WithoutTheStandardCardTheFileOpensAfterItsBox) {
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  form->OpenOnceStarted(File("card.bmp").string());
  bool opened_inside_the_box = true;
  dialogs.Answer([&](const ModalQuestion&) {
    EXPECT_TRUE(form->Start.Tick());
    opened_inside_the_box = form->DocumentPath == File("card.bmp").string();
    return IDOK;
  });
  EXPECT_TRUE(form->Timer1.Tick());
  fs::current_path(here);
  EXPECT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_FALSE(opened_inside_the_box);
  EXPECT_TRUE(SamePixels(Stripes(), CardPixels()));
  EXPECT_EQ(form->DocumentPath, File("card.bmp").string());
}

// A drop anywhere on the window, the card included, opens the first file as Open does.
TEST_F(CardsFromOutside, ADropOpensTheFirstFileAndABadOneIsOneBox) {
  const struct {
    const char* what;
    std::vector<std::string> names;
    bool opens;
  } cases[] = {
      {"one card", {"card.bmp"}, true},
      {"the first of two", {"card.bmp", "broken.bmp"}, true},
      {"a broken first", {"broken.bmp", "card.bmp"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetCard(standard);
    form->DocumentPath.clear();
    dialogs.Clear();
    QList<QUrl> urls;
    for (const std::string& name : c.names) {
      urls.push_back(QUrl::fromLocalFile(QString::fromStdString(File(name).string())));
    }
    QMimeData data;
    data.setUrls(urls);
    // Over the card, which takes no drops itself: the window takes them.
    QWidget* card = form->Image.Widget();
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(card, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_TRUE(SamePixels(c.opens ? Stripes() : standard, CardPixels()));
    EXPECT_EQ(form->DocumentPath, c.opens ? File("card.bmp").string() : "");
    EXPECT_EQ(ErrorBoxes().size(), c.opens ? 0u : 1u);
  }
}

}  // namespace
}  // namespace pintora::testing
