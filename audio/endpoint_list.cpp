/*
 * Asks the Windows device enumerator for the active render endpoints and for the default one, and
 * copies what it answers into plain strings. Each query makes sure of COM on the calling thread
 * first, then creates an enumerator of its own and releases it before returning, so no COM object
 * is kept between calls. A failure on the way gives an empty or shorter result, not an error.
 */
#include "audio/endpoint_list.h"

#include <windows.h>
#include <mmdeviceapi.h>
#include <propidl.h>
#include <propsys.h>

#include <algorithm>

#include "audio/com_thread.h"

namespace audio {
namespace {

// The endpoint's friendly name: {a45c254e-df1c-4efd-8020-67d146a850e0}, 14.
const PROPERTYKEY kFriendlyNameKey = {
    {0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}}, 14};

// An empty name means it could not be read; the endpoint is still listed, under its id.
std::wstring FriendlyName(IMMDevice* device) {
  std::wstring name;
  IPropertyStore* store = nullptr;
  if (SUCCEEDED(device->OpenPropertyStore(STGM_READ, &store))) {
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(store->GetValue(kFriendlyNameKey, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
      name = value.pwszVal;
    }
    // Frees the string the value holds, so the name has to be copied before this.
    PropVariantClear(&value);
    store->Release();
  }
  return name;
}

}  // namespace

std::vector<RenderEndpoint> ListRenderEndpoints() {
  std::vector<RenderEndpoint> endpoints;
  if (!EnsureComOnThisThread()) return endpoints;
  IMMDeviceEnumerator* enumerator = nullptr;
  IMMDeviceCollection* collection = nullptr;
  if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                 __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator))) &&
      SUCCEEDED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, &collection))) {
    UINT count = 0;
    collection->GetCount(&count);
    for (UINT i = 0; i < count; ++i) {
      IMMDevice* device = nullptr;
      // An endpoint that can't be fetched is skipped, so the list may be shorter than count.
      if (FAILED(collection->Item(i, &device))) continue;
      LPWSTR id = nullptr;
      if (SUCCEEDED(device->GetId(&id)) && id != nullptr) {
        endpoints.push_back({id, FriendlyName(device)});
        // GetId allocates the string for the caller; the list holds its own copy by now.
        CoTaskMemFree(id);
      }
      device->Release();
    }
  }
  SafeRelease(collection);
  SafeRelease(enumerator);
  std::sort(endpoints.begin(), endpoints.end(),
            [](const RenderEndpoint& a, const RenderEndpoint& b) { return a.id < b.id; });
  return endpoints;
}

std::wstring DefaultRenderEndpointId() {
  std::wstring result;
  if (!EnsureComOnThisThread()) return result;
  IMMDeviceEnumerator* enumerator = nullptr;
  IMMDevice* device = nullptr;
  if (SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                 __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&enumerator))) &&
      SUCCEEDED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device))) {
    // The same kind of id string as in the list above, so the two can be compared.
    LPWSTR id = nullptr;
    if (SUCCEEDED(device->GetId(&id)) && id != nullptr) {
      result = id;
      CoTaskMemFree(id);
    }
  }
  SafeRelease(device);
  SafeRelease(enumerator);
  return result;
}

}  // namespace audio
