#pragma once
// The active render endpoints (speakers, headsets, virtual cables) as the device list numbers them.
#include <string>
#include <vector>

namespace audio {

struct RenderEndpoint {
  std::wstring id;    // the endpoint id string, stable for one device on one machine
  std::wstring name;  // its friendly name ("扬声器 (Realtek High Definition Audio)")
};

// Sorted by id, so that a device number saved in the settings names the same device at the next start
// whatever order the system lists them in today. Empty when there is none or the system refuses.
std::vector<RenderEndpoint> ListRenderEndpoints();

// The id of the system's default output (console role) now; empty when there is none.
std::wstring DefaultRenderEndpointId();

}  // namespace audio
