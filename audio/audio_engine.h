#pragma once
// The program's audio engine: one output device, any number of streams, each a whole decoded file.
// Every function is safe to call in any state: a call that cannot do its work does nothing and returns
// false (or 0), including calls on handle 0, on a freed handle and on handles voided by Free.
// Meant for the GUI thread; calls from other threads are serialised.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/endpoint_list.h"
#include "audio/file_stamp.h"
#include "audio/first_frame_hook.h"
#include "audio/loudness_meter.h"
#include "audio/output_stats.h"

namespace audio {

// Device numbers of Init.
inline constexpr int kDefaultDevice = -1;
inline constexpr int kSilentDevice = 0;  // accepts every call, plays nothing

// ChannelSetAttribute: the volume, 0 (silent) to 1 (full level).
inline constexpr int kAttribVolume = 2;
// ChannelSetAttribute: the stream's own gain, which its volume multiplies (1, the default, leaves the sound
// as it is); 0 to kMaxStreamGain (+12 dB). For levelling sounds against each other under one volume.
inline constexpr int kAttribGain = 0x10000;
inline constexpr float kMaxStreamGain = 3.98107f;

// Opens `device`: -1 the system's default output, 0 the silent device, 1..N the active outputs in the order
// GetDeviceInfo listed them when last asked (a device list filled then keeps meaning the same devices when
// outputs come and go later; a number whose device has gone fails). `rate` is the rate sounds are kept at on
// the silent device (real devices play at their own mix rate); `window` is accepted for the caller's
// convenience and not used. An engine that is already open is freed first. False when the device does not
// exist or cannot be opened; the engine is then closed and every stream call fails.
// A device that does not answer within a few seconds (it hangs in its driver) is given up on; no other call
// waits for an open or a close meanwhile. While the engine holds a real device, it watches for it: a device
// that is lost (unplugged, disabled, its driver restarted), or that could not be opened, is opened again on
// its own when it is there again, without a new Init; the default device (-1) follows the system's default
// output when that changes. Streams survive a reopen at the same rate, stopped; at another rate they are
// void. Until then every stream call fails, as on a closed engine, at no cost.
bool Init(int device, int rate, HWND window);
// The same for the output of endpoint id `endpointId` (as GetDeviceInfo tells it).
bool InitEndpoint(const std::wstring& endpointId, HWND window);

// Closes the device and releases every stream; all handles become void. Nothing is watched any more, and
// every decode under way is stopped for good.
void Free();

// Device `device` (1..128) of the active outputs, numbered in an order that stays the same while the same
// devices are present. False past the last one. `name` and `endpointId` (the system's id of the output,
// the same on every run) may be null.
bool GetDeviceInfo(int device, std::wstring* name, std::wstring* endpointId = nullptr);
// The active outputs, asked of the system now (which may take a while: not on the GUI thread where it can
// be helped), in the order GetDeviceInfo numbers them from then on.
std::vector<RenderEndpoint> ListOutputs();
// The outputs as the engine listed them last, without asking the system.
std::vector<RenderEndpoint> ListedOutputs();
// Lists the outputs again on a thread of the engine's and returns at once. The engine also lists them again
// when the system tells of an output added, removed, enabled or disabled (while it watches its device).
void RefreshOutputList();
// `hook` runs, on a thread of the engine's or the caller's, whenever a new listing differs from the one
// before; null removes it.
void SetOutputsChangedHook(void (*hook)());
// The endpoint id of the output open and playing now; empty when none is (silent device, closed, lost).
std::wstring OpenDeviceId();
// The endpoint id of the system's default output now; empty when there is none.
std::wstring DefaultDeviceId();
// How often the engine has opened its device again by itself (a figure for tests and measurements).
uint64_t DeviceReopenCount();

// A new stream of the file (stopped, at volume 1, at its first frame). Returns once its first frames are
// decoded, however long the file (and 0 when a decode gives none within a few seconds): the rest is decoded
// on a thread of its own, behind the playing position. A file too long to keep whole plays to its end through
// a window of decoded frames of bounded size (decoded_sound.h), decoded for this stream alone. A file that is
// being decoded already (by Prefetch) is joined, not decoded twice. The format is told from the content
// behind any tags, not the name. 0 when the engine is not open or the file is missing, a folder, empty, or
// not audio the engine can decode.
uint32_t StreamCreateFile(const std::wstring& path);
// The same for a path in GBK (code page 936) bytes, as the settings files hold it.
uint32_t StreamCreateFile(const std::string& gbkPath);

// The file stream `handle` plays, as it was when the stream was made (no disk access). False for a handle
// that is not a live stream.
bool StreamFile(uint32_t handle, FileStamp* file);

// Every decode that reads a file to its end (a stream's, Prefetch's, MeasureFile's) measures its loudness
// on the way; `hook` hears of each measurement, on the decoder's thread. Null removes it.
using LoudnessHook = void (*)(const FileStamp& file, const Loudness& loudness, void* context);
void SetLoudnessHook(LoudnessHook hook, void* context);
// Decodes the whole file only to measure it, keeping nothing (the hook hears of it too). Blocks for the
// length of a decode; for a worker thread. False, with `loudness` untouched, when the file is no audio the
// engine can decode.
bool MeasureFile(const std::wstring& path, Loudness* loudness, FileStamp* file = nullptr);

// Decodes the file into the engine's cache without creating a stream, so that the StreamCreateFile that
// follows finds it ready; for a worker thread that loads sounds ahead of the first press. Keeps the sound
// only where the cache has room left, never dropping a sound kept before. The cache follows the file, so a
// file replaced afterwards is decoded again by StreamCreateFile. Also starts the system's decoders on the
// first call. True when the file decoded (or was cached already); false, with nothing kept, in the cases
// where StreamCreateFile gives 0.
bool Prefetch(const std::wstring& path);
bool Prefetch(const std::string& gbkPath);

// The cache's figures, for tests and measurements: sounds kept, how many loads found their sound there (kept
// or still decoding), and how many decodes were started.
size_t CachedSoundCount();
uint64_t CacheHitCount();
uint64_t DecodeCount();

// A played stream that the caller leaves alone joins the mix this long after ChannelPlay at the latest.
inline constexpr int64_t kPlayHoldMs = 50;

// Plays the stream; with `restart` from its first frame, otherwise on from where it stopped. The sound
// joins the mix when the caller's next engine call has landed (normally the volume set right after play),
// so its first buffer already has that volume; or kPlayHoldMs later when no call comes.
bool ChannelPlay(uint32_t handle, bool restart);
// kAttribVolume (clamped to 0..1) or kAttribGain (clamped to 0..kMaxStreamGain), on the main output and the
// monitor alike. Takes effect at the next device period.
bool ChannelSetAttribute(uint32_t handle, int attribute, float value);
bool ChannelStop(uint32_t handle);
bool StreamFree(uint32_t handle);

// Latency measurement (first_frame_hook.h); null removes the hook.
void SetFirstFrameHook(FirstFrameHook hook, void* context);

// The monitor: a second output that plays every stream with the main one, from the same play, at the same
// volume, stopped by the same stop. `endpointId` as GetDeviceInfo tells it; empty: no monitor (the
// default). Returns at once: the device opens on a thread of its own, after the deadlines of Init, and is
// opened again whenever it was lost or missing and is there again, without a new call. The monitor has a
// render thread and a short queue of its own; a monitor that is lost or hangs never delays or silences the
// main output. The monitor never plays on the device the main output plays on: while the main output is on
// it (the system's new default, followed, is the monitor's device), the monitor waits closed. Streams
// created before the call play on the main output only. Sounds are kept at the main
// device's rate; a monitor device at another rate converts them as it plays. Free closes the monitor too
// (the choice is then gone).
void SetMonitor(const std::wstring& endpointId);
// The monitor chosen (empty: none), and whether its device is open and playing now.
std::wstring MonitorEndpointId();
bool MonitorPlaying();
// The monitor's output figures, as GetOutputStats; `open` false while no monitor device is open.
OutputStats GetMonitorStats();
// As SetFirstFrameHook, for the first frames of streams on the monitor output.
void SetMonitorFirstFrameHook(FirstFrameHook hook, void* context);

// Streams in existence, freed ones included until the render thread has let go of them.
int64_t LiveStreamCount();

// The output stream's figures (output_stats.h); `open` is false on the silent device and when closed.
OutputStats GetOutputStats();

// Seams for tests of the engine against its real output.
namespace testing {
// Lets the render thread run a whole pass (a device period) now, and waits for it. False when no device
// is open or the pass did not come within two seconds.
bool WaitForRenderPass();
// From now on every enumeration of the outputs also holds an endpoint of this id and name, which cannot be
// opened (an output that came and went); an empty id removes them all.
void AddPhantomEndpoint(const std::wstring& id, const std::wstring& name);
// Makes the open device behave as one that was unplugged, and keeps it away until ReturnDevice (or the
// next Init).
void LoseDevice();
void ReturnDevice();
// Makes the open monitor device behave as one that was unplugged; it is looked for again at once.
void LoseMonitorDevice();
// How often a monitor device has been opened since the program started.
uint64_t MonitorOpenCount();
// From now on device opens (`open`) or closes (`close`) hang in the driver until HangNoMore.
void HangInDriver(bool open, bool close);
void HangNoMore();
// Threads hanging in the driver now.
int HangingInDriver();
// Decoder threads running now, and the lowest priority among them (THREAD_PRIORITY_NORMAL when none).
int RunningDecodeCount();
int LowestDecodePriority();
// From now on file opens by StreamCreateFile and Prefetch wait, as on a share that stopped answering, until
// StallFileOpens(false); StalledFileOpenCount tells how many wait now.
void StallFileOpens(bool stall);
int StalledFileOpenCount();
// `tap` sees every buffer the render thread mixes (floats, `channels` per frame); null removes it.
void SetMixTap(void (*tap)(const float* samples, size_t frames, int channels, void* context), void* context);
// The same for every buffer the monitor output mixes.
void SetMonitorMixTap(void (*tap)(const float* samples, size_t frames, int channels, void* context),
                      void* context);
// With `plain`, outputs opened by the next Init on buffer the plain way: the system's smallest buffer, kept
// full while a sound plays, instead of the short target; the "before" of latency comparisons. The
// environment variable LANXI_AUDIO_PLAIN_BUFFERING does the same for the whole process.
void PlainBuffering(bool plain);
}  // namespace testing

}  // namespace audio
