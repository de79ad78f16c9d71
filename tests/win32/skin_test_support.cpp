#include "skin_test_support.h"

#include "skin/controls/attach.h"

#include <gtest/gtest.h>
#include <winternl.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <random>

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

gdiplus::Bytes NoisePicture(int width, int height, const wchar_t* format) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data{};
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return {};
  std::mt19937 random(7);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(data.Scan0) +
                                                 static_cast<std::ptrdiff_t>(y) * data.Stride);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | (random() & 0xFFFFFFu);
  }
  bitmap.UnlockBits(&data);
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

gdiplus::Bytes GradientPicture(int width, int height, Colour left, Colour right) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    Gdiplus::LinearGradientBrush brush(Gdiplus::Point(-1, 0), Gdiplus::Point(width + 1, 0),
                                       Gdiplus::Color(ToArgb(left, 255, true)),
                                       Gdiplus::Color(ToArgb(right, 255, true)));
    g.FillRectangle(&brush, 0, 0, width, height);
  }
  return Encode(bitmap, gdiplus::kPngFormat);
}

gdiplus::Bytes CheckerPicture(int width, int height, int cell, Colour first, Colour second) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(ToArgb(first, 255, true)));
    Gdiplus::SolidBrush other(Gdiplus::Color(ToArgb(second, 255, true)));
    for (int y = 0; y < height; y += cell)
      for (int x = (y / cell) % 2 * cell; x < width; x += 2 * cell) g.FillRectangle(&other, x, y, cell, cell);
  }
  return Encode(bitmap, gdiplus::kPngFormat);
}

Colour PixelOf(const OffscreenPicture& picture, int x, int y) {
  const auto* row =
      static_cast<const std::uint8_t*>(picture.bits) + static_cast<size_t>(y) * picture.width * 4;
  const std::uint8_t* p = row + static_cast<size_t>(x) * 4;
  return Rgb(p[2], p[1], p[0]);
}

Surface::Surface(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  width_ = client.right;
  height_ = client.bottom;
  if (width_ <= 0 || height_ <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  HDC dc = GetDC(window);
  BitBlt(memory, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  pixels_.resize(static_cast<size_t>(width_) * height_);
  for (size_t i = 0; i < pixels_.size(); ++i)
    pixels_[i] = Rgb((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

std::vector<Colour> PrintedClient(HWND control, const Colour* untouched) {
  RECT client{};
  GetClientRect(control, &client);
  OffscreenPicture picture;
  if (!picture.Ensure(client.right, client.bottom)) return {};
  if (untouched) {
    HBRUSH brush = CreateSolidBrush(*untouched);
    FillRect(picture.dc, &client, brush);
    DeleteObject(brush);
  }
  SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc), PRF_CLIENT);
  GdiFlush();
  std::vector<Colour> pixels;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) pixels.push_back(PixelOf(picture, x, y));
  return pixels;
}

SkinnedWindow& AttachOrAttachNewChildren(HWND window) {
  if (Skin().Find(window)) {
    controls::AttachControls(Skin().NumberOf(window), window);
  } else {
    Skin().AttachWindow(window);
  }
  Skin().RenderWindow(Skin().NumberOf(window), nullptr, false);
  return *Skin().Find(window);
}

void AttachAndPaintAll(HWND window) {
  AttachOrAttachNewChildren(window);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();
}

int DifferingPixels(const std::vector<Colour>& a, const std::vector<Colour>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

namespace {

// Where the system's GDI handle table is found (its pointer's place in the process environment block), how
// long one entry is and where in an entry the object's type is kept; an entry of a live object has a type.
// 64-bit Windows: 24-byte entries. 32-bit Windows: 16-byte entries. Wine keeps 24-byte entries in 32-bit
// processes too (one table shape for both). Which one holds here is found by watching objects made here.
struct TableLayout {
  size_t tableOffset, entrySize, typeOffset;
};

#ifdef _WIN64
constexpr TableLayout kLayouts[] = {{0xF8, 24, 14}};
#else
constexpr TableLayout kLayouts[] = {{0x94, 16, 10}, {0x94, 24, 14}};
#endif
constexpr size_t kEntries = 0x10000;

// GCC 12 takes the thread block's read through the fs/gs segment (at a small offset) for a read past an array
// at address 0 (-Warray-bounds); the read is the documented NtCurrentTeb.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
const std::uint8_t* HandleTable(const TableLayout& layout) {
  auto* peb = reinterpret_cast<const std::uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
  const std::uint8_t* table = nullptr;
  std::memcpy(&table, peb + layout.tableOffset, sizeof(table));
  return table;
}
#pragma GCC diagnostic pop

bool EntryLive(const std::uint8_t* table, const TableLayout& layout, HGDIOBJ object) {
  const size_t index = reinterpret_cast<UINT_PTR>(object) & (kEntries - 1);
  return table[index * layout.entrySize + layout.typeOffset] != 0;
}

int CountTable(const std::uint8_t* table, const TableLayout& layout) {
  int live = 0;
  for (size_t i = 0; i < kEntries; ++i) {
    if (table[i * layout.entrySize + layout.typeOffset] != 0) ++live;
  }
  return live;
}

int CountByTable(int layoutIndex) {
  const TableLayout& layout = kLayouts[layoutIndex];
  return CountTable(HandleTable(layout), layout);
}

int CountBySystem() { return static_cast<int>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)); }

// A count is honest when it follows ten brushes made here: up by exactly ten, down by ten once they are gone.
template <typename Count>
bool FollowsBrushes(Count count) {
  const int without = count();
  HBRUSH brushes[10];
  for (HBRUSH& b : brushes) b = CreateSolidBrush(0x123456);
  const int with = count();
  for (HBRUSH b : brushes) DeleteObject(b);
  const int after = count();
  return with - without == 10 && after == without;
}

// -2: not chosen yet; -1: no honest count here; 0..: a table layout; kBySystem: GetGuiResources.
constexpr int kBySystem = 100;
int gCounter = -2;

int ChooseCounter() {
  if (FollowsBrushes(CountBySystem)) return kBySystem;
  for (int i = 0; i < static_cast<int>(std::size(kLayouts)); ++i) {
    const TableLayout& layout = kLayouts[i];
    const std::uint8_t* table = HandleTable(layout);
    if (!table) continue;
    // Each new brush's own entry must read live, and read free again once it is deleted.
    HBRUSH brush = CreateSolidBrush(0x654321);
    const bool live = EntryLive(table, layout, brush);
    DeleteObject(brush);
    const bool freed = !EntryLive(table, layout, brush);
    if (live && freed && FollowsBrushes([i] { return CountByTable(i); })) return i;
  }
  return -1;
}

}  // namespace

int LiveGdiObjects() {
  if (gCounter == -2) gCounter = ChooseCounter();
  if (gCounter == kBySystem) return CountBySystem();
  if (gCounter < 0) return -1;
  return CountByTable(gCounter);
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
