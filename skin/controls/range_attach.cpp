// The attach routines of sliders, progress bars and up-down controls, which the engine paints whole
// (range_procs.cpp and their painters): each record keeps the orientation and marks its style asks for.
#include <windows.h>

#include <commctrl.h>

#include "skin/controls/attach.h"
#include "skin/controls/attach_support.h"
#include "skin/controls/range_geometry.h"
#include "skin/skinned_window.h"

namespace skin::controls {

static_assert(kTicksNone == TBS_NOTICKS && kTicksTop == TBS_TOP && kTicksBoth == TBS_BOTH);

void AttachSliders(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, TRACKBAR_CLASSW, [&](HWND slider) {
    if (w->registries.sliders.Find(slider)) return;
    const LONG_PTR style = StyleOf(slider);
    SliderRecord record;
    record.control = slider;
    record.vertical = (style & TBS_VERT) != 0;
    record.tickPlacement = SliderTickPlacement(static_cast<unsigned long>(style));
    record.selectionRange = (style & TBS_ENABLESELRANGE) != 0;
    const int index = w->registries.sliders.Append(record);
    w->registries.sliders.At(index).previous = Subclass(slider, Registered::Slider, *w, number, index);
  });
}

void AttachProgressBars(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, PROGRESS_CLASSW, [&](HWND bar) {
    if (w->registries.progressBars.Find(bar)) return;
    ProgressRecord record;
    record.control = bar;
    record.vertical = (StyleOf(bar) & PBS_VERTICAL) != 0;
    const int index = w->registries.progressBars.Append(record);
    w->registries.progressBars.At(index).previous = Subclass(bar, Registered::Progress, *w, number, index);
  });
}

void AttachUpDowns(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, UPDOWN_CLASSW, [&](HWND upDown) {
    if (w->registries.upDowns.Find(upDown)) return;
    UpDownRecord record;
    record.control = upDown;
    record.orientation = (StyleOf(upDown) & UDS_HORZ) ? 1 : 0;
    const int index = w->registries.upDowns.Append(record);
    w->registries.upDowns.At(index).previous = Subclass(upDown, Registered::UpDown, *w, number, index);
  });
}

}  // namespace skin::controls
