/*
 * Turns a GDI-style run of bytes into coloured pixels on a surface. DrawText makes a Qt font from
 * the logical one, and LayOut splits the bytes into characters, decodes them and places them
 * relative to the reference point. The run is then painted into a temporary mask in the surface's
 * coordinates, turned by the escapement, and the mask is copied through the clip. Because the mask
 * only says background, glyph or neither, the pixels written carry the exact text or background
 * colour.
 */
#include "forms/text_renderer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {
namespace {

// Windows-1252 in the range 0x80..0x9F, where it differs from Latin-1 (0 where it is undefined
// and the byte keeps its Latin-1 meaning).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Symbol font's letters A..Z and a..z as the Greek letters it shows for them.
constexpr char16_t kSymbolUpper[26] = {0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,
                                       0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D,
                                       0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5,
                                       0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
constexpr char16_t kSymbolLower[26] = {0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
                                       0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD,
                                       0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5,
                                       0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};

// Tells whether a byte opens a two-byte character. In Shift-JIS the bytes 0xA0 to 0xDF between the
// two ranges stand alone. A set added here also needs a name in EncodingName, or its pairs would
// be decoded as two Windows-1252 characters.
[[nodiscard]] bool IsLeadByte(std::uint8_t byte, std::uint8_t charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case GB2312_CHARSET:
    case CHINESEBIG5_CHARSET:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}

[[nodiscard]] const char* EncodingName(std::uint8_t charset) {
  switch (charset) {
    case SHIFTJIS_CHARSET:
      return "Shift_JIS";
    case GB2312_CHARSET:
      return "GBK";
    case CHINESEBIG5_CHARSET:
      return "Big5";
    default:
      return nullptr;
  }
}

[[nodiscard]] QChar Windows1252(std::uint8_t byte) {
  // A zero entry falls through to the Latin-1 return: 0x80 gives U+20AC, while 0x81 stays U+0081.
  if (byte >= 0x80 && byte <= 0x9F && kWindows1252High[byte - 0x80] != 0) {
    return QChar(kWindows1252High[byte - 0x80]);
  }
  return QChar(byte);
}

[[nodiscard]] QFont::StyleHint StyleHintOf(std::uint8_t pitch_and_family) {
  // The family sits in the upper four bits; the mask drops the pitch bits below it.
  switch (pitch_and_family & 0xF0) {
    case 0x10:  // FF_ROMAN
      return QFont::Serif;
    case 0x20:  // FF_SWISS
      return QFont::SansSerif;
    case 0x30:  // FF_MODERN
      return QFont::Monospace;
    case 0x40:  // FF_SCRIPT
      return QFont::Cursive;
    case 0x50:  // FF_DECORATIVE
      return QFont::Decorative;
    default:
      return QFont::AnyStyle;
  }
}

// Where the glyphs of a run go, in the run's own frame: the origin at the reference point, x
// along the baseline.
struct Layout {
  std::vector<QString> characters;
  std::vector<double> positions;  // of each character; empty: the text is drawn in one piece
  QString text;
  double width = 0;
  double start = 0;     // left end of the text
  double baseline = 0;  // from the reference point, downwards
  int ascent = 0;
  int descent = 0;
};

// Measures the run and finds its start and baseline. With advances, each character gets its own
// position: a two-byte character followed by a one-byte one, with advances 6, 6 and 7, gives
// positions 0 and 12 and a width of 19. Without them positions stays empty, which tells DrawText
// to draw the text whole.
[[nodiscard]] Layout LayOut(const QFontMetrics& metrics, const gdi::Font& font,
                            const gdi::TextRun& run) {
  Layout layout;
  const std::vector<int> lengths = CharacterLengths(run.text, font.charset);
  std::size_t offset = 0;
  for (const int length : lengths) {
    layout.characters.push_back(
        DecodeCharacter(std::string_view(run.text).substr(offset, length), font.charset));
    layout.text += layout.characters.back();
    if (!run.advances.empty()) {
      // A character of two bytes moves by the advances of both.
      layout.positions.push_back(layout.width);
      double advance = 0;
      for (std::size_t i = offset; i < offset + length; ++i) {
        advance += i < run.advances.size() ? run.advances[i]
                                           : metrics.horizontalAdvance(layout.characters.back());
      }
      layout.width += advance;
    }
    offset += length;
  }
  // Measured as one string because it is also drawn as one string, so the width matches what is
  // painted.
  if (run.advances.empty()) layout.width = metrics.horizontalAdvance(layout.text);
  layout.ascent = metrics.ascent();
  layout.descent = metrics.descent();
  // TA_CENTER serves as the mask for the horizontal bits, and in GDI it contains the bit of
  // TA_RIGHT. The masked value must therefore be compared as a whole, not tested bit by bit;
  // TA_BASELINE plays the same part for the vertical bits.
  const std::uint32_t horizontal = run.align & gdi::TA_CENTER;
  if (horizontal == gdi::TA_CENTER) {
    // Rounded down to whole pixels: a width of 15 starts at -7.
    layout.start = -std::floor(layout.width / 2);
  } else if (horizontal == gdi::TA_RIGHT) {
    layout.start = -layout.width;
  }
  // With an ascent of 11 and a descent of 3, the baseline lies at 0 for TA_BASELINE, at -3 for
  // TA_BOTTOM and at 11 for top alignment.
  const std::uint32_t vertical = run.align & gdi::TA_BASELINE;
  if (vertical == gdi::TA_BASELINE) {
    layout.baseline = 0;
  } else if (vertical == gdi::TA_BOTTOM) {
    layout.baseline = -layout.descent;
  } else {
    layout.baseline = layout.ascent;
  }
  return layout;
}

// Rows and columns come only from the box cut to the clip, so the clip has to lie within the
// surface. The spans are half-open, as std::fill expects.
void FillInside(gdi::Surface& surface, const gdi::Region& clip, const gdi::Rect& box,
                gdi::Pixel pixel) {
  const gdi::Rect area = box.Intersect(clip.Bounds());
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    gdi::Pixel* row = surface.MutableRow(y);
    clip.ClipSpan(y, area.left, area.right,
                  [&](std::int32_t a, std::int32_t b) { std::fill(row + a, row + b, pixel); });
  }
}

// The move of the current position: along the text for left-aligned text, back over it for
// right-aligned text, none for centred text.
[[nodiscard]] std::int32_t PositionMove(const Layout& layout, std::uint32_t align) {
  const std::uint32_t horizontal = align & gdi::TA_CENTER;
  const auto width = static_cast<std::int32_t>(std::lround(layout.width));
  if (horizontal == gdi::TA_CENTER) return 0;
  return horizontal == gdi::TA_RIGHT ? -width : width;
}

}  // namespace

