// libFuzzer target: the key chart's save file.
// 1. Any bytes load or are refused without harm; what loads has the declared shape and saves back to the
//    same bytes (a grid of no rows forgets its column count, so only its cells are compared).
// 2. The same bytes with a valid trailer appended, so that the cell records themselves are exercised
//    rather than stopped by the checksum.
// 3. A grid built from the bytes (cells split at 0xFF, rows at 0xFE) saves and loads back cell for cell,
//    short rows padded with empty cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "app/songs/key_chart_file.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "key_chart_file_fuzz: %s\n", what);
  __builtin_trap();
}

void CheckLoad(std::string_view bytes) {
  const std::optional<songs::Grid> grid = songs::ParseGrid(bytes);
  if (!grid) return;
  if (grid->size() > songs::kMaxGridRows) Fail("more rows than allowed");
  std::size_t cellBytes = 0;
  for (const auto& row : *grid) {
    if (row.size() != grid->front().size() || row.size() > songs::kMaxGridColumns) Fail("a ragged grid");
    for (const auto& cell : row) cellBytes += cell.size();
  }
  if (cellBytes > bytes.size()) Fail("the cells hold more bytes than the file");
  const std::string saved = songs::SerializeGrid(*grid);
  if (!grid->empty() && saved != bytes) Fail("a loaded grid does not save back to its file");
  if (songs::ParseGrid(saved) != grid) Fail("a saved grid does not load back");
}

// The body followed by the trailer a save would write for it: "end <FNV-1a of the body>" CR LF.
std::string WithTrailer(std::string_view body) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char b : body) {
    hash ^= b;
    hash *= 16777619u;
  }
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
  return std::string(body) + "end " + digits + "\r\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckLoad(bytes);
  CheckLoad(WithTrailer(bytes));

  songs::Grid grid(1);
  for (char c : bytes) {
    if (c == '\xFE') {
      grid.emplace_back();
    } else if (c == '\xFF' || grid.back().empty()) {
      grid.back().emplace_back(c == '\xFF' ? "" : std::string(1, c));
    } else {
      grid.back().back() += c;
    }
  }
  if (grid.size() > songs::kMaxGridRows) return 0;
  std::size_t columns = 0;
  for (const auto& row : grid) columns = std::max(columns, row.size());
  if (columns > songs::kMaxGridColumns) return 0;

  const std::optional<songs::Grid> loaded = songs::ParseGrid(songs::SerializeGrid(grid));
  if (!loaded) Fail("a saved grid does not load");
  if (loaded->size() != grid.size()) Fail("the row count changed");
  for (std::size_t r = 0; r < grid.size(); ++r) {
    if ((*loaded)[r].size() != columns) Fail("a row lost its padding");
    for (std::size_t c = 0; c < columns; ++c) {
      const std::string expected = c < grid[r].size() ? grid[r][c] : std::string();
      if ((*loaded)[r][c] != expected) Fail("a cell changed");
    }
  }
  return 0;
}
