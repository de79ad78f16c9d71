/*
 * Holds 16-bit frames in blocks that one decoding thread fills with Append while readers fetch
 * them with BeginRead, then Run. The first headBlocks_ slots keep the sound's start for good; the
 * rest form a ring. Once the ring comes round, or PlayThroughWindow is called, the sound is
 * windowed: Append stops a bounded distance ahead of the leading reader, and blocks behind it are
 * freed. A leader behind heldFrom_ makes WaitForRoom ask for Rewind, after which decoding resumes
 * where the kept start ends. written_ is the writer's own, unguarded count; readers go by frames_,
 * which Publish sets.
 */
#include "audio/decoded_sound.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace audio {
namespace {

constexpr uint64_t kBlock = DecodedSound::kBlockFrames;

// Rounds up without adding to `frames` first, so a count near the top of the range cannot
// overflow. 0 frames give 0 blocks; kBlock + 1 frames give 2.
uint64_t BlocksFor(uint64_t frames) { return frames / kBlock + (frames % kBlock != 0 ? 1 : 0); }

// The slots a sound needs: its whole size, and at least the window with a block of slack on each side
// and one for the block being written.
size_t WholeBlocks(uint64_t wholeFrames) {
  return static_cast<size_t>(std::max<uint64_t>(BlocksFor(wholeFrames), 1));
}

// At least one block and no more than the sound has: with 12 blocks to keep, a sound of 3 blocks
// gets a head of 3.
size_t HeadBlocks(uint32_t rate, uint64_t wholeFrames) {
  const uint64_t kept = BlocksFor(uint64_t{rate} * DecodedSound::kKeptStartSeconds);
  return static_cast<size_t>(std::max<uint64_t>(std::min<uint64_t>(kept, WholeBlocks(wholeFrames)), 1));
}

// Head and ring together cover `wholeFrames`, so a sound no longer than announced never comes
// round. The window is the lower limit even for a short sound, which costs only empty slots:
// Append allocates the samples.
size_t RingBlocks(uint32_t rate, uint64_t wholeFrames) {
  const uint64_t window =
      BlocksFor(uint64_t{rate} * (DecodedSound::kAheadSeconds + DecodedSound::kBehindSeconds)) + 3;
  const uint64_t whole = WholeBlocks(wholeFrames);
  const uint64_t head = HeadBlocks(rate, wholeFrames);
  return static_cast<size_t>(std::max<uint64_t>(whole > head ? whole - head : 0, window));
}

}  // namespace

// slots_ and heldFrom_ are computed from the block counts, so headBlocks_ and ringBlocks_ must be
// declared before them. heldFrom_ starts at the ring's first frame: nothing has been let go yet.
DecodedSound::DecodedSound(uint32_t rateIn, uint64_t wholeFrames)
    : rate(rateIn),
      headBlocks_(HeadBlocks(rateIn, wholeFrames)),
      ringBlocks_(RingBlocks(rateIn, wholeFrames)),
      aheadFrames_(uint64_t{rateIn} * kAheadSeconds),
      behindFrames_(uint64_t{rateIn} * kBehindSeconds),
      slots_(new Slot[headBlocks_ + ringBlocks_]),
      heldFrom_(uint64_t{headBlocks_} * kBlock) {}

DecodedSound::~DecodedSound() {
  for (size_t s = 0; s < headBlocks_ + ringBlocks_; ++s)
    delete[] slots_[s].data.load(std::memory_order_relaxed);
}

std::shared_ptr<DecodedSound> DecodedSound::FromPcm(const PcmSound& pcm) {
  auto sound = std::make_shared<DecodedSound>(pcm.rate, pcm.Frames());
  // Must come before Append, which sizes its blocks by channels_.
  sound->SetChannels(pcm.channels == 2 ? 2 : 1);
  // The count returned can be ignored: the slots were sized for pcm.Frames(), so all of it fits.
  sound->Append(pcm.samples.data(), pcm.Frames());
  sound->Finish();
  return sound;
}

