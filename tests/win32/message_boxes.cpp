/*
 * Records and answers the dialogs that the current thread shows while a BoxAnswerer exists. Its
 * timer runs Tick from that thread's message loop, a modal box's own included, so it must be
 * created on the thread that opens the boxes. Tick passes the thread's windows to AnswerBox, which
 * stores caption and text through the shared gSeen and posts OK. The two file helpers work
 * independently of this.
 */
#include "message_boxes.h"

#include <gtest/gtest.h>

namespace testing_support {
namespace {

std::vector<SeenBox>* gSeen = nullptr;

BOOL CALLBACK CollectText(HWND child, LPARAM l) {
  wchar_t cls[16] = {}, text[512] = {};
  GetClassNameW(child, cls, 16);
  GetWindowTextW(child, text, 512);
  if (lstrcmpiW(cls, L"Static") == 0 && text[0]) *reinterpret_cast<std::wstring*>(l) += text;
  return TRUE;
}

BOOL CALLBACK AnswerBox(HWND w, LPARAM) {
  wchar_t cls[16] = {}, caption[128] = {};
  GetClassNameW(w, cls, 16);
  // The property marks a box already answered, so a later tick does not record it twice.
  if (lstrcmpW(cls, L"#32770") != 0 || !IsWindowVisible(w) || GetPropW(w, L"LanxiSeen")) return TRUE;
  SetPropW(w, L"LanxiSeen", reinterpret_cast<HANDLE>(1));
  GetWindowTextW(w, caption, 128);
  SeenBox box{caption, {}};
  EnumChildWindows(w, &CollectText, reinterpret_cast<LPARAM>(&box.text));
  if (gSeen) gSeen->push_back(box);
  // Posted rather than sent, so the box closes after this callback has returned.
  PostMessageW(w, WM_COMMAND, IDOK, 0);
  return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0); }

}  // namespace

BoxAnswerer::BoxAnswerer() {
  gSeen = &seen;
  timer_ = SetTimer(nullptr, 0, 20, &Tick);
}

BoxAnswerer::~BoxAnswerer() {
  KillTimer(nullptr, timer_);
  gSeen = nullptr;
}

std::string FileBytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

void PutFile(const std::wstring& path, const std::string& bytes) {
  // Clears a read-only attribute, which would make CREATE_ALWAYS fail.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace testing_support
