/*
 * Turns the bytes of a metafile into a Document whose records are offsets and lengths, not copies
 * of parameters. The read methods of ParamReader all go through Bytes, which alone moves the
 * position and sets the failed flag. ReadWmf reads the headers in file order with one reader, then
 * steps from record to record by their sizes. A bad header fails the whole read, while a broken
 * record chain keeps the records listed so far.
 */
#include "wmf_reader.h"

#include "wmf_records.h"

namespace graphics::wmf {

std::uint8_t ParamReader::U8() {
  const auto b = Bytes(1);
  return b.empty() ? 0 : b[0];
}

std::uint16_t ParamReader::U16() {
  const auto b = Bytes(2);
  return b.empty() ? 0 : static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ParamReader::U32() {
  const auto b = Bytes(4);
  if (b.empty()) return 0;
  // Each byte is widened before the shift, since 0x80 or more shifted by 24 does not fit in an
  // int.
  return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) |
         (std::uint32_t{b[3]} << 24);
}

std::span<const std::uint8_t> ParamReader::Bytes(std::size_t n) {
  if (failed_ || n > remaining()) {
    failed_ = true;
    // Going to the end leaves nothing remaining, so after one short read a smaller one cannot pick
    // up bytes of the wrong field.
    pos_ = data_.size();
    return {};
  }
  const auto out = data_.subspan(pos_, n);
  pos_ += n;
  return out;
}

namespace {

constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kRecordHeaderSize = 6;

Result<PlaceableHeader> ReadPlaceable(ParamReader& in) {
  PlaceableHeader h;
  in.Skip(4);  // the key, already checked
  in.Skip(2);  // the handle, always 0 in a file
  h.left = in.I16();
  h.top = in.I16();
  h.right = in.I16();
  h.bottom = in.I16();
  h.inch = in.U16();
  in.Skip(4);  // reserved
  in.Skip(2);  // the checksum, not trusted
  if (in.failed()) return Fail(DecodeFailure::kTruncated, "placeable header");
  return h;
}

// The metafile header: type 1 (memory) or 2 (disk), header size 9 words, version 1 or 3.
Result<std::uint16_t> ReadHeader(ParamReader& in) {
  const std::uint16_t type = in.U16();
  const std::uint16_t header_words = in.U16();
  const std::uint16_t version = in.U16();
  in.Skip(4);  // total size in words, not trusted
  const std::uint16_t objects = in.U16();
  in.Skip(4);  // largest record, not trusted
  in.Skip(2);  // number of parameters, unused
  if (in.failed()) return Fail(DecodeFailure::kTruncated, "metafile header");
  if ((type != 1 && type != 2) || header_words != 9)
    return Fail(DecodeFailure::kBadSignature, "not a metafile header");
  if (version != 0x0100 && version != 0x0300)
    return Fail(DecodeFailure::kBadHeader, "metafile version");
  return objects;
}

}  // namespace

Result<Document> ReadWmf(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxFileBytes) return Fail(DecodeFailure::kTooLarge, "metafile too large");
  Document doc;
  ParamReader in(bytes);
  std::size_t start = 0;
  {
    // A second reader looks at the key so that `in` stays at 0, where the metafile header begins
    // if there is no key.
    ParamReader key(bytes);
    if (key.U32() == kPlaceableKey) {
      auto placeable = ReadPlaceable(in);
      if (!placeable) return placeable.error();
      doc.placeable = placeable.value();
      start = kPlaceableSize;
    }
  }
  auto objects = ReadHeader(in);
  if (!objects) return objects.error();
  doc.object_count = objects.value();

  std::size_t pos = start + kHeaderSize;
  bool eof = false;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < kRecordHeaderSize) {
      doc.damage = Damage::kRecordPastEnd;
      break;
    }
    ParamReader rec(bytes.subspan(pos, kRecordHeaderSize));
    // Held in 64 bits so that doubling cannot wrap: 0x80000001 words would become 2 bytes in 32
    // bits.
    const std::uint64_t words = rec.U32();
    const std::uint16_t function = rec.U16();
    // Tested before the size, so this record ends the list whatever size it carries.
    if (function == kEof) {
      eof = true;
      break;
    }
    if (words < 3) {
      doc.damage = Damage::kRecordTooShort;
      break;
    }
    if (words * 2 > bytes.size() - pos) {
      doc.damage = Damage::kRecordPastEnd;
      break;
    }
    // Reached only with another whole record waiting, so exactly kMaxRecords followed by kEof is
    // no damage.
    if (doc.records.size() == kMaxRecords) {
      doc.damage = Damage::kTooManyRecords;
      break;
    }
    // With 5 words at pos 18, the offset is 24, the length 4 and the next record starts at 28.
    doc.records.push_back({function, static_cast<std::uint32_t>(pos + kRecordHeaderSize),
                           static_cast<std::uint32_t>(words * 2 - kRecordHeaderSize)});
    pos += words * 2;
  }
  if (!eof && doc.damage == Damage::kNone) doc.damage = Damage::kNoEof;
  // Copied from the very start, placeable header included, because the record offsets count from
  // there.
  doc.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
  return doc;
}

}  // namespace graphics::wmf
