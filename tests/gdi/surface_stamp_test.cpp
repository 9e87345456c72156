// The content stamp of a surface: equal stamps mean equal pixels. Code that keeps something
// derived from a surface (the card editor's overview, the clipboard's "same picture" check)
// relies on every write access changing it and on a copy keeping it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/surface.h"

namespace gdi {
namespace {

TEST(SurfaceStamp, ACopyKeepsItAndEveryWriteTakesANewOne) {
  struct Write {
    std::string what;
    std::function<void(Surface&)> write;
  };
  const std::vector<Write> writes = {
      {"Set", [](Surface& s) { s.Set(1, 1, 0); }},
      {"Fill", [](Surface& s) { s.Fill(0x123456); }},
      {"MutableRow", [](Surface& s) { s.MutableRow(2)[0] = 7; }},
      {"rows prepared, then written",
       [](Surface& s) {
         s.PrepareRows(0, 5);
         s.MutableRow(3)[3] = 7;
       }},
      {"a line drawn on it",
       [](Surface& s) {
         DeviceContext dc(s);
         (void)dc.MoveTo(0, 0);
         dc.LineTo(4, 4);
       }},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.what);
    Surface original(5, 5);
    Surface copy = original;
    EXPECT_EQ(copy.ContentStamp(), original.ContentStamp());
    const std::uint64_t before = original.ContentStamp();
    w.write(copy);
    EXPECT_NE(copy.ContentStamp(), before);
    EXPECT_EQ(original.ContentStamp(), before) << "a write to a copy changed the original's";
    // Not shared any more: the copy's own pixels take a new stamp again.
    const std::uint64_t own = copy.ContentStamp();
    w.write(copy);
    EXPECT_NE(copy.ContentStamp(), own);
  }
}

TEST(SurfaceStamp, NewSurfacesNeverShareOne) {
  const Surface a(3, 3);
  const Surface b(3, 3);
  const Surface empty_a;
  const Surface empty_b;
  EXPECT_NE(a.ContentStamp(), b.ContentStamp());
  EXPECT_NE(empty_a.ContentStamp(), empty_b.ContentStamp());
  EXPECT_NE(a.ContentStamp(), 0u);
}

}  // namespace
}  // namespace gdi
