// The attach routines of headers, labels, grids and containers (tab controls, group boxes). A container's
// own children are attached like a window's; a grid keeps its own painting, keyed onto the background by
// the family's procedure (container_procs.cpp).
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "skin/controls/attach.h"
#include "skin/controls/attach_support.h"
#include "skin/controls/canvas.h"
#include "skin/controls/properties.h"
#include "skin/skinned_window.h"

namespace skin::controls {

void AttachHeaders(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, WC_HEADERW, [&](HWND header) {
    if (w->registries.headers.Find(header)) return;
    HeaderRecord record;
    record.control = header;
    record.buttons = (StyleOf(header) & HDS_BUTTONS) != 0;
    record.imageList = reinterpret_cast<HANDLE>(SendMessageW(header, HDM_GETIMAGELIST, 0, 0));
    const int index = w->registries.headers.Append(std::move(record));
    w->registries.headers.At(index).previous = Subclass(header, Registered::Header, *w, number, index);
  });
}

void AttachLabels(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, L"Static", [&](HWND label) {
    if (w->registries.labels.Find(label)) return;
    const LONG_PTR style = StyleOf(label);
    LabelRecord record;
    record.control = label;
    record.content = (style & 0x3) == 0x3 ? 3 : ((style & 0xE) == 0xE ? 2 : 1);
    record.placement = (style & 0x200) ? 2 : (style & 0x40) ? 3 : (style & 0x400) ? 1 : 0;
    record.font = ReadControlFont(label);
    if (record.font.name.empty()) record.font = ReadControlFont(GetParent(label));
    if (record.font.name.empty()) record.font.name = L"宋体";
    if (record.font.size == 0) record.font.size = 12;
    const int index = w->registries.labels.Append(std::move(record));
    w->registries.labels.At(index).previous = Subclass(label, Registered::Label, *w, number, index);
  });
}

bool AttachContainer(HWND container, bool painted, Colour backColour, int alpha, bool border) {
  const int number = FindOwnerWindow(container);
  SkinnedWindow* w = Owner(number);
  if (!w) return false;
  if (w->registries.containers.Find(container)) return true;
  ContainerRecord record;
  record.control = container;
  record.backColour = backColour;
  record.alpha = alpha;
  record.border = border;
  record.painted = painted;
  record.groupBox = HasClass(container, L"Button") && (StyleOf(container) & 0x4);
  if (record.groupBox) record.captionFont = ReadControlFont(container);
  const int index = w->registries.containers.Append(std::move(record));
  AttachControls(number, container);
  ContainerRecord& added = w->registries.containers.At(index);
  if (WNDPROC gridPrevious = nullptr; FindGridEntry(container, &gridPrevious)) {
    // A grid with children keeps its one place in the chain and its entry as a grid: attaching it again
    // as a container would take its grid painting away.
    added.previous = gridPrevious;
    prop::Set(container, prop::kIndex, index);
    prop::Set(container, prop::kWindowNumber, number);
    prop::SetHandle(container, prop::kPreviousProc, added.previous);
  } else {
    added.previous = Subclass(container, Registered::Container, *w, number, index);
  }
  HWND provider = nullptr;
  for (HWND h = GetParent(container); h; h = GetParent(h)) {
    if (prop::Get(h, prop::kProvidesBackground) == 1) {
      provider = h;
      break;
    }
  }
  prop::SetHandle(container, prop::kProviderAbove, provider);
  return true;
}

bool AttachGridControl(HWND control, Colour keyColour, Colour tintColour, int tintAlpha) {
  const int number = FindOwnerWindow(control);
  SkinnedWindow* w = Owner(number);
  if (!w) return false;
  if (w->registries.grids.Find(control)) return true;
  GridRecord record;
  record.control = control;
  record.keyColour = keyColour;
  const int index = w->registries.grids.Append(record);
  const WNDPROC previous = EnterChain(control, Registered::Grid, *w, index);
  w->registries.grids.At(index).previous = previous;
  prop::Set(control, prop::kGridIndex, index);
  prop::Set(control, prop::kGridWindow, number);
  prop::SetHandle(control, prop::kGridProc, previous);
  if (GetWindow(control, GW_CHILD)) AttachContainer(control, false, tintColour, tintAlpha, false);
  return true;
}

}  // namespace skin::controls
