#include <windows.h>

#include <gtest/gtest.h>

// Settings files are GBK on disk whatever the locale; the test machine must behave like a Chinese Windows
// so that the interop tests compare against the system's own GBK handling.
TEST(Environment, RunsInCodePage936) { EXPECT_EQ(GetACP(), 936u); }