// A lead byte that ends the run counts as one byte, so the lengths always add up to the size of
// the input and LayOut can cut the run by them. In Shift-JIS, 41 82 A0 gives 1, 2 and 41 82 gives
// 1, 1.
std::vector<int> CharacterLengths(std::string_view bytes, std::uint8_t charset) {
  std::vector<int> lengths;
  for (std::size_t i = 0; i < bytes.size();) {
    const bool pair =
        IsLeadByte(static_cast<std::uint8_t>(bytes[i]), charset) && i + 1 < bytes.size();
    lengths.push_back(pair ? 2 : 1);
    i += pair ? 2 : 1;
  }
  return lengths;
}

QString DecodeCharacter(std::string_view bytes, std::uint8_t charset) {
  if (bytes.empty()) return {};
  const auto first = static_cast<std::uint8_t>(bytes[0]);
  if (charset == SYMBOL_CHARSET) {
    if (first >= 'A' && first <= 'Z') return QString(QChar(kSymbolUpper[first - 'A']));
    if (first >= 'a' && first <= 'z') return QString(QChar(kSymbolLower[first - 'a']));
    return QString(QChar(first));
  }
  if (const char* name = EncodingName(charset)) {
    // A fresh decoder for each character keeps a broken sequence from affecting the next one. An
    // error or an empty result falls back to Latin-1, so bytes that were given never vanish from
    // the text.
    QStringDecoder decoder(name);
    if (decoder.isValid()) {
      QString text = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
      if (!decoder.hasError() && !text.isEmpty()) return text;
    }
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  }
  QString text;
  for (const char byte : bytes) text += Windows1252(static_cast<std::uint8_t>(byte));
  return text;
}

QFont ToQFont(const gdi::Font& font) {
  QString face;
  // The name ends at the first zero byte or, when it fills the whole array, at the array's end.
  for (const char byte : font.face_name) {
    if (byte == '\0') break;
    face += Windows1252(static_cast<std::uint8_t>(byte));
  }
  QFont result(face.isEmpty() ? QStringLiteral("Arial") : face);
  result.setStyleHint(StyleHintOf(font.pitch_and_family), QFont::NoAntialias);
  // A weight of 0 means no preference and becomes 400, the normal weight; the clamp keeps to the
  // range Qt accepts.
  result.setWeight(
      static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 1, 1000)));
  result.setItalic(font.italic);
  result.setUnderline(font.underline);
  result.setStrikeOut(font.strike_out);
  result.setKerning(false);
  // The height must be set before the stretch below, which is worked out from the average width at
  // the final size.
  SetFontHeight(result, font.height);
  if (font.width != 0) {
    // The average character width is given: stretch the face to it.
    const int average = QFontMetrics(result).averageCharWidth();
    if (average > 0) {
      // A wanted width of 8 against an average of 10 gives a stretch of 80 percent. The sign of
      // the width is ignored.
      result.setStretch(std::clamp(
          static_cast<int>(std::lround(100.0 * std::abs(font.width) / average)), 1, 4000));
    }
  }
  return result;
}

