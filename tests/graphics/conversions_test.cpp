// Text-to-integer and integer-to-text conversion, and the guarded division.
#include <gtest/gtest.h>

#include "graphics/conversions.h"
#include "graphics/errors.h"

namespace graphics {
namespace {

// Blanks may lead, and a sign comes before the base prefix: "-$10" is hexadecimal 10, which is 16,
// negated to -16.
TEST(StrToInt, AcceptsSignedDecimalAndHexadecimal) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"0", 0},
      {"200", 200},
      {"+7", 7},
      {"-15", -15},
      {"  42", 42},
      {"007", 7},
      {"$1F", 31},
      {"0x1f", 31},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$7FFFFFFF", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

// Leading blanks pass but a trailing one or a tab does not, and "$80000000", one past "$7FFFFFFF",
// is refused rather than wrapped to a negative number.
TEST(StrToInt, RefusesEverythingElseWithThePlatformText) {
  for (const char* text :
       {"", " ", "-", "+", "$", "0x", "12a", "1 2", "12 ", "1.5", "--1", "2147483648",
        "-2147483649", "$80000000", "99999999999999999999", "0x1g", "\t5"}) {
    SCOPED_TRACE(text);
    try {
      (void)StrToInt(text);
      // FAIL returns from the test, so the texts after an accepted one are not tried.
      FAIL() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' ist kein gültiger Integerwert");
    }
  }
}

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(57), "57");
  EXPECT_EQ(IntToStr(-3), "-3");
  // The lowest 32-bit value has no positive counterpart in 32 bits, so negating it there would
  // overflow.
  EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
}

TEST(DivideOrThrow, TruncatesTowardZeroAndRaisesOnZero) {
  EXPECT_EQ(DivideOrThrow(7, 2), 3);
  // -3.5 is cut to -3; rounding down would give -4.
  EXPECT_EQ(DivideOrThrow(-7, 2), -3);
  try {
    (void)DivideOrThrow(5, 0);
    FAIL() << "divided by zero";
  } catch (const EDivByZero& e) {
    EXPECT_EQ(e.Message(), "Division durch Null");
  }
  // The quotient would be 2147483648, one above the 32-bit maximum.
  EXPECT_THROW((void)DivideOrThrow(-2147483647 - 1, -1), EIntOverflow);
}

}  // namespace
}  // namespace graphics
