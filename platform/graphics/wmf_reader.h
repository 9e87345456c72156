// Reads a Windows metafile into its header and a list of records, without interpreting them.
//
// The file may start with the 22-byte placeable header (key 0x9AC6CDD7; its checksum is not
// trusted, since writers get it wrong). The metafile header's size and maximum-record fields
// are not trusted either: files count the placeable header in the size or give a maximum larger
// than any record. Every record is checked to lie inside the data before it is listed. A record
// chain that breaks (a size below the record header, or a record running past the end) ends the
// list there, and the document says where and why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec_result.h"

namespace graphics::wmf {

// Limits checked before anything is allocated for a record or the object table.
inline constexpr std::size_t kMaxRecords = 1 << 20;
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
// A DIB inside a record may have at most this many pixels (64 MiB as a surface), whatever
// its compression would let it claim.
inline constexpr std::int64_t kMaxDibPixels = std::int64_t{1} << 24;

inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// The placeable header's bounding box in metafile units and the units per inch.
struct PlaceableHeader {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = 0;
  std::int16_t bottom = 0;
  std::uint16_t inch = 0;
};

// One record: its function number and where its parameters lie in the document's bytes.
struct Record {
  std::uint16_t function = 0;
  std::uint32_t offset = 0;  // of the first parameter byte
  std::uint32_t length = 0;  // parameter bytes
};

// Why a record list ended before a META_EOF record.
enum class Damage {
  kNone,
  kRecordTooShort,  // a record size below the six-byte record header
  kRecordPastEnd,   // a record that runs past the end of the data
  kTooManyRecords,  // more than kMaxRecords
  kNoEof,           // the data ended between records without a META_EOF
};

struct Document {
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // the whole file as read
  std::optional<PlaceableHeader> placeable;
  std::uint16_t object_count = 0;  // entries of the object table
  std::vector<Record> records;     // up to, not including, META_EOF
  Damage damage = Damage::kNone;

  // The parameter bytes of a record.
  [[nodiscard]] std::span<const std::uint8_t> Params(const Record& r) const {
    return std::span<const std::uint8_t>(*bytes).subspan(r.offset, r.length);
  }
};

// Fails only when there is no metafile header at all (too short, or not a metafile);
// damage after the header is reported in Document::damage.
[[nodiscard]] Result<Document> ReadWmf(std::span<const std::uint8_t> bytes);

// A bounds-checked little-endian reader over a record's parameters. A read past the end
// returns 0 and sets the failed flag, so a handler reads its fields and then checks once.
class ParamReader {
 public:
  explicit ParamReader(std::span<const std::uint8_t> data) : data_(data) {}

  [[nodiscard]] std::uint16_t U16();
  [[nodiscard]] std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  [[nodiscard]] std::uint32_t U32();
  [[nodiscard]] std::uint8_t U8();
  // The next n bytes; an empty span (and failed) when fewer remain.
  [[nodiscard]] std::span<const std::uint8_t> Bytes(std::size_t n);
  void Skip(std::size_t n) { (void)Bytes(n); }

  [[nodiscard]] std::size_t remaining() const { return data_.size() - pos_; }
  [[nodiscard]] std::span<const std::uint8_t> rest() const { return data_.subspan(pos_); }
  [[nodiscard]] bool failed() const { return failed_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace graphics::wmf
