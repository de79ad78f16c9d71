// What the program checks before it claims an import, a tray icon or a contact: the trial decode of a
// dropped or chosen file (a known container whose body does not decode is no sound), the tray owner let
// receive Explorer's restart when elevated, and the distributor's contact file.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/studio_contact.h"
#include "app/soundpad/sound_trial.h"
#include "audio/audio_engine.h"
#include "platform/message_filter.h"
#include "platform/text_encoding.h"
#include "platform/tray_icon.h"
#include "tests/support/tone_wav.h"

namespace {

std::filesystem::path TempFolder(const wchar_t* name) {
  const auto folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `head` followed by bytes that no decoder makes sound of, `size` bytes in all.
std::vector<uint8_t> HeadThenJunk(const std::string& head, size_t size) {
  std::vector<uint8_t> bytes(head.begin(), head.end());
  uint32_t state = 12345;
  while (bytes.size() < size) {
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<uint8_t>(state >> 24));
  }
  return bytes;
}

TEST(SoundTrial, OnlyAFileWhoseFirstStretchDecodesPasses) {
  const auto folder = TempFolder(L"lanxi-sound-trial");
  const std::string oggPage("OggS\0\x02\0\0\0\0\0\0\0\0", 14);
  const std::string waveWithoutFormat = std::string("RIFF\x24\x10\0\0WAVE", 12) + "junk";
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool plays;
  };
  const Case cases[] = {
      {"a WAVE tone", test_support::ToneWav(44100, 2, 440, 1.0, 16384), true},
      {"an Ogg page head, then no Ogg", HeadThenJunk(oggPage, 64 * 1024), false},
      {"a WAVE head with no format, then junk", HeadThenJunk(waveWithoutFormat, 64 * 1024), false},
      {"text", {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd', '\n'}, false},
      {"empty", {}, false},
  };
  const size_t cachedBefore = audio::CachedSoundCount();
  const uint64_t hitsBefore = audio::CacheHitCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = folder / L"sound.mp3";
    WriteBytes(path, c.bytes);
    EXPECT_EQ(soundpad::DecodesAsSound(path.wstring()), c.plays);
  }
  EXPECT_FALSE(soundpad::DecodesAsSound((folder / L"missing.mp3").wstring()));
  EXPECT_FALSE(soundpad::DecodesAsSound(folder.wstring()));
  // The engine's cache holds what it held: a trial keeps nothing.
  EXPECT_EQ(audio::CachedSoundCount(), cachedBefore);
  EXPECT_EQ(audio::CacheHitCount(), hitsBefore);
  std::filesystem::remove_all(folder);
}

struct FilterCall {
  HWND window;
  UINT message;
  DWORD action;
};
std::vector<FilterCall> gFilterCalls;

BOOL WINAPI RecordFilter(HWND window, UINT message, DWORD action, void*) {
  gFilterCalls.push_back({window, message, action});
  return TRUE;
}

TEST(TrayIcon, ItsOwnerIsLetReceiveExplorersRestartWhenElevated) {
  gFilterCalls.clear();
  platform::testing::ReplaceMessageFilter(&RecordFilter);
  HWND owner =
      CreateWindowExW(0, L"STATIC", L"tray owner", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  {
    form::TrayIcon icon;
    icon.Install(owner, WM_APP + 1, LoadIconW(nullptr, IDI_APPLICATION), L"tip");
  }
  platform::testing::ReplaceMessageFilter(nullptr);
  DestroyWindow(owner);
  bool let = false;
  for (const FilterCall& call : gFilterCalls)
    let = let || (call.window == owner && call.message == form::TrayIcon::TaskbarCreatedMessage() &&
                  call.action == 1 /* MSGFLT_ALLOW */);
  EXPECT_TRUE(let) << "\"TaskbarCreated\" is not let through to the tray icon's owner";
}

TEST(StudioContact, TheDistributorsFileSetsAddressesAndNoticeLines) {
  namespace studio = shell::studio;
  const auto folder = TempFolder(L"lanxi-contact");
  const std::wstring file = (folder / L"联系方式.ini").wstring();

  // No file: the compiled-in contact.
  studio::Contact builtIn = studio::LoadContact(file);
  EXPECT_EQ(builtIn.shopUrl, studio::kShopUrl);
  EXPECT_EQ(builtIn.chatUrl, studio::kChatUrl);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(builtIn.lines[i], studio::kCustomSoftwareLines[i]);

  // The file in GBK, as a distributor's editor saves it.
  const std::wstring text =
      L"[联系方式]\r\n"
      L"商城网址=https://shop.example.net/澜汐\r\n"
      L"聊天链接=tencent://message/?Menu=yes&uin=123456\r\n"
      L"第2行=\"    定制各类直播音效软件\"\r\n"
      L"第4行=联系电话：010-12345678\r\n"
      L"第1行=不可改的第一行\r\n";
  const std::string gbk = platform::ToGbk(text);
  WriteBytes(file, std::vector<uint8_t>(gbk.begin(), gbk.end()));
  const studio::Contact set = studio::LoadContact(file);
  EXPECT_EQ(set.shopUrl, L"https://shop.example.net/澜汐");
  EXPECT_EQ(set.chatUrl, L"tencent://message/?Menu=yes&uin=123456");
  EXPECT_EQ(set.lines[0], studio::kCustomSoftwareLines[0]);  // not the distributor's to change
  EXPECT_EQ(set.lines[1], L"    定制各类直播音效软件");      // quotes keep the centring spaces
  EXPECT_EQ(set.lines[2], studio::kCustomSoftwareLines[2]);  // missing: the compiled-in line
  EXPECT_EQ(set.lines[3], L"联系电话：010-12345678");
  EXPECT_EQ(set.lines[4], studio::kCustomSoftwareLines[4]);
  EXPECT_EQ(set.lines[5], studio::kCustomSoftwareLines[5]);

  // An address that would have the shell run a program is not taken.
  const std::string unsafe = platform::ToGbk(
      L"[联系方式]\r\n商城网址=C:\\Windows\\system32\\calc.exe\r\n聊天链接=file:///C:/x.bat\r\n");
  WriteBytes(file, std::vector<uint8_t>(unsafe.begin(), unsafe.end()));
  const studio::Contact refused = studio::LoadContact(file);
  EXPECT_EQ(refused.shopUrl, studio::kShopUrl);
  EXPECT_EQ(refused.chatUrl, studio::kChatUrl);
  std::filesystem::remove_all(folder);
}

}  // namespace
