#pragma once
// The hotkey records on the real hotkey file: DataDir + "\" + kHotkeyFileName, keys "0" to "60".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/hotkeys/hotkey_records.h"
#include "platform/ini_store.h"

namespace hotkeys {

class IniRecordStore : public RecordStore {
 public:
  // `file`: the full path of the hotkey file.
  explicit IniRecordStore(std::wstring file) : file_(std::move(file)) {}

  std::string Read(std::string_view section, int record, std::string_view defaultValue = {}) override {
    return platform::IniRead(file_, section, std::to_string(record), defaultValue);
  }
  // The three sections of a record live in one file, so the record goes to disk in one replacement of it.
  bool Write(int record, std::span<const RecordValue> values) override {
    const std::string key = std::to_string(record);
    std::vector<platform::IniValue> lines;
    lines.reserve(values.size());
    for (const RecordValue& v : values) lines.push_back({v.section, key, v.value});
    return platform::IniWriteAll(file_, lines);
  }

 private:
  std::wstring file_;
};

// The same records as the file held them when this was made: the file is read once for every record, where
// IniRecordStore opens it for each value (start-up reads all sixty-one records at once). A write goes to the
// file as IniRecordStore's does, and the records are read again after it.
class IniRecordSnapshot : public RecordStore {
 public:
  explicit IniRecordSnapshot(std::wstring file) : file_(std::move(file)), snapshot_(file_) {}

  std::string Read(std::string_view section, int record, std::string_view defaultValue = {}) override {
    return snapshot_.Read(section, std::to_string(record), defaultValue);
  }
  bool Write(int record, std::span<const RecordValue> values) override {
    const bool written = IniRecordStore(file_).Write(record, values);
    snapshot_ = platform::IniSnapshot(file_);
    return written;
  }

 private:
  std::wstring file_;
  platform::IniSnapshot snapshot_;
};

// The hotkey file's path for a data folder given without a trailing backslash.
inline std::wstring HotkeyFilePath(std::wstring_view dataDir) {
  std::wstring path(dataDir);
  path += L'\\';
  path += kHotkeyFileName;
  return path;
}

}  // namespace hotkeys
