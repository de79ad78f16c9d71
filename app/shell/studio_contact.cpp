/*
 * Builds the contact afresh from the settings file on each call and caches nothing, so an edited
 * file counts at the next call. Addresses must pass a scheme check to replace the built-in text;
 * notice lines only have to be non-empty.
 */
#include "app/shell/studio_contact.h"

#include <windows.h>

#include "app/soundpad/program_folder.h"
#include "platform/ini_file.h"

namespace shell::studio {
namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix) {
  const int length = lstrlenW(prefix);
  return static_cast<int>(text.size()) > length &&
         CompareStringOrdinal(text.c_str(), length, prefix, length, TRUE) == CSTR_EQUAL;
}

bool OpensSafely(const std::wstring& address) {
  return StartsWithNoCase(address, L"http://") || StartsWithNoCase(address, L"https://") ||
         StartsWithNoCase(address, L"tencent://");
}

std::wstring AddressOr(const std::wstring& file, const wchar_t* key, const wchar_t* builtIn) {
  std::wstring address = platform::IniReadW(file, kContactSection, key);
  return OpensSafely(address) ? address : builtIn;
}

}  // namespace

Contact LoadContact(const std::wstring& contactFile) {
  Contact contact;
  contact.shopUrl = AddressOr(contactFile, kShopKey, kShopUrl);
  contact.chatUrl = AddressOr(contactFile, kChatKey, kChatUrl);
  for (size_t i = 0; i < contact.lines.size(); ++i) contact.lines[i] = kCustomSoftwareLines[i];
  for (int line : kSettableLines) {
    // A value keeps its leading spaces (which centre it) only in quotes: "    联系电话：..."
    std::wstring text =
        platform::IniReadW(contactFile, kContactSection, L"第" + std::to_wstring(line) + L"行");
    // Lines count from 1, the array from 0: "第6行" fills lines[5].
    if (!text.empty()) contact.lines[static_cast<size_t>(line - 1)] = std::move(text);
  }
  return contact;
}

Contact CurrentContact() { return LoadContact(soundpad::ProgramPath(kContactFile)); }

}  // namespace shell::studio
