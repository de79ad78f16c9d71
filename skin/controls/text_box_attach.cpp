// The attach routines of edit boxes, list controls and combo boxes. They keep their own painting of their
// content; the family's procedure (text_box_procs.cpp) and painters draw their frames and veiled background.
#include <windows.h>

#include <string>

#include "skin/controls/attach.h"
#include "skin/controls/attach_support.h"
#include "skin/controls/properties.h"
#include "skin/skin_object.h"

namespace skin::controls {
namespace {

void AttachEdit(int number, SkinnedWindow& w, HWND edit) {
  if (w.registries.edits.Find(edit)) return;
  EditRecord record;
  record.control = edit;
  const int index = w.registries.edits.Append(record);
  w.registries.edits.At(index).previous = Subclass(edit, Registered::Edit, w, number, index);
  prop::Set(edit, prop::kTextColour, 0);
}

}  // namespace

void AttachEditsAndCombos(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  ForEachChild(parent, L"Edit", [&](HWND edit) { AttachEdit(number, *w, edit); });
  ForEachChild(parent, L"ComboBox", [&](HWND combo) {
    if (w->registries.comboBoxes.Find(combo)) return;
    const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selected >= 0) {
      const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
      if (length >= 0) {
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(text.data()));
        SetWindowTextW(combo, text.c_str());
      }
    }
    ComboRecord record;
    record.control = combo;
    const int index = w->registries.comboBoxes.Append(record);
    w->registries.comboBoxes.At(index).previous = Subclass(combo, Registered::Combo, *w, number, index);
    if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
        edit && Skin().State().transparentControls) {
      AttachEdit(number, *w, edit);
    }
  });
}

void AttachListControls(int number, HWND parent) {
  SkinnedWindow* w = Owner(number);
  if (!w || !Skinning()) return;
  auto attach = [&](HWND list) {
    if (w->registries.listControls.Find(list)) return;
    ListRecord record;
    record.control = list;
    const int index = w->registries.listControls.Append(record);
    w->registries.listControls.At(index).previous = Subclass(list, Registered::List, *w, number, index);
  };
  ForEachChild(parent, L"ListBox", attach);
  ForEachChild(parent, L"ComboBox", [&](HWND combo) {
    COMBOBOXINFO info{sizeof(info)};
    if (GetComboBoxInfo(combo, &info) && info.hwndList && !(StyleOf(info.hwndList) & LBS_OWNERDRAWFIXED)) {
      attach(info.hwndList);
    }
  });
}

}  // namespace skin::controls
