#include "app/shell/skin_menu.h"

#include "app/base/commands.h"
#include "app/base/save_failed_notice.h"
#include "app/shell/skin_choice.h"
#include "app/shell/skin_styles.h"
#include "platform/dialogs.h"
#include "resources/art_ids.h"
#include "skin/gdiplus/picture.h"
#include "skin/skin_object.h"

namespace shell {
namespace {

constexpr wchar_t kSkinMenuTip[] = L"换皮肤";

void ShowSkinMenu(form::Form& main) {
  std::vector<form::MenuItem> items;
  for (int i = 0; i < kSkinStyleCount; ++i) {
    items.push_back({base::kFirstSkinCommand + static_cast<UINT>(i), kSkinStyles[i].menuText});
  }
  POINT at{};
  GetCursorPos(&at);
  // The host takes a moment to choose: the pictures are decoded meanwhile, beside the open menu.
  DecodeStylePicturesAhead();
  form::ShowPopupMenu(main.Hwnd(), at, items);
}

void ChooseOwnPicture(form::Form& main) {
  std::optional<std::wstring> path = form::ShowOpenFileDialog(main.Hwnd());
  if (!path) return;  // cancelled: nothing changes
  switch (ChooseCustomPicture(*path)) {
    case CustomPictureOutcome::kKept:
      break;
    case CustomPictureOutcome::kShownOnly:
      base::TellNotSaved(main.Hwnd(), base::kSkinNotSaved);
      break;
    case CustomPictureOutcome::kNotAPicture:
      base::TellNotSaved(main.Hwnd(), kPictureRefused, kPictureRefusedCaption);
      break;
  }
}

}  // namespace

void ConnectSkinMenu(form::Form& main) {
  for (int i = 0; i < kSkinStyleCount; ++i) {
    const UINT id = base::kFirstSkinCommand + static_cast<UINT>(i);
    if (kSkinStyles[i].picture == StylePicture::Custom) {
      main.OnCommand(id, [&main] { ChooseOwnPicture(main); });
    } else {
      main.OnCommand(id, [&main, i] {
        if (!ChooseBuiltInStyle(i)) base::TellNotSaved(main.Hwnd(), base::kSkinNotSaved);
      });
    }
  }
}

void AddSkinMenuButton(form::Form& main) {
  skin::Skin().AddCaptionButton(main.Hwnd(), skin::gdiplus::ResourceBytes(art::kCaptionSkinButton),
                                kSkinMenuTip, [&main] { ShowSkinMenu(main); });
}

}  // namespace shell
