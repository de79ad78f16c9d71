#include "app/shell/studio_contact.h"

#include "app/shell/contact_address.h"
#include "app/base/program_folder.h"
#include "platform/ini_file.h"

namespace shell::studio {
namespace {

std::wstring AddressOr(const std::wstring& file, const wchar_t* key, const wchar_t* builtIn) {
  std::wstring address = platform::IniReadW(file, kContactSection, key);
  return IsSafeContactAddress(address) ? address : builtIn;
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

Contact CurrentContact() { return LoadContact(base::ProgramPath(kContactFile)); }

}  // namespace shell::studio
