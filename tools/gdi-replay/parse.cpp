/*
 * Splits script lines into tokens and turns tokens into numbers, colours and GDI constants.
 * Tokenize handles one line; each parser takes one whole token and either returns its value or
 * throws ScriptError, which Run turns into the error text of the result. Nothing is kept between
 * calls, so the functions can be used in any order. Names of modes, styles and raster operations
 * are compared without regard to case.
 */
#include "parse.h"

#include <strings.h>
#include <cctype>

namespace gdiscript {
namespace {

struct Named {
  const char* name;
  std::uint32_t value;
};

// Leaves `out` untouched when no name matches, so callers may read their uninitialised variable
// only after a true result.
bool Lookup(std::initializer_list<Named> table, const std::string& s, std::uint32_t& out) {
  for (const Named& n : table)
    if (strcasecmp(n.name, s.c_str()) == 0) {
      out = n.value;
      return true;
    }
  return false;
}

int HexValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Run has already cut the text at newlines, so none can appear here. The carriage return counts as
// blank, which keeps it out of the last token of a line that ends in CR LF.
bool IsBlank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f';
}

}  // namespace

std::vector<std::string> Tokenize(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    // A # is a comment only where a token would start: `a#b` stays one token, while `a #b` yields
    // just `a`.
    if (i == line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      // Quotes let a token hold blanks and #. There is no escape, so a quoted token cannot contain
      // a quote; two quotes in a row give an empty token.
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw ScriptError("unterminated quote");
      tokens.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        throw ScriptError("text after closing quote");
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    tokens.emplace_back(line.substr(start, i - start));
  }
  return tokens;
}

std::int32_t ParseInt(const std::string& s, const char* what) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  const std::string bad = "bad number '" + s + "' for " + what;
  // Reached by an empty token and by a lone sign.
  if (i == s.size()) throw ScriptError(bad);
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') throw ScriptError(bad);
    v = v * 10 + (s[i] - '0');
    // Testing after every digit keeps v at or below 2147483648 before the next multiplication, so
    // 64 bits cannot overflow however long the token is. The bound lets -2147483648 pass; the same
    // number without the minus is refused once the sign has been applied.
    if (v > 2147483648LL) throw ScriptError("number '" + s + "' out of range for " + what);
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN)
    throw ScriptError("number '" + s + "' out of range for " + what);
  return static_cast<std::int32_t>(v);
}

// FF8000 gives the digits 15, 15, 8, 0, 0, 0 and so RGB(255, 128, 0), which is 0x000080FF as a
// colour reference.
gdi::ColorRef ParseColor(const std::string& s) {
  const std::string bad = "bad colour '" + s + "' (want 6 hex digits RRGGBB)";
  if (s.size() != 6) throw ScriptError(bad);
  int v[6];
  for (int i = 0; i < 6; ++i)
    if ((v[i] = HexValue(s[i])) < 0) throw ScriptError(bad);
  return gdi::RGB(static_cast<std::uint8_t>(v[0] * 16 + v[1]),
                  static_cast<std::uint8_t>(v[2] * 16 + v[3]),
                  static_cast<std::uint8_t>(v[4] * 16 + v[5]));
}

