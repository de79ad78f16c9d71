/*
 * Pairs the skin's generation, 0 without a skin, with the client size.
 */
#include "skin/kept_for.h"

#include "skin/painting.h"
#include "skin/skin_object.h"

namespace skin {

KeptFor KeptFor::Now(HWND window) {
  return KeptFor{SkinExists() ? Skin().Generation() : 0, ClientSize(window)};
}

}  // namespace skin
