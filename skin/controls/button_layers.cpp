#include "skin/controls/button_layers.h"

#include <cstring>
#include <unordered_map>
#include <utility>

#include "skin/pixels.h"

namespace skin::controls {
namespace {

// Few sizes and states occur at once; the oldest face goes first beyond this.
constexpr size_t kFacesKept = 32;

std::vector<std::pair<FaceKey, Layer>>& Faces() {
  static std::vector<std::pair<FaceKey, Layer>> faces;
  return faces;
}

struct KeptCaptionLayer {
  CaptionKey key;
  Layer layer;
};

std::unordered_map<HWND, KeptCaptionLayer>& Captions() {
  static std::unordered_map<HWND, KeptCaptionLayer> captions;
  return captions;
}

}  // namespace

void RenderLayer(Layer& layer, int width, int height, const std::function<void(Gdiplus::Graphics&)>& draw) {
  layer.width = width;
  layer.height = height;
  // The refill with zeros wipes a reused layer; without it a new caption would blend with the old
  // one.
  layer.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (width <= 0 || height <= 0) return;
  Gdiplus::Bitmap surface(width, height, width * 4, PixelFormat32bppPARGB,
                          reinterpret_cast<BYTE*>(layer.pixels.data()));
  Gdiplus::Graphics graphics(&surface);
  draw(graphics);
  graphics.Flush(Gdiplus::FlushIntentionSync);
}

void LayOver(std::uint32_t* target, const Layer& layer) {
  const size_t count = layer.pixels.size();
  const std::uint32_t* source = layer.pixels.data();
  for (size_t i = 0; i < count; ++i) {
    const std::uint32_t s = source[i];
    const std::uint32_t alpha = s >> 24;
    if (alpha == 0) continue;
    if (alpha == 255) {
      target[i] = s;
      continue;
    }
    target[i] = Over(s, target[i]);
  }
}

const Layer& KeptFace(const FaceKey& key, const std::function<void(Gdiplus::Graphics&)>& draw) {
  auto& faces = Faces();
  for (auto& [kept, layer] : faces) {
    if (kept == key) return layer;
  }
  // A face of an older skin can never be asked for again.
  std::erase_if(faces,
                [&](const auto& kept) { return kept.first.keptFor.generation != key.keptFor.generation; });
  if (faces.size() >= kFacesKept) faces.erase(faces.begin());
  faces.emplace_back(key, Layer{});
  RenderLayer(faces.back().second, key.keptFor.size.cx, key.keptFor.size.cy, draw);
  return faces.back().second;
}

const Layer& KeptCaption(HWND control, const CaptionKey& key,
                         const std::function<void(Gdiplus::Graphics&)>& draw) {
  KeptCaptionLayer& kept = Captions()[control];
  // Empty pixels mark a control whose caption has not been drawn yet.
  if (kept.layer.pixels.empty() || !(kept.key == key)) {
    kept.key = key;
    RenderLayer(kept.layer, key.width, key.height, draw);
  }
  return kept.layer;
}

size_t KeptFaceCount() { return Faces().size(); }

void ForgetButtonLayers(HWND control) {
  if (!control) {
    Faces().clear();
    Captions().clear();
    return;
  }
  Captions().erase(control);
}

}  // namespace skin::controls