gdi::Rop3 ParseRop3(const std::string& s) {
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    const std::string digits = s.substr(2);
    // Eight digits fill 32 bits exactly, so the loop below cannot overflow. Fewer are accepted:
    // 0xCC0020 equals 0x00CC0020.
    if (digits.empty() || digits.size() > 8) throw ScriptError("bad ROP code '" + s + "'");
    std::uint32_t v = 0;
    for (char ch : digits) {
      const int h = HexValue(ch);
      if (h < 0) throw ScriptError("bad ROP code '" + s + "'");
      v = v * 16 + static_cast<std::uint32_t>(h);
    }
    return v;
  }
  std::uint32_t v;
  if (Lookup({{"srccopy", gdi::SRCCOPY},
              {"srcpaint", gdi::SRCPAINT},
              {"srcand", gdi::SRCAND},
              {"srcinvert", gdi::SRCINVERT},
              {"srcerase", gdi::SRCERASE},
              {"notsrccopy", gdi::NOTSRCCOPY},
              {"notsrcerase", gdi::NOTSRCERASE},
              {"mergecopy", gdi::MERGECOPY},
              {"mergepaint", gdi::MERGEPAINT},
              {"patcopy", gdi::PATCOPY},
              {"patpaint", gdi::PATPAINT},
              {"patinvert", gdi::PATINVERT},
              {"dstinvert", gdi::DSTINVERT},
              {"blackness", gdi::BLACKNESS},
              {"whiteness", gdi::WHITENESS}},
             s, v))
    return v;
  throw ScriptError("unknown ROP '" + s + "' (give 0xXXXXXXXX or a name like srccopy)");
}

// A leading digit selects the number form; a signed number goes to the name search and fails there
// as unknown.
int ParseRop2(const std::string& s) {
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') {
    const std::int32_t r = ParseInt(s, "rop2");
    if (r < 1 || r > 16) throw ScriptError("rop2 number must be 1..16");
    return r;
  }
  // The mix modes in the order of their codes, 1 to 16.
  static constexpr const char* kNames[16] = {
      "black",   "notmergepen", "masknotpen", "notcopypen", "maskpennot", "not",
      "xorpen",  "notmaskpen",  "maskpen",    "notxorpen",  "nop",        "mergenotpen",
      "copypen", "mergepennot", "mergepen",   "white"};
  // The table position decides the code, so its order must stay: copypen is at index 12 and
  // returns 13.
  for (int i = 0; i < 16; ++i)
    if (strcasecmp(kNames[i], s.c_str()) == 0) return i + 1;
  throw ScriptError("unknown rop2 '" + s + "'");
}

// Accepts names only; a number such as 0 is refused as unknown. ParseHatchStyle does the same.
int ParsePenStyle(const std::string& s) {
  std::uint32_t v;
  if (Lookup({{"solid", gdi::PS_SOLID},
              {"dash", gdi::PS_DASH},
              {"dot", gdi::PS_DOT},
              {"dashdot", gdi::PS_DASHDOT},
              {"dashdotdot", gdi::PS_DASHDOTDOT},
              {"null", gdi::PS_NULL},
              {"insideframe", gdi::PS_INSIDEFRAME}},
             s, v))
    return static_cast<int>(v);
  throw ScriptError("unknown pen style '" + s + "'");
}

int ParseHatchStyle(const std::string& s) {
  std::uint32_t v;
  if (Lookup({{"horizontal", gdi::HS_HORIZONTAL},
              {"vertical", gdi::HS_VERTICAL},
              {"fdiagonal", gdi::HS_FDIAGONAL},
              {"bdiagonal", gdi::HS_BDIAGONAL},
              {"cross", gdi::HS_CROSS},
              {"diagcross", gdi::HS_DIAGCROSS}},
             s, v))
    return static_cast<int>(v);
  throw ScriptError("unknown hatch style '" + s + "'");
}

// Three of the modes have two spellings that give the same constant, such as deletescans and
// coloroncolor. A token with a leading digit is returned as the number it holds.
int ParseStretchMode(const std::string& s) {
  if (!s.empty() && s[0] >= '0' && s[0] <= '9') return ParseInt(s, "stretch mode");
  std::uint32_t v;
  if (Lookup({{"blackonwhite", gdi::BLACKONWHITE},
              {"andscans", gdi::BLACKONWHITE},
              {"whiteonblack", gdi::WHITEONBLACK},
              {"orscans", gdi::WHITEONBLACK},
              {"coloroncolor", gdi::COLORONCOLOR},
              {"deletescans", gdi::COLORONCOLOR},
              {"halftone", gdi::HALFTONE}},
             s, v))
    return static_cast<int>(v);
  throw ScriptError("unknown stretch mode '" + s + "'");
}

}  // namespace gdiscript