std::int32_t QtTextRenderer::DrawText(gdi::DeviceContext& dc, const gdi::Font& font,
                                      const gdi::TextRun& run) {
  const gdi::DcState& state = dc.state();
  gdi::Surface& surface = dc.target();
  gdi::Region clip = dc.EffectiveClip();
  // The box is filled before the glyphs and before the early returns, so a run without text still
  // paints its box.
  if ((run.options & gdi::ETO_OPAQUE) && run.box) {
    FillInside(surface, clip, run.box->Normalized(), gdi::PixelFromColorRef(state.bk_color));
  }
  if ((run.options & gdi::ETO_CLIPPED) && run.box) clip.IntersectRect(run.box->Normalized());

  const QFont qfont = ToQFont(font);
  const QFontMetrics metrics(qfont);
  const Layout layout = LayOut(metrics, font, run);
  const std::int32_t move = PositionMove(layout, run.align);
  // The move is returned even when nothing can be drawn, so clipped text advances the position as
  // visible text does.
  if (clip.IsEmpty() || layout.text.isEmpty()) return move;

  // The run's frame on the surface: turned counter-clockwise by the escapement about the
  // reference point.
  QTransform frame;
  // Qt applies the later call to a point first, so the run turns about its own origin and is then
  // moved to the reference point. The escapement counts tenths of a degree: 900 makes the baseline
  // run straight up.
  frame.translate(run.origin.x, run.origin.y);
  frame.rotate(-font.escapement / 10.0);
  const QRectF cell(layout.start, layout.baseline - layout.ascent, layout.width,
                    layout.ascent + layout.descent);
  // Italic and overhanging glyphs may reach out of the cell.
  const double margin = metrics.maxWidth() + 2.0;
  const QRect reach =
      frame.mapRect(cell.adjusted(-margin, -margin, margin, margin)).toAlignedRect();
  // QRect's right and bottom are the last pixels inside; adding 1 turns them into the exclusive
  // edges of gdi::Rect.
  const gdi::Rect area =
      gdi::Rect{reach.left(), reach.top(), reach.right() + 1, reach.bottom() + 1}.Intersect(
          clip.Bounds());
  if (area.IsEmpty()) return move;

  // The mask: red where the background goes, green where the glyphs go.
  QImage mask(static_cast<int>(area.Width()), static_cast<int>(area.Height()),
              QImage::Format_RGB32);
  // A new QImage holds undefined pixels; black stands for leaving the surface as it is.
  mask.fill(Qt::black);
  {
    // The enclosing block ends the painter before the mask's rows are read below.
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // Moves the area's corner to the mask's pixel 0, 0; the frame is then combined with this shift
    // rather than replacing it. With area.left at 40, surface column 45 falls in mask column 5.
    painter.translate(-area.left, -area.top);
    painter.setTransform(frame, true);
    // Painted before the glyphs, so that their green replaces the red where they overlap. Only the
    // cell is filled, without the margin.
    if (state.bk_mode == gdi::OPAQUE) painter.fillRect(cell, QColor(255, 0, 0));
    painter.setFont(qfont);
    painter.setPen(QColor(0, 255, 0));
    if (layout.positions.empty()) {
      painter.drawText(QPointF(layout.start, layout.baseline), layout.text);
    } else {
      for (std::size_t i = 0; i < layout.characters.size(); ++i) {
        painter.drawText(QPointF(layout.start + layout.positions[i], layout.baseline),
                         layout.characters[i]);
      }
    }
  }
  const gdi::Pixel text = gdi::PixelFromColorRef(state.text_color);
  const gdi::Pixel background = gdi::PixelFromColorRef(state.bk_color);
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(mask.constScanLine(y - area.top));
    gdi::Pixel* row = surface.MutableRow(y);
    clip.ClipSpan(y, area.left, area.right, [&](std::int32_t a, std::int32_t b) {
      for (std::int32_t x = a; x < b; ++x) {
        const QRgb m = source[x - area.left];
        // Green is tested first, so glyphs win over background. A pixel with neither keeps what
        // the surface already showed.
        if (qGreen(m) >= 128) {
          row[x] = text;
        } else if (qRed(m) >= 128) {
          row[x] = background;
        }
      }
    });
  }
  return move;
}

}  // namespace forms
