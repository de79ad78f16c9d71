#pragma once
// Each control family's own message handling. The engine's one subclass procedure (in attach.cpp) keeps
// the bookkeeping all families share (the registry entry, hover tracking, destruction) and asks the
// control's family first: a family that answers a message itself returns true with the answer in *result;
// one that returns false lets the message take the common path to the control's own procedure. A family
// reaches the control's own procedure (to let it paint into a canvas, say) with platform::DefSubclass, from
// inside the message it is handling.
#include <windows.h>

namespace skin {
struct SkinnedWindow;
}

namespace skin::controls {

struct ControlMessage {
  HWND control;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  SkinnedWindow* owner;  // the skinned window whose registries hold the control
  int index;             // the control's 1-based index in its family's registry
};

// Push buttons, icon and picture buttons, check boxes and radio buttons.
bool ButtonMessage(const ControlMessage& m, LRESULT* result);
// Edit boxes, list controls and combo boxes.
bool EditMessage(const ControlMessage& m, LRESULT* result);
bool ListMessage(const ControlMessage& m, LRESULT* result);
bool ComboMessage(const ControlMessage& m, LRESULT* result);
// Sliders, progress bars and up-down controls.
bool SliderMessage(const ControlMessage& m, LRESULT* result);
bool ProgressMessage(const ControlMessage& m, LRESULT* result);
bool UpDownMessage(const ControlMessage& m, LRESULT* result);
// Headers, labels, grids and containers.
bool HeaderMessage(const ControlMessage& m, LRESULT* result);
bool LabelMessage(const ControlMessage& m, LRESULT* result);
bool GridMessage(const ControlMessage& m, LRESULT* result);
bool ContainerMessage(const ControlMessage& m, LRESULT* result);

// Hover looks, drawn by the engine's hover bookkeeping once when a control becomes the window's hot control
// (`hot`) and once when the mouse leaves it.
void ButtonHoverLook(const ControlMessage& m, bool hot);
void EditHoverLook(const ControlMessage& m, bool hot);
void ListHoverLook(const ControlMessage& m, bool hot);
void ComboHoverLook(const ControlMessage& m, bool hot);

}  // namespace skin::controls