// With 2 head blocks and a ring of 5, block 9 lands in slot 2 + (9 - 2) % 5 = 4, the slot block 4
// had before it.
size_t DecodedSound::SlotOf(uint64_t block) const {
  if (block < headBlocks_) return static_cast<size_t>(block);
  return headBlocks_ + static_cast<size_t>((block - headBlocks_) % ringBlocks_);
}

// Copies block by block and returns how many frames it took. Fewer than `frames` means the window
// is full; the caller has to offer the rest again after WaitForRoom.
size_t DecodedSound::Append(const int16_t* samples, size_t frames) {
  if (Windowed()) ReleaseBehind();
  size_t taken = 0;
  while (taken < frames) {
    if (Windowed() && written_ >= readers_.Lead() + aheadFrames_) break;
    const uint64_t block = written_ / kBlock;
    const size_t offset = static_cast<size_t>(written_ % kBlock);
    Slot& slot = slots_[SlotOf(block)];
    if (offset == 0) {
      if (slot.data.load(std::memory_order_relaxed) != nullptr) {
        // The slots have come round: from here on the sound is too long to keep whole, and the block
        // this one takes the place of must have been let go.
        if (!Windowed()) {
          {
            // Set under waitLock_ so that WaitUntilComplete cannot test the flag, miss the change
            // and then sleep through the wake-up.
            std::lock_guard<std::mutex> guard(waitLock_);
            windowed_.store(true, std::memory_order_release);
          }
          progress_.notify_all();
        }
        ReleaseBehind();
        // The old block is still within the window or being read, so its slot cannot be reused
        // yet.
        if (slot.data.load(std::memory_order_relaxed) != nullptr) break;
      }
      int16_t* data = new int16_t[kBlock * channels_];
      slot.data.store(data, std::memory_order_release);
      // Stored after the pointer: a reader that sees this block number in Run also sees the data
      // belonging to it.
      slot.block.store(block, std::memory_order_release);
      blocksHeld_.fetch_add(1, std::memory_order_acq_rel);
    }
    const size_t n = static_cast<size_t>(std::min<uint64_t>(frames - taken, kBlock - offset));
    std::memcpy(slot.data.load(std::memory_order_relaxed) + offset * channels_, samples + taken * channels_,
                n * channels_ * sizeof(int16_t));
    written_ += n;
    taken += n;
  }
  // Published only after the samples are copied, so a frame below frames_ is completely written.
  if (taken > 0) Publish(written_, false);
  return taken;
}

void DecodedSound::Finish() { Publish(written_, true); }

void DecodedSound::PlayThroughWindow() {
  {
    std::lock_guard<std::mutex> guard(waitLock_);
    windowed_.store(true, std::memory_order_release);
  }
  progress_.notify_all();
}

void DecodedSound::Publish(uint64_t frames, bool complete) {
  {
    std::lock_guard<std::mutex> guard(waitLock_);
    frames_.store(frames, std::memory_order_seq_cst);
    if (complete) complete_.store(true, std::memory_order_release);
  }
  progress_.notify_all();
}

void DecodedSound::ReleaseBehind() {
  const uint64_t lead = readers_.Lead();
  const uint64_t written = written_ / kBlock * kBlock;
  // Rounded down to a whole block, and capped at the block being written, so that a leader far
  // ahead of the decoder cannot get that block freed.
  const uint64_t keepFrom =
      std::min(lead > behindFrames_ ? (lead - behindFrames_) / kBlock * kBlock : 0, written);
  const uint64_t heldFrom = heldFrom_.load(std::memory_order_relaxed);
  // The start only ever moves forward here: a reader gone back is met by a rewind, not by holding more.
  if (heldFrom != kAllLetGo && keepFrom > heldFrom) heldFrom_.store(keepFrom, std::memory_order_seq_cst);
  FreeLetGo();
}

