#include "app/main_window/main_window.h"

#include <commctrl.h>

#include <array>
#include <atomic>
#include <thread>

#include "app/base/program_folder.h"
#include "app/base/save_failed_notice.h"
#include "app/base/startup_timing.h"
#include "app/base/writable_folders.h"
#include "app/hotkeys/hotkey_window.h"
#include "app/main_window/control_looks.h"
#include "app/main_window/main_window_layout.h"
#include "app/main_window/message_box_check.h"
#include "app/shell/edge_docking_win.h"
#include "app/shell/help_commands.h"
#include "app/shell/main_menu.h"
#include "app/shell/side_bar.h"
#include "app/shell/skin_choice.h"
#include "app/shell/skin_menu.h"
#include "app/shell/tray.h"
#include "app/shell/working_set_cleanup.h"
#include "app/songs/song_page.h"
#include "app/songs/song_page_layout.h"
#include "app/soundpad/audio_startup.h"
#include "app/soundpad/banner.h"
#include "app/soundpad/loudness_switch.h"
#include "app/soundpad/naming_window.h"
#include "app/soundpad/output_device.h"
#include "app/soundpad/page_tabs.h"
#include "app/soundpad/playback.h"
#include "app/soundpad/slot_captions.h"
#include "app/soundpad/slot_drop.h"
#include "app/soundpad/slot_menu.h"
#include "app/soundpad/slot_paths.h"
#include "app/soundpad/slot_tips.h"
#include "app/soundpad/sound_prefetch.h"
#include "app/soundpad/texts.h"
#include "platform/dialogs.h"
#include "platform/ini_store.h"
#include "platform/system_calls.h"
#include "platform/text_encoding.h"
#include "skin/skin_object.h"

