#pragma once
// The key chart's save file ("gjbg.ini", despite its name not an INI file): every cell of the grid as GBK
// bytes, kept exactly. Layout, all counts in decimal ASCII:
//
//   LanxiGrid 1 <rows> <columns> CR LF
//   <byte length>:<cell bytes> CR LF        once per cell, row by row
//   end <FNV-1a of every byte before "end", 8 lowercase hex digits> CR LF
//
// The length prefix lets a cell hold any byte (tabs, CR, LF, backslashes, 0x00, GBK trail bytes); the
// checksum and the exact layout turn a truncated or damaged file into "nothing loaded" rather than a grid
// with shifted or half-read cells.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songs {

// Rows of cells; a row shorter than the longest is saved padded with empty cells.
using Grid = std::vector<std::vector<std::string>>;

// Bounds on what a file may declare, far above the 13 x 9 key chart, so a damaged header cannot make the
// reader reserve more than the file itself could hold.
inline constexpr std::size_t kMaxGridRows = 4096;
inline constexpr std::size_t kMaxGridColumns = 256;

std::string SerializeGrid(const Grid& grid);

// The grid held in `bytes`, or nothing when they are not one complete, unchanged save file. The result
// always has rows x columns cells as declared in the header.
std::optional<Grid> ParseGrid(std::string_view bytes);

}  // namespace songs