void DecodedSound::FreeLetGo() {
  // The start is published before the readers are looked at, and a reader marks where it reads before it
  // looks at the start: a block is freed only when no reader can be in it.
  const uint64_t heldFrom = heldFrom_.load(std::memory_order_seq_cst);
  const uint64_t lowestReading = readers_.LowestReading();
  for (size_t s = headBlocks_; s < headBlocks_ + ringBlocks_; ++s) {
    Slot& slot = slots_[s];
    int16_t* data = slot.data.load(std::memory_order_relaxed);
    if (data == nullptr) continue;
    const uint64_t end = (slot.block.load(std::memory_order_relaxed) + 1) * kBlock;
    if (end > heldFrom || end > lowestReading) continue;
    // The number goes first, so that Run stops matching this slot before its pointer disappears.
    slot.block.store(UINT64_MAX, std::memory_order_release);
    slot.data.store(nullptr, std::memory_order_release);
    delete[] data;
    blocksHeld_.fetch_sub(1, std::memory_order_acq_rel);
  }
}

// The lead counts as at least the end of the kept start, because a reader inside the head needs
// nothing from the ring before that point.
bool DecodedSound::NeedsRewind() const {
  if (!Windowed()) return false;
  const uint64_t heldFrom = heldFrom_.load(std::memory_order_acquire);
  return heldFrom != kAllLetGo && std::max(readers_.Lead(), KeptStartFrames()) < heldFrom;
}

bool DecodedSound::RoomNow() const {
  if (!Windowed()) return true;
  if (written_ >= readers_.Lead() + aheadFrames_) return false;
  // A block already begun has its memory; only a new block needs an empty slot.
  return written_ % kBlock != 0 ||
         slots_[SlotOf(written_ / kBlock)].data.load(std::memory_order_relaxed) == nullptr;
}

// Sleeps at most once. kRoom after the sleep is no promise: Append may still take nothing, and the
// caller then comes back here.
DecodedSound::Room DecodedSound::WaitForRoom(unsigned ms) {
  if (NeedsRewind()) return Room::kRewind;
  ReleaseBehind();
  if (RoomNow()) return Room::kRoom;
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  ReleaseBehind();
  return NeedsRewind() ? Room::kRewind : Room::kRoom;
}

// Empties the ring and sets the writer back to the end of the kept start, or to written_ if that
// is less. After true, the next Append must bring the samples from that frame on. On false a
// reader stayed in a block past the timeout; frames_ is already lowered and written_ is unchanged.
bool DecodedSound::Rewind(unsigned timeoutMs) {
  const uint64_t start = std::min(written_, KeptStartFrames());
  {
    std::lock_guard<std::mutex> guard(waitLock_);
    complete_.store(false, std::memory_order_release);
    // Lowered before the ring is let go, so that Run turns down new reads there while the loop
    // below waits for readers to leave.
    frames_.store(start, std::memory_order_seq_cst);
  }
  heldFrom_.store(kAllLetGo, std::memory_order_seq_cst);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    FreeLetGo();
    bool left = false;
    for (size_t s = headBlocks_; s < headBlocks_ + ringBlocks_ && !left; ++s)
      left = slots_[s].data.load(std::memory_order_relaxed) != nullptr;
    if (!left) break;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  written_ = start;
  heldFrom_.store(KeptStartFrames(), std::memory_order_seq_cst);
  return true;
}

void DecodedSound::RemoveReader(int reader) const {
  readers_.Remove(reader);
  WakeWriter();
}

void DecodedSound::ParkReader(int reader) const {
  readers_.Park(reader);
  WakeWriter();
}

// A reader that leaves or parks can change the lead and free blocks, so the count moves under the
// lock and the waiting writer is woken.
void DecodedSound::WakeWriter() const {
  {
    std::lock_guard<std::mutex> guard(waitLock_);
    readerChanges_.fetch_add(1, std::memory_order_acq_rel);
  }
  readersChanged_.notify_all();
}

// `changes` is a ReaderChanges() value the caller took earlier; a change since then ends the wait
// at once.
void DecodedSound::WaitForReaders(uint64_t changes, unsigned ms) const {
  std::unique_lock<std::mutex> guard(waitLock_);
  readersChanged_.wait_for(guard, std::chrono::milliseconds(ms), [&] { return ReaderChanges() != changes; });
}

