#include "skin_test_support.h"

#include <gtest/gtest.h>
#include <winternl.h>

#include <cstring>
#include <memory>

namespace skin::testing {
namespace {

// The skin object and GDI+ live for the whole test program, as they do in the program.
class SkinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    globals_ = std::make_unique<GlobalObjects>();
    globals_->StartUp();
  }
  void TearDown() override { globals_.reset(); }

 private:
  std::unique_ptr<GlobalObjects> globals_;
};

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

constexpr wchar_t kTestClass[] = L"LanxiSkinTestWindow";

void RegisterTestClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSEXW wc{sizeof(wc)};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kTestClass;
  RegisterClassExW(&wc);
  done = true;
}

gdiplus::Bytes Encode(Gdiplus::Bitmap& bitmap, const wchar_t* format) {
  CLSID encoder{};
  if (!gdiplus::FindEncoder(format, &encoder)) return {};
  gdiplus::SaveStream target;
  if (bitmap.Save(target.Stream(), &encoder, nullptr) != Gdiplus::Ok) return {};
  return target.Content();
}

}  // namespace

HWND NewTopLevel(int width, int height, DWORD extraStyle, bool show) {
  RegisterTestClass();
  HWND hwnd = CreateWindowExW(0, kTestClass, L"皮肤测试", WS_POPUP | WS_CLIPCHILDREN | extraStyle, 100, 100,
                              width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (show) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  return hwnd;
}

HWND NewChild(HWND parent, const wchar_t* className, DWORD style, int x, int y, int width, int height,
              const wchar_t* text) {
  return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

gdiplus::Bytes SolidPicture(int width, int height, Colour colour, const wchar_t* format) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(ToArgb(colour, 255, true)));
  }
  return Encode(bitmap, format);
}

gdiplus::Bytes TwoHalvesPicture(int width, int height, Colour left, Colour right) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::SolidBrush l(Gdiplus::Color(ToArgb(left, 255, true))),
        r(Gdiplus::Color(ToArgb(right, 255, true)));
    g.FillRectangle(&l, 0, 0, width / 2, height);
    g.FillRectangle(&r, width / 2, 0, width - width / 2, height);
  }
  return Encode(bitmap, gdiplus::kPngFormat);
}

Colour PixelOf(const OffscreenPicture& picture, int x, int y) {
  const auto* row =
      static_cast<const std::uint8_t*>(picture.bits) + static_cast<size_t>(y) * picture.width * 4;
  const std::uint8_t* p = row + static_cast<size_t>(x) * 4;
  return Rgb(p[2], p[1], p[0]);
}

int LiveGdiObjects() {
  // The system's GDI handle table, one 24-byte entry a handle on 64-bit Windows (16 on 32-bit); an entry of
  // a live object has a type. Where that table is not there, nothing can be counted.
#ifdef _WIN64
  constexpr size_t kTableOffset = 0xF8, kEntrySize = 24, kTypeOffset = 14;
#else
  constexpr size_t kTableOffset = 0x94, kEntrySize = 16, kTypeOffset = 10;
#endif
  constexpr int kEntries = 0x10000;
  auto* peb = reinterpret_cast<const std::uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
  const std::uint8_t* table = nullptr;
  std::memcpy(&table, peb + kTableOffset, sizeof(table));
  if (!table) return -1;
  int live = 0;
  for (int i = 0; i < kEntries; ++i) {
    if (table[static_cast<size_t>(i) * kEntrySize + kTypeOffset] != 0) ++live;
  }
  return live;
}

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

void WriteFileBytes(const std::wstring& path, const gdiplus::Bytes& bytes) {
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace skin::testing
