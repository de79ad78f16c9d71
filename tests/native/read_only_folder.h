#pragma once
// Runs a piece of a test with a folder that the code under test cannot write into, whoever runs the tests.
// Permission bits stop an ordinary user only: the superuser (as in CI containers) writes through them. For
// the superuser the folder is marked immutable (FS_IOC_SETFLAGS), which stops root too; where the file system
// refuses that flag, the attempt runs in a child process that gave up root for an unprivileged user. Every
// way is checked with a write of our own before the attempt runs, so a folder that is not read-only in fact
// is reported instead of passing a test that proved nothing.
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace read_only_folder {

inline bool CanCreateIn(const std::string& folder) {
  const std::string probe = folder + "/.write-probe";
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

inline bool SetImmutable(const std::string& folder, bool on) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

inline std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> out;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") out.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  return out;
}

// The superuser's last way: the attempt in a child running as "nobody", the folder open to it for reading
// only and its files writable, as a user's own files in a folder the user may not change.
inline std::optional<bool> InUnprivilegedChild(const std::string& folder,
                                               const std::function<bool()>& attempt) {
  constexpr uid_t kNobody = 65534;
  chmod(folder.c_str(), 0555);
  for (const std::string& file : FilesIn(folder)) chmod(file.c_str(), 0666);
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0 || CanCreateIn(folder))
      _exit(2);
    _exit(attempt() ? 1 : 0);
  }
  int status = 0;
  const bool waited = child > 0 && waitpid(child, &status, 0) == child;
  chmod(folder.c_str(), 0700);
  for (const std::string& file : FilesIn(folder)) chmod(file.c_str(), 0644);
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
  return WEXITSTATUS(status) == 1;
}

// What `attempt` returned while `folder` could not be written into; nothing when the folder could not be made
// read-only here (the caller fails: the check did not run).
inline std::optional<bool> With(const std::string& folder, const std::function<bool()>& attempt) {
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0500);
    std::optional<bool> result;
    if (!CanCreateIn(folder)) result = attempt();
    chmod(folder.c_str(), 0700);
    return result;
  }
  if (SetImmutable(folder, true)) {
    std::optional<bool> result;
    if (!CanCreateIn(folder)) result = attempt();
    SetImmutable(folder, false);
    if (result) return result;
  }
  return InUnprivilegedChild(folder, attempt);
}

}  // namespace read_only_folder
