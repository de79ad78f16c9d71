/*
 * Hands the banner's resource bytes and the canvas control's window to the shared picture panel,
 * so the canvas must exist before the call.
 */
#include "app/soundpad/banner.h"

#include "app/soundpad/texts.h"
#include "resources/art_ids.h"
#include "skin/gdiplus/picture.h"
#include "skin/picture_panel.h"

namespace soundpad {

void BindBanner(form::Form& main) {
  skin::PanelOptions options;
  options.pictureMode = 3;  // stretched over the panel
  skin::ThePicturePanel().AttachPanel(main.Control(text::kBannerCanvas),
                                      skin::gdiplus::ResourceBytes(art::kBanner), options);
}

}  // namespace soundpad