// Marks the reader's place and returns the position to read from, which is later than `position`
// when the window has passed this reader by. With the window starting at block 14 and another
// reader leading at block 20, a reader at block 10 continues at 14.
uint64_t DecodedSound::BeginRead(int reader, uint64_t position, uint64_t* readableEnd) const {
  *readableEnd = UINT64_MAX;
  readers_.Reading(reader, position);
  if (!Windowed()) return position;
  // A caller without a reader number is limited to the kept start, whose blocks are not freed
  // while the sound lives.
  if (reader < 0) {
    *readableEnd = KeptStartFrames();
    return position;
  }
  if (position < KeptStartFrames()) return position;
  const uint64_t heldFrom = heldFrom_.load(std::memory_order_seq_cst);
  if (heldFrom == kAllLetGo || position >= heldFrom) return position;
  // Behind what is held: the window has moved on with a reader ahead of this one, which goes on from the
  // window's start. Without one, this reader leads, and the decoder comes back for it.
  if (readers_.Lead(reader) < heldFrom) return position;
  readers_.Reading(reader, heldFrom);
  return heldFrom;
}

// Gives one contiguous stretch, which ends at a block boundary at the latest: 480 frames wanted
// 100 before the boundary give 100, and the caller asks again from there. Null with a count of 0
// when the frame is unpublished or let go.
const int16_t* DecodedSound::Run(uint64_t from, size_t wanted, size_t* count) const {
  *count = 0;
  const uint64_t published = Frames();
  if (from >= published || wanted == 0) return nullptr;
  const uint64_t block = from / kBlock;
  const Slot& slot = slots_[SlotOf(block)];
  if (block >= headBlocks_) {
    if (from < heldFrom_.load(std::memory_order_seq_cst)) return nullptr;
    // After a wrap the slot may hold another block of the ring; the number tells them apart.
    if (slot.block.load(std::memory_order_acquire) != block) return nullptr;
  }
  const int16_t* data = slot.data.load(std::memory_order_acquire);
  if (data == nullptr) return nullptr;
  const size_t offset = static_cast<size_t>(from % kBlock);
  *count = static_cast<size_t>(std::min<uint64_t>({wanted, published - from, kBlock - offset}));
  return data + offset * channels_;
}

size_t DecodedSound::Bytes() const {
  if (Windowed()) return BlocksHeld() * kBlock * channels_ * sizeof(int16_t);
  return static_cast<size_t>(Frames()) * channels_ * sizeof(int16_t);
}

// The result can be below `frames`, when the sound is complete and shorter or the time ran out.
// UINT32_MAX waits without limit.
uint64_t DecodedSound::WaitForFrames(uint64_t frames, unsigned timeoutMs) const {
  std::unique_lock<std::mutex> guard(waitLock_);
  const auto ready = [&] { return Complete() || Frames() >= frames; };
  if (timeoutMs == UINT32_MAX) {
    progress_.wait(guard, ready);
  } else {
    progress_.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
  }
  return Frames();
}

void DecodedSound::WaitUntilComplete() const {
  std::unique_lock<std::mutex> guard(waitLock_);
  // Becoming windowed ends the wait too, since the decoder then advances only as the readers do.
  progress_.wait(guard, [&] { return Complete() || Windowed(); });
}

PcmSound DecodedSound::ToPcm() const {
  PcmSound pcm;
  pcm.rate = rate;
  pcm.channels = channels_;
  // A windowed sound yields its kept start at most, as later blocks may be freed during the copy.
  const uint64_t frames = Windowed() ? std::min(Frames(), KeptStartFrames()) : Frames();
  pcm.samples.reserve(static_cast<size_t>(frames) * channels_);
  for (uint64_t at = 0; at < frames;) {
    size_t n = 0;
    const int16_t* run = Run(at, static_cast<size_t>(std::min<uint64_t>(frames - at, kBlock)), &n);
    if (run == nullptr) break;
    pcm.samples.insert(pcm.samples.end(), run, run + n * channels_);
    at += n;
  }
  return pcm;
}

}  // namespace audio
