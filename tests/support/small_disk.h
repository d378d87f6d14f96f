#pragma once
// Places that fail the way a phone's storage does, for tests of what is kept.
//
// SmallDisk: a folder whose disk can be filled. A tmpfs of its own when this process may mount one
// (root), so that writes fail with ENOSPC as on a full disk; otherwise a limit on the size of the
// files this process writes (RLIMIT_FSIZE), so that they fail with EFBIG.
//
// AsUnprivileged: runs a check as a user who may not write what root may (root ignores file modes),
// in a child process when this one is root; the check's problems come back as text.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "support/temp_dir.h"

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    _mounted = geteuid() == 0 && mount("tmpfs", _dir.Path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    Free();
    if (_mounted) umount(_dir.Path().c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::filesystem::path& Path() const { return _dir.Path(); }
  // Writes fail with ENOSPC (a real full disk) rather than EFBIG.
  bool IsRealDisk() const { return _mounted; }

  // No room for one more byte.
  void Fill() {
    if (_mounted) {
      std::FILE* f = std::fopen(Filler().c_str(), "wb");
      static const char block[4096] = {};
      while (f && std::fwrite(block, 1, sizeof block, f) == sizeof block) {
      }
      while (f && std::fwrite(block, 1, 1, f) == 1 && std::fflush(f) == 0) {
      }
      if (f) std::fclose(f);
      return;
    }
    if (_limited) return;
    getrlimit(RLIMIT_FSIZE, &_limit);
    _signal = signal(SIGXFSZ, SIG_IGN);
    rlimit none = _limit;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    _limited = true;
  }
  void Free() {
    if (_mounted) {
      std::error_code ec;
      std::filesystem::remove(Filler(), ec);
    }
    if (!_limited) return;
    setrlimit(RLIMIT_FSIZE, &_limit);
    signal(SIGXFSZ, _signal);
    _limited = false;
  }

 private:
  std::filesystem::path Filler() const { return _dir.Path() / "filler"; }

  TempDir _dir;
  bool _mounted = false;
  bool _limited = false;
  rlimit _limit{};
  void (*_signal)(int) = SIG_DFL;
};

// The user a root test runs its unprivileged checks as.
inline constexpr uid_t NOBODY = 65534;

inline std::string AsUnprivileged(const std::function<std::string()>& check) {
  if (geteuid() != 0) return check();
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    std::string problems = setgid(NOBODY) == 0 && setuid(NOBODY) == 0 ? check() : "cannot become nobody";
    if (problems.empty()) problems = "ok";
    const ssize_t written = write(fds[1], problems.data(), problems.size());
    _exit(written == static_cast<ssize_t>(problems.size()) ? 0 : 1);
  }
  close(fds[1]);
  std::string problems;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) problems.append(buffer, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (problems == "ok") return "";
  return problems.empty() ? "the check's process ended without a word" : problems;
}
