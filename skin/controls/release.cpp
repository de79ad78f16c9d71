#include "skin/controls/release.h"

#include "skin/controls/attach.h"
#include "skin/controls/button_layers.h"
#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

template <typename Record>
void Renumber(Registry<Record>& registry, const wchar_t* property, int number) {
  registry.ForEach([&](int, Record& record) {
    if (record.control && IsWindow(record.control)) prop::Set(record.control, property, number);
  });
}

}  // namespace

void ReleaseWindowSkin(HWND window) {
  if (!SkinExists()) return;
  SkinObject& skin = Skin();
  const int number = skin.NumberOf(window);
  SkinnedWindow* w = skin.Window(number);
  if (!w) return;
  // The background brushes handed out to its controls (kept in "Kj_dxjb" and "Kj_wtjb").
  FreeControlBrushes(window);
  // The captions kept for its buttons, and the idle canvases kept for later paints.
  w->registries.buttons.ForEach([](int, ButtonRecord& button) { ForgetButtonLayers(button.control); });
  FreeIdleCanvases();
  // memDC's first bitmap goes back into it ("Ck_Ycjdx" holds the same); the ones the engine made are freed.
  w->mem.Free();
  w->caption.Free();
  w->status.Free();
  w->backgroundLayer.Free();
  prop::Remove(window, prop::kFirstSelected);
  prop::Remove(window, prop::kOffscreenBitmap);
  ForgetControlsOf(*w);
  skin.RemoveWindow(number);

  for (int j = 1; j <= skin.WindowCount(); ++j) {
    SkinnedWindow* other = skin.Window(j);
    prop::Set(other->hwnd, prop::kIndex, j);
    Registries& r = other->registries;
    Renumber(r.listControls, prop::kWindowNumber, j);
    Renumber(r.buttons, prop::kWindowNumber, j);
    Renumber(r.edits, prop::kWindowNumber, j);
    Renumber(r.comboBoxes, prop::kWindowNumber, j);
    Renumber(r.headers, prop::kWindowNumber, j);
    Renumber(r.upDowns, prop::kWindowNumber, j);
    Renumber(r.sliders, prop::kWindowNumber, j);
    Renumber(r.progressBars, prop::kWindowNumber, j);
    Renumber(r.labels, prop::kWindowNumber, j);
    Renumber(r.containers, prop::kWindowNumber, j);
    Renumber(r.grids, prop::kGridWindow, j);
  }
}

}  // namespace skin::controls
