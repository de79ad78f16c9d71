#include "skin/controls/attach.h"

#include <commctrl.h>
#include <windowsx.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/window_subclass.h"
#include "skin/controls/attach_support.h"
#include "skin/controls/canvas.h"
#include "skin/controls/family_procs.h"
#include "skin/controls/properties.h"
#include "skin/controls/range_geometry.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

// The engine's record of a subclassed control, kept beside its family's record.
struct Entry {
  Registered registry;
  SkinnedWindow* owner;
  int index;
  WNDPROC previous;
  int hoverRepaints = 0;
  // Where the control's background comes from, found when it is first painted after its attach and again
  // when it is stale (canvas.h).
  Backdrop backdrop;
};

// The entries the engine keeps, by control. A control's entry is found through its subclass chain, where
// the engine's link holds it as its reference data (EntryOf); this list owns them and knows each window's.
std::unordered_map<HWND, std::unique_ptr<Entry>>& Entries() {
  static std::unordered_map<HWND, std::unique_ptr<Entry>> entries;
  return entries;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);

// The engine's place in each control's subclass chain.
constexpr UINT_PTR kSubclassId = 0x534B494E;  // "SKIN"

// The control's entry; nullptr when the engine has not subclassed it (or has left it).
Entry* EntryOf(HWND control) {
  DWORD_PTR entry = 0;
  if (!platform::FindSubclass(control, &ControlProc, kSubclassId, &entry)) return nullptr;
  return reinterpret_cast<Entry*>(entry);
}

// This mapping also decides who has a hover look: progress bars, labels, grids and containers fall
// to kFamilyNone, and ControlProc then skips hover tracking for them.
int FamilyOf(Registered registry) {
  switch (registry) {
    case Registered::Button:
      return kFamilyButton;
    case Registered::Edit:
      return kFamilyEdit;
    case Registered::List:
      return kFamilyList;
    case Registered::Combo:
      return kFamilyCombo;
    case Registered::Slider:
      return kFamilySlider;
    case Registered::UpDown:
      return kFamilyUpDown;
    case Registered::Header:
      return kFamilyHeader;
    default:
      return kFamilyNone;
  }
}

// The control's hover look is drawn by its family's painter; for a family without one, asking the control to
// paint itself again stands in for it.
void RepaintHover(HWND control, Entry& entry, bool hot) {
  ++entry.hoverRepaints;
  const UINT msg = hot ? WM_MOUSEMOVE : WM_MOUSELEAVE;
  const ControlMessage m{control, msg, 0, 0, entry.owner, entry.index};
  switch (entry.registry) {
    case Registered::Button:
      ButtonHoverLook(m, hot);
      return;
    case Registered::Edit:
      EditHoverLook(m, hot);
      return;
    case Registered::List:
      ListHoverLook(m, hot);
      return;
    case Registered::Combo:
      ComboHoverLook(m, hot);
      return;
    default:
      InvalidateRect(control, nullptr, FALSE);
      return;
  }
}

// The mouse moved over a control with a hover look: repaint once when it becomes the window's hot control.
void TrackHover(HWND control, Entry& entry, LPARAM lParam) {
  // Windows ends leave tracking once it has sent WM_MOUSELEAVE, so tracking is requested again on
  // each move.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, control, 0};
  TrackMouseEvent(&track);
  HotControl& hot = entry.owner->hot;
  const int family = FamilyOf(entry.registry);
  int half = 0;
  if (entry.registry == Registered::UpDown) {
    RECT rc{};
    GetClientRect(control, &rc);
    const bool horizontal = (StyleOf(control) & UDS_HORZ) != 0;
    half = UpDownHalf(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), rc.right, rc.bottom, horizontal);
  }
  hot.hotControl = entry.index;
  // An index is unique only within its registry: button 2 and list 2 differ by `hotKind` alone.
  // Edits also compare the parent, and an up-down compares the half under the pointer, so that
  // moving from one arrow to the other repaints although the control is the same.
  bool same = hot.prevHotControl == hot.hotControl && hot.hotKind == family;
  if (entry.registry == Registered::Edit) same = same && hot.hotParent == GetParent(control);
  if (entry.registry == Registered::UpDown) same = same && hot.hotHalf == half;
  if (same) return;
  // During this repaint `hotControl` already names the new control while `prevHotControl` still
  // holds the former one; the remaining hover fields follow afterwards.
  RepaintHover(control, entry, true);
  hot.prevHotControl = hot.hotControl;
  hot.hotKind = family;
  if (entry.registry == Registered::Edit) hot.hotParent = GetParent(control);
  hot.hotHalf = half;
}

bool HasHoverLook(Registered registry) { return FamilyOf(registry) != kFamilyNone; }

using FamilyHandler = bool (*)(const ControlMessage&, LRESULT*);

