/*
 * Converts between the grid's wide strings and the store's byte strings, cell by cell and in the
 * same row order, while the store alone handles the file.
 */
#include "app/songs/key_chart_cells.h"

#include "platform/text_encoding.h"

namespace songs {

bool LoadKeyChart(platform::GridControl& grid, KeyChartStore& store) {
  const std::optional<Grid> chart = store.Load();
  if (!chart) return false;
  platform::GridControl::Cells cells;
  cells.reserve(chart->size());
  for (const auto& row : *chart) {
    auto& texts = cells.emplace_back();
    texts.reserve(row.size());
    for (const std::string& cell : row) texts.push_back(platform::FromGbk(cell));
  }
  // The grid is first touched here, once every cell is converted and the early return is past.
  grid.SetAllCells(cells);
  return true;
}

bool SaveKeyChart(const platform::GridControl& grid, KeyChartStore& store) {
  Grid chart;
  for (const auto& row : grid.AllCells()) {
    auto& bytes = chart.emplace_back();
    bytes.reserve(row.size());
    for (const std::wstring& cell : row) bytes.push_back(platform::ToGbk(cell));
  }
  return store.Save(chart);
}

}  // namespace songs
