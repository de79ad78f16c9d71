#pragma once
// Edge docking on real windows: the main window's 100 ms timer, its position-changed event and the side
// bar's button, applying the rules of edge_docking.h.
#include "platform/form.h"

namespace shell {

// The side bar's creation step: puts it 20 pixels left of the main window and 120 below its top, at its own
// size, without touching its visibility.
void PlaceSideBarBeside(form::Form& main, form::Form& sideBar);

// Starts the docking timer (100 ms) on the main window, makes the side bar follow the main window's moves
// at the right edge, and connects the side bar's button. Both windows must be loaded.
void StartEdgeDocking(form::Form& main, form::Form& sideBar);

}  // namespace shell