namespace main_window {

namespace text = soundpad::text;
namespace {

constexpr int kFadeInSteps = 51;
constexpr BYTE kFadeInStep = 5;
constexpr DWORD kFadeInDelayMs = 50;
constexpr int kFadeOutSteps = 255;
constexpr DWORD kFadeOutDelayMs = 10;

// Runs `step` for i = 1..steps, the i-th step `periodMs` after the one before. The steps keep to a timetable
// rather than sleeping a period after each one: a sleep may last a good deal longer than asked (the system
// timer is coarse), and over 255 steps those extra milliseconds would double the length of a fade.
template <typename Step>
void RunOnTimetable(int steps, DWORD periodMs, Step step) {
  platform::sys::timeBeginPeriod(1);
  ULONGLONG start = GetTickCount64();
  for (int i = 1; i <= steps; ++i) {
    step(i);
    ULONGLONG due = start + static_cast<ULONGLONG>(i) * periodMs;
    ULONGLONG now = GetTickCount64();
    if (due > now) Sleep(static_cast<DWORD>(due - now));
  }
  platform::sys::timeEndPeriod(1);
}

// The fade runs beside the rest of start-up; it only touches the window's opacity.
void StartFadeIn(HWND window) {
  std::thread([window] {
    RunOnTimetable(kFadeInSteps, kFadeInDelayMs, [window](int i) {
      SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(i * kFadeInStep), LWA_ALPHA);
    });
  }).detach();
}

// Re-bases every slot path onto this program folder's "mp3" folder, keeping each file name, so that a
// program folder moved elsewhere still finds its sounds. Each slot reads and writes the file again.
void NormaliseSlotPaths() {
  const std::wstring file = base::ProgramPath(text::kSlotPathsFile);
  const std::string section = platform::ToGbk(text::kSlotSection);
  // The stored folder is only for the eye (a play takes the file name part into this folder's "mp3"): a
  // folder name that GBK cannot spell is stored with its '?' and still plays.
  const std::string programDir = base::ProgramDirGbk();
  for (int slot = 1; slot <= soundpad::kSlotCount; ++slot) {
    const std::string key = std::to_string(slot);
    std::string stored = platform::IniRead(file, section, key);
    platform::IniWrite(file, section, key, soundpad::NormaliseSlotPath(stored, programDir));
  }
}

// The drawn frame: controls skinned and fully transparent, a 30-pixel glossy caption with the main-menu
// button, and a 25-pixel status strip without panes.
void AttachMainWindowSkin(HWND window) {
  skin::SkinObject& skin = skin::Skin();
  skin.SetControlOptions(/*skinControls=*/true, /*veilAlpha=*/0);
  skin::AttachOptions options;
  options.captionHeight = 30;
  options.showHelp = false;
  options.showMainMenu = true;
  options.captionGloss = true;
  options.statusHeight = 25;
  skin.AttachWindow(window, options);
}

// The slot menu's "设置快捷键": the hotkey window opens for the slot's record.
void EditHotkeyOf(int slot) {
  hotkeys::HotkeyWindow().SetTag(std::to_wstring(slot - 1));
  hotkeys::OpenHotkeyWindow();
}

// A slot's tip tells its hotkey as the hotkey window registered it (record = slot - 1).
soundpad::SlotHotkey HotkeyOfSlot(int slot) {
  const hotkeys::RegisteredHotkey hotkey = hotkeys::RegisteredHotkeyOf(slot - 1);
  return {hotkey.modifiers, hotkey.keyCode, hotkey.id, hotkey.holder};
}

// Control events can only be connected once the controls exist, so that comes first.
void ConnectControlEvents(form::Form& main) {
  soundpad::ConnectSlotButtons(main);
  soundpad::ConnectPlaybackControls(main);
  soundpad::ConnectSlotMenu(main, {.loadHiddenWindows = LoadHiddenWindows, .editHotkeyOf = EditHotkeyOf});
  songs::ConnectSongPage(main);
  shell::ConnectTray(main, FadeOutAndClose);
  shell::ConnectMainMenu(main, FadeOutAndClose);
  // The three contact buttons of the pad.
  main.OnClick(text::kContactShop, [] { shell::OpenShopPage(); });
  main.OnClick(text::kContactWangwang, [] { shell::OpenShopPage(); });
  main.OnClick(text::kContactChat, [] { shell::OpenChatContact(); });
  shell::ConnectSkinMenu(main);
  AcceptMessageBoxCheck(main);
  soundpad::AcceptSlotDrops(main);
}

void OnCreated() {
  base::MarkStartupStep(L"window_and_controls");
  form::Form& main = MainWindow();
  ConnectControlEvents(main);
  HWND window = main.Hwnd();
  main.SetOpacity(0);
  StartFadeIn(window);
  base::MarkStartupStep(L"events_and_fade");
  songs::LoadSongList(main);
  songs::PutPromptBack(main);
  base::MarkStartupStep(L"song_list");
  // The side bar, the hotkey and naming windows and the tray icon come right after the window's first
  // paint (LoadHiddenWindows), so that the host sees the window that much sooner.
  // Re-basing the slot paths runs from here on a worker (see audio_startup.h).
  soundpad::NormaliseSlotPathsInBackground(NormaliseSlotPaths);
  base::MarkStartupStep(L"slot_paths");
  const bool savedSkinShown = shell::ApplySavedSkin();
  base::MarkStartupStep(L"saved_skin");
  AttachMainWindowSkin(window);
  shell::ConnectWorkingSetCleanup();
  shell::AttachMainMenu(main);
  base::MarkStartupStep(L"attach_window");
  soundpad::BuildPageTabs(main);
  base::MarkStartupStep(L"tab_bar");
  SkinTabPages(main);
  shell::AddSkinMenuButton(main);
  SkinPictureButtons(main);
  soundpad::BindBanner(main);
  SetFixedTextColours(main);
  base::MarkStartupStep(L"tabs_buttons_banner_and_colours");
  // The list frame lies beneath the song list column.
  SetWindowPos(main.Control(songs::name::kListFrame), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  songs::SetUpKeyChart(main);
  base::MarkStartupStep(L"key_chart");
  // The kept loudness measurements are in before the first decode can measure anything.
  soundpad::SetUpLevellingSwitch(main);
  soundpad::FillAndOpenOutputDevice(main);
  base::MarkStartupStep(L"output_device");
  // Decoding every slot's sound ahead, on a background thread, makes even the first click of a slot instant.
  soundpad::StartSoundPrefetch();
  soundpad::SetUpVolume(main);
  StartButtonColourThread(main);
  soundpad::StartCaptionLoad(main);
  base::MarkStartupStep(L"prefetch_volume_captions");
  // Once the window shown when this returns, and its controls, have painted.
  main.AfterPaint([&main] {
    base::ReportMoment(L"first_paint_done");
    base::BeginLaterSteps();
    LoadHiddenWindows();
    base::MarkLaterStep(L"hidden_windows_tips_and_docking");
    shell::InstallTray(main);
    base::MarkLaterStep(L"tray");
  });
  base::WarnOnceIfFoldersCannotBeWritten(main);
  if (!savedSkinShown) {
    // Posted, so that it comes once the window is on the screen.
    main.Post([&main] {
      base::TellNotSaved(main.Hwnd(), shell::kSavedPictureLost, shell::kPictureRefusedCaption);
    });
  }
  base::ReportCreationHandlerEnd();
}

bool OnCloseRequest() {
  form::Form& main = MainWindow();
  soundpad::StopWithoutFreeing();
  HWND window = main.Hwnd();
  if (IsIconic(window) || IsZoomed(window)) ShowWindow(window, SW_RESTORE);
  main.Hide();
  shell::InstallTray(main);
  return false;
}

void OnDestroyed() {
  soundpad::FreeAudio();
  if (soundpad::NamingWindow().IsLoaded()) soundpad::NamingWindow().Destroy();
  if (hotkeys::HotkeyWindow().IsLoaded()) hotkeys::HotkeyWindow().Destroy();
  if (shell::SideBar().IsLoaded()) shell::SideBar().Destroy();
  shell::RemoveTray();
}

void ConnectEvents(form::Form& main) {
  main.onCreated = OnCreated;
  main.onCloseRequest = OnCloseRequest;
  main.onDestroyed = OnDestroyed;
}

}  // namespace

void LoadHiddenWindows() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  form::Form& main = MainWindow();
  shell::SideBar().onCreated = [&main] {
    shell::PlaceSideBarBeside(main, shell::SideBar());
    shell::AttachSideBarSkin(shell::SideBar());
  };
  shell::SideBar().Load(/*hidden=*/true);
  hotkeys::SetHotkeyCalls({.playSlot = soundpad::PlaySlot,
                           .stop = soundpad::StopPlayback,
                           .slotHotkeyChanged = soundpad::RefreshSlotTip});
  hotkeys::HotkeyWindow().Load(/*hidden=*/true);
  soundpad::ShowNamesOn(main);
  soundpad::NamingWindow().Load(/*hidden=*/true);
  // The tips tell the hotkeys that the hotkey window has just registered.
  soundpad::StartSlotTips(main, HotkeyOfSlot);
  shell::StartEdgeDocking(main, shell::SideBar());
}

form::Form& MainWindow() {
  static form::Form window(MainWindowSpec());
  return window;
}

bool LoadMainWindow() {
  base::MarkMainWindowLoad();
  form::Form& main = MainWindow();
  ConnectEvents(main);
  return main.Load(/*hidden=*/false);
}

void FadeOutAndClose() {
  HWND window = MainWindow().Hwnd();
  if (!window) return;
  // The program ends once: an exit command given while the window fades (the tray's and the main menu's, or
  // the same one twice) would start a second fade from full opacity and destroy the window a second time.
  static std::atomic<bool> started{false};
  if (started.exchange(true)) return;
  std::thread([window] {
    RunOnTimetable(kFadeOutSteps, kFadeOutDelayMs, [window](int i) {
      SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(255 - i), LWA_ALPHA);
    });
    // A window can only be destroyed by the thread that owns it.
    MainWindow().Post([] { MainWindow().Destroy(); });
  }).detach();
}

}  // namespace main_window
