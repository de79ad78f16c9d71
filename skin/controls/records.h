#pragma once
// What the control skinning engine keeps about each control of a skinned window: one record a control, in
// one 1-based registry per control family (the registries are fields of the window's SkinnedWindow).
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "skin/colour.h"
#include "skin/gdiplus/picture.h"
#include "skin/gdiplus/tooltip.h"

namespace skin::controls {

using gdiplus::Bytes;

// Family codes, as the hot-control bookkeeping stores them.
enum Family : int {
  kFamilyButton = 0,
  kFamilyEdit = 1,
  kFamilySlider = 2,
  kFamilyCombo = 3,
  kFamilyList = 4,
  kFamilyUpDown = 8,
  kFamilyHeader = 9,
  kFamilyNone = -1,  // progress bars, labels, grids, containers: no hover look
};

enum ButtonKind : int {
  kPushButton = 0,
  kIconButton = 1,
  kPictureButton = 3,
  kRadioButton = 4,
  kCheckBox = 5,
};

struct FontSpec {
  std::wstring name;
  int size = 0;   // pixels
  int style = 0;  // GDI+ style bits: 1 bold, 2 italic, 4 underline, 8 strikeout
};

struct ButtonRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  int kind = kPushButton;
  Bytes normalImage, hoverImage, pressedImage, disabledImage;
  int value = 0;  // icon buttons: 1 = picture beside the caption, 0 = above it
  std::wstring caption;
  bool focused = false;
  bool hot = false;  // the mouse is over it: its next paint shows the hover look
  bool checked = false;
  HWND scannedParent = nullptr;  // the skinned window or container whose children were scanned
  std::shared_ptr<gdiplus::TooltipControl> tooltip;
  FontSpec font;
};

struct EditRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool focused = false, hovered = false, leftButtonDown = false;
};

struct ListRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool focused = false, hovered = false, arrowKeyHeld = false;
};

struct ComboRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool focused = false, hovered = false;
};

struct SliderRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool vertical = false;
  int tickPlacement = 0;  // 0 top/left, 1 bottom/right, 2 both, 3 none
  bool hovered = false;
  bool selectionRange = false;
};

struct ProgressRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool vertical = false;
};

struct UpDownRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool hovered = false;
  int hotHalf = 0;  // 0 top or left, 1 bottom or right
  bool pressed = false;
  int orientation = 0;  // 0 vertical, 1 horizontal
  LPARAM lastPress = 0;
};

struct HeaderRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  bool hovered = false;
  int hotItem = 0, lastHotItemDrawn = 0;
  bool pressed = false;
  int pressedItem = 0;
  FontSpec font;
  HANDLE imageList = nullptr;
  bool buttons = false;
};

struct LabelRecord {
  HWND control = nullptr;
  int placement = 0;
  int content = 1;  // 1 text, 2 bitmap, 3 icon
  WNDPROC previous = nullptr;
  FontSpec font;
};

struct GridRecord {
  HWND control = nullptr;
  WNDPROC previous = nullptr;
  Colour keyColour = 0;
};

struct DockedChild {
  HWND window = nullptr;
  int top = 0;
};

struct ContainerRecord {
  HWND control = nullptr;
  Colour backColour = 0;
  int alpha = 255;
  bool border = false;
  WNDPROC previous = nullptr;
  bool groupBox = false;
  bool painted = true;
  FontSpec captionFont;
  std::vector<DockedChild> docked;
};

// A 1-based list that starts as one blank record: the first control fills it, later ones are appended.
template <typename Record>
class Registry {
 public:
  Registry() : records_(1) {}
  int Count() const { return blank() ? 0 : static_cast<int>(records_.size()); }
  Record& At(int index) { return records_[static_cast<size_t>(index - 1)]; }
  const Record& At(int index) const { return records_[static_cast<size_t>(index - 1)]; }
  bool Valid(int index) const { return index >= 1 && index <= Count(); }
  // The index a new record gets: the blank one, else a new one at the end.
  int Append(Record record) {
    if (blank()) {
      records_[0] = std::move(record);
      return 1;
    }
    records_.push_back(std::move(record));
    return static_cast<int>(records_.size());
  }
  int Find(HWND control) const {
    if (!control) return 0;
    for (size_t i = 0; i < records_.size(); ++i) {
      if (records_[i].control == control) return static_cast<int>(i) + 1;
    }
    return 0;
  }
  template <typename Fn>
  void ForEach(Fn fn) {
    for (int i = 1; i <= Count(); ++i) fn(i, At(i));
  }

 private:
  bool blank() const { return records_.size() == 1 && records_[0].control == nullptr; }
  std::vector<Record> records_;
};

struct Registries {
  Registry<ButtonRecord> buttons;
  Registry<EditRecord> edits;
  Registry<ListRecord> listControls;
  Registry<SliderRecord> sliders;
  Registry<ProgressRecord> progressBars;
  Registry<ComboRecord> comboBoxes;
  Registry<UpDownRecord> upDowns;
  Registry<HeaderRecord> headers;
  Registry<GridRecord> grids;
  Registry<LabelRecord> labels;
  Registry<ContainerRecord> containers;
};

// Hover bookkeeping of one skinned window: at most one control of a window is drawn hot at a time.
struct HotControl {
  int hotControl = 0;      // registry index of the control the mouse last moved over
  int prevHotControl = 0;  // registry index of the control last drawn hot; 0 = none
  int hotKind = kFamilyNone;
  HWND hotParent = nullptr;  // parent of the edit box last drawn hot
  int hotHalf = 0;           // up-down controls: the half last drawn hot
};

}  // namespace skin::controls
