#include "app/songs/key_chart_file.h"

#include <algorithm>
#include <cstdint>

namespace songs {
namespace {

constexpr std::string_view kMagic = "LanxiGrid 1 ";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTrailerWord = "end ";
constexpr std::size_t kChecksumDigits = 8;
constexpr std::size_t kTrailerSize = kTrailerWord.size() + kChecksumDigits + kLineEnd.size();
// The shortest cell record, "0:" CR LF, bounds how many cells a file of a given size can describe.
constexpr std::size_t kMinCellRecordSize = 4;
// Nine digits keep every length below 10^9, well inside size_t on a 32-bit build.
constexpr std::size_t kMaxLengthDigits = 9;

std::uint32_t Fnv1a(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char b : bytes) {
    hash ^= b;
    hash *= 16777619u;
  }
  return hash;
}

std::string ToHex8(std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(kChecksumDigits, '0');
  for (std::size_t i = kChecksumDigits; i-- > 0; value >>= 4) text[i] = kDigits[value & 0xF];
  return text;
}

// Reads the bytes of the input one field at a time; any mismatch leaves it failed for good.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool Literal(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  // A decimal number of 1 to kMaxLengthDigits digits, no sign, no leading zero except "0" itself.
  bool Number(std::size_t& value) {
    std::size_t digits = 0;
    value = 0;
    while (digits < rest_.size() && rest_[digits] >= '0' && rest_[digits] <= '9') {
      if (digits == kMaxLengthDigits) return false;
      value = value * 10 + static_cast<std::size_t>(rest_[digits] - '0');
      ++digits;
    }
    if (digits == 0 || (digits > 1 && rest_[0] == '0')) return false;
    rest_.remove_prefix(digits);
    return true;
  }

  bool Bytes(std::size_t count, std::string& out) {
    if (count > rest_.size()) return false;
    out.assign(rest_.substr(0, count));
    rest_.remove_prefix(count);
    return true;
  }

  std::size_t Remaining() const { return rest_.size(); }

 private:
  std::string_view rest_;
};

}  // namespace

std::string SerializeGrid(const Grid& grid) {
  std::size_t columns = 0;
  for (const auto& row : grid) columns = std::max(columns, row.size());

  std::string out;
  out += kMagic;
  out += std::to_string(grid.size());
  out += ' ';
  out += std::to_string(columns);
  out += kLineEnd;
  for (const auto& row : grid) {
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string_view cell = c < row.size() ? std::string_view(row[c]) : std::string_view();
      out += std::to_string(cell.size());
      out += ':';
      out += cell;
      out += kLineEnd;
    }
  }
  const std::uint32_t checksum = Fnv1a(out);
  out += kTrailerWord;
  out += ToHex8(checksum);
  out += kLineEnd;
  return out;
}

std::optional<Grid> ParseGrid(std::string_view bytes) {
  // The trailer goes first: a file that was cut short or changed anywhere fails here before any cell is
  // read or any memory is reserved.
  if (bytes.size() < kTrailerSize) return std::nullopt;
  const std::string_view body = bytes.substr(0, bytes.size() - kTrailerSize);
  const std::string_view trailer = bytes.substr(body.size());
  if (trailer != std::string(kTrailerWord) + ToHex8(Fnv1a(body)) + std::string(kLineEnd)) return std::nullopt;

  Reader reader(body);
  std::size_t rows = 0;
  std::size_t columns = 0;
  if (!reader.Literal(kMagic) || !reader.Number(rows) || !reader.Literal(" ") || !reader.Number(columns) ||
      !reader.Literal(kLineEnd)) {
    return std::nullopt;
  }
  if (rows > kMaxGridRows || columns > kMaxGridColumns) return std::nullopt;
  if (rows * columns > reader.Remaining() / kMinCellRecordSize) return std::nullopt;

  Grid grid(rows, std::vector<std::string>(columns));
  for (auto& row : grid) {
    for (auto& cell : row) {
      std::size_t length = 0;
      if (!reader.Number(length) || !reader.Literal(":") || !reader.Bytes(length, cell) ||
          !reader.Literal(kLineEnd)) {
        return std::nullopt;
      }
    }
  }
  if (reader.Remaining() != 0) return std::nullopt;
  return grid;
}

}  // namespace songs