FamilyHandler HandlerOf(Registered registry) {
  switch (registry) {
    case Registered::Button:
      return &ButtonMessage;
    case Registered::Edit:
      return &EditMessage;
    case Registered::List:
      return &ListMessage;
    case Registered::Combo:
      return &ComboMessage;
    case Registered::Slider:
      return &SliderMessage;
    case Registered::Progress:
      return &ProgressMessage;
    case Registered::UpDown:
      return &UpDownMessage;
    case Registered::Header:
      return &HeaderMessage;
    case Registered::Label:
      return &LabelMessage;
    case Registered::Grid:
      return &GridMessage;
    case Registered::Container:
      return &ContainerMessage;
  }
  return nullptr;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR refData) {
  auto passOn = [&] { return platform::DefSubclass(hwnd, msg, wParam, lParam); };
  auto* found = reinterpret_cast<Entry*>(refData);
  if (!found) return passOn();
  Entry& entry = *found;
  if (msg == WM_WINDOWPOSCHANGED) {
    // A control or container moved (or its frame changed): its place, and its children's, in the picture
    // behind them is found again.
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (pos && (!(pos->flags & SWP_NOMOVE) || (pos->flags & SWP_FRAMECHANGED))) BackdropsChanged();
  }
  if (msg != WM_NCDESTROY) {
    if (FamilyHandler handler = HandlerOf(entry.registry)) {
      // The family may answer; the entry is looked up again afterwards, since its handler can run code
      // that attaches or forgets controls.
      LRESULT result = 0;
      const ControlMessage m{hwnd, msg, wParam, lParam, entry.owner, entry.index};
      if (handler(m, &result)) return result;
      found = EntryOf(hwnd);
      if (!found) return passOn();
    }
  }
  Entry& current = *found;
  switch (msg) {
    case WM_MOUSEMOVE:
      if (HasHoverLook(current.registry)) TrackHover(hwnd, current, lParam);
      break;
    case WM_MOUSELEAVE:
      if (HasHoverLook(current.registry)) {
        current.owner->hot.prevHotControl = 0;
        RepaintHover(hwnd, current, false);
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      if (current.registry == Registered::Combo || current.registry == Registered::Container) {
        LRESULT brush = 0;
        const ColourAsker asker =
            current.registry == Registered::Combo ? ColourAsker::kComboBox : ColourAsker::kContainer;
        if (AnswerControlColour(msg, wParam, lParam, &brush, asker)) return brush;
      }
      break;
    case WM_NCDESTROY: {
      // The control is gone; its record stays with its window until the window goes. Its chain goes with
      // this message.
      Entries().erase(hwnd);
      const LRESULT result = passOn();
      // What was kept for it goes with it: its background brush and its properties' values.
      FreeControlBrush(hwnd);
      prop::Forget(hwnd);
      return result;
    }
    default:
      break;
  }
  return passOn();
}

}  // namespace

WNDPROC EnterChain(HWND control, Registered registry, SkinnedWindow& owner, int index) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
  std::unique_ptr<Entry>& kept = Entries()[control];
  // An entry entered again is changed where it is: a message of the control may be using it.
  if (kept) {
    *kept = Entry{registry, &owner, index, previous};
  } else {
    kept = std::make_unique<Entry>(Entry{registry, &owner, index, previous});
  }
  platform::SetSubclass(control, &ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(kept.get()));
  // A new container changes the backdrop of the controls inside it.
  if (registry == Registered::Container || registry == Registered::Grid) BackdropsChanged();
  return previous;
}

WNDPROC Subclass(HWND control, Registered registry, SkinnedWindow& owner, int number, int index) {
  const WNDPROC previous = EnterChain(control, registry, owner, index);
  prop::Set(control, prop::kIndex, index);
  prop::Set(control, prop::kWindowNumber, number);
  prop::SetHandle(control, prop::kPreviousProc, previous);
  return previous;
}

bool FindGridEntry(HWND control, WNDPROC* previous) {
  const Entry* entry = EntryOf(control);
  if (!entry || entry->registry != Registered::Grid) return false;
  *previous = entry->previous;
  return true;
}

// FindOwnerWindow's 0 for "no owner" is passed straight into this lookup; callers test the
// pointer, not the number.
SkinnedWindow* Owner(int number) { return SkinExists() ? Skin().Window(number) : nullptr; }

// Only the scans by control class ask this. AttachContainer, AttachGridControl and
// AttachPictureButton work without it, so with control skinning switched off a container is still
// attached while the scan of its children does nothing.
bool Skinning() { return SkinExists() && Skin().State().skinControls; }

FontSpec FontWithDefaults(HWND control) {
  FontSpec font = ReadControlFont(control);
  if (font.name.empty()) font.name = L"宋体";
  if (font.size == 0) font.size = 12;
  return font;
}

int FindOwnerWindow(HWND window) {
  if (!SkinExists()) return 0;
  // The search begins at the parent, so `window` itself is not considered, and the nearest
  // ancestor with a skin number wins. For a popup window GetParent gives the owner, so the walk
  // can continue from a dialog to the window that owns it.
  for (HWND h = GetParent(window); h; h = GetParent(h)) {
    if (int number = Skin().NumberOf(h)) return number;
  }
  return 0;
}

// Covers the direct children of `parent` only; deeper ones are reached when AttachContainer calls
// this for their own parent. Labels are not included and need a separate call to AttachLabels.
void AttachControls(int number, HWND parent) {
  AttachPushButtons(number, parent);
  AttachCheckAndRadioButtons(number, parent);
  AttachEditsAndCombos(number, parent);
  AttachSliders(number, parent);
  AttachProgressBars(number, parent);
  AttachListControls(number, parent);
  AttachUpDowns(number, parent);
  AttachHeaders(number, parent);
}

int HoverRepaintCount(HWND control) {
  const Entry* entry = EntryOf(control);
  return entry ? entry->hoverRepaints : 0;
}

Backdrop BackdropOf(HWND control) {
  Entry* entry = EntryOf(control);
  if (!entry) return FindBackdrop(control);
  Backdrop& kept = entry->backdrop;
  if (kept.change != BackdropChanges() || kept.parent != GetParent(control)) kept = FindBackdrop(control);
  return kept;
}

void ForgetControlsOf(const SkinnedWindow& window) {
  BackdropsChanged();
  for (auto it = Entries().begin(); it != Entries().end();) {
    if (it->second->owner == &window) {
      // The control outlives its window's skin only for the moment of the window's own destruction: the
      // engine leaves its chain so that no message reaches a forgotten record.
      platform::RemoveSubclass(it->first, &ControlProc, kSubclassId);
      it = Entries().erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace skin::controls
