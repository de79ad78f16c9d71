#pragma once
// The key chart grid's cells to and from its file: GBK bytes on disk, UTF-16 in the grid.
#include "app/songs/key_chart_store.h"
#include "platform/grid_control.h"

namespace songs {

// Fills `grid` with the chart `store` holds (dimensions and every cell). False, with the grid unchanged, when
// there is nothing to load (see KeyChartStore::Load).
bool LoadKeyChart(platform::GridControl& grid, KeyChartStore& store);

// Saves every cell of `grid` through `store`; false when it could not be written.
bool SaveKeyChart(const platform::GridControl& grid, KeyChartStore& store);

}  // namespace songs
