// Run once more by its own ctest entry with Wine's Media Foundation disabled (as on the N and KN editions of
// Windows without the Media Feature Pack): there the engine's decoding table must hold without it. This
// test proves that the run really has no Media Foundation; in the ordinary run it has nothing to check.
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/mf_library.h"

namespace {

TEST(WithoutMediaFoundation, TheSystemHasNoneInThisRun) {
  if (!std::getenv("LANXI_EXPECT_NO_MEDIA_FOUNDATION"))
    GTEST_SKIP() << "Media Foundation is present in this run";
  EXPECT_EQ(audio::MediaFoundationLibrary(), nullptr);
}

}  // namespace
