// Builds metafiles byte by byte for the metafile tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace wmftest {

// Collects records as little-endian bytes and joins them into a complete metafile when Bytes is
// called. The setters return the builder for chaining; records come out in the order added, while
// the box, object count and end marker may be set at any point before Bytes. Bytes changes
// nothing, so a builder can be extended and written again.
struct Box {
  std::int16_t left, top, right, bottom;
  std::uint16_t inch;
};

class WmfBuilder {
 public:
  // A record: size in words, function, 16-bit parameters in file order.
  WmfBuilder& Record(std::uint16_t function, std::initializer_list<int> params) {
    records_.push_back({});
    auto& r = records_.back();
    // Three words for the size field and function, then one per parameter: four parameters give 7.
    Put32(r, std::uint32_t(3 + params.size()));
    Put16(r, function);
    // Negative values wrap to two's complement, so -1 is stored as 0xFFFF.
    for (const int p : params) Put16(r, std::uint16_t(p));
    return *this;
  }
  // A record whose size field says `words` whatever its real length.
  WmfBuilder& RawRecord(std::uint32_t words, std::uint16_t function,
                        std::initializer_list<int> params = {}) {
    records_.push_back({});
    auto& r = records_.back();
    Put32(r, words);
    Put16(r, function);
    for (const int p : params) Put16(r, std::uint16_t(p));
    return *this;
  }
  WmfBuilder& Placeable(Box box) {
    box_ = box;
    return *this;
  }
  WmfBuilder& Objects(std::uint16_t n) {
    objects_ = n;
    return *this;
  }
  WmfBuilder& NoEof() {
    eof_ = false;
    return *this;
  }

  [[nodiscard]] std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> body;
    std::size_t max_record = 3;
    for (const auto& r : records_) {
      body.insert(body.end(), r.begin(), r.end());
      // Uses the real length, not the size a raw record claims.
      max_record = std::max(max_record, r.size() / 2);
    }
    if (eof_) {
      const std::uint8_t eof[6] = {3, 0, 0, 0, 0, 0};
      body.insert(body.end(), eof, eof + 6);
    }
    std::vector<std::uint8_t> out;
    if (box_) {
      Put32(out, 0x9AC6CDD7);
      Put16(out, 0);
      Put16(out, std::uint16_t(box_->left));
      Put16(out, std::uint16_t(box_->top));
      Put16(out, std::uint16_t(box_->right));
      Put16(out, std::uint16_t(box_->bottom));
      Put16(out, box_->inch);
      Put32(out, 0);
      Put16(out, 0);  // checksum: not trusted, so left wrong on purpose
    }
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    // The header's own 9 words plus the body; the 22-byte placeable header is not counted. One
    // 7-word record and the end marker give 19.
    Put32(out, std::uint32_t(9 + body.size() / 2));
    Put16(out, objects_);
    Put32(out, std::uint32_t(max_record));
    Put16(out, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }

  // Lo before Hi passes a 32-bit value as two parameters in file order: 0x00CC0020 gives 0x0020,
  // then 0x00CC.
  static int Lo(std::uint32_t v) { return int(v & 0xFFFF); }
  static int Hi(std::uint32_t v) { return int(v >> 16); }

 private:
  static void Put16(std::vector<std::uint8_t>& v, std::uint16_t w) {
    v.push_back(std::uint8_t(w));
    v.push_back(std::uint8_t(w >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& v, std::uint32_t w) {
    Put16(v, std::uint16_t(w));
    Put16(v, std::uint16_t(w >> 16));
  }

  std::vector<std::vector<std::uint8_t>> records_;
  std::optional<Box> box_;
  std::uint16_t objects_ = 4;
  bool eof_ = true;
};

}  // namespace wmftest
