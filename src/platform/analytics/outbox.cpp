/*
 * Appends lines to a file through a descriptor that is opened on first use and kept until
 * destruction. Open cuts off an incomplete last line and Append takes back a record written only
 * in part, so that the next record starts on its own line. Failures are logged and counted in
 * _dropped; the caller is not told.
 */
#include "platform/analytics/outbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/log.h"

namespace {
// The length of the file up to and including its last newline.
off_t CompleteLength(int fd, off_t size) {
  char chunk[4096];
  for (off_t end = size; end > 0;) {
    // Reads backwards in blocks of up to 4096 bytes: a size of 5000 is searched from 904 to 5000,
    // then from 0 to 904.
    const off_t start = end > static_cast<off_t>(sizeof chunk) ? end - static_cast<off_t>(sizeof chunk) : 0;
    const ssize_t n = pread(fd, chunk, static_cast<std::size_t>(end - start), start);
    // After a failed read the full size is returned, so the caller cuts nothing off.
    if (n <= 0) return size;
    for (ssize_t i = n - 1; i >= 0; --i)
      if (chunk[i] == '\n') return start + i + 1;
    end = start;
  }
  // No newline anywhere: the whole file is one torn line.
  return 0;
}

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // write may take only part of the data, so the loop goes on from where it stopped.
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

AnalyticsOutbox::AnalyticsOutbox(AnalyticsOutbox&& other) noexcept
    : _file(std::move(other._file)), _fd(other._fd), _unusable(other._unusable), _failing(other._failing), _dropped(other._dropped) {
  // The descriptor has one owner; otherwise the destructor of the moved-from outbox would close it
  // under the new one.
  other._fd = -1;
}

AnalyticsOutbox::~AnalyticsOutbox() {
  if (_fd >= 0) close(_fd);
}

bool AnalyticsOutbox::Open() {
  if (_fd >= 0) return true;
  if (_unusable) return false;
  // Set before the attempt and cleared only on success, so a failed open is neither tried nor
  // logged again.
  _unusable = true;
  if (!_file.has_parent_path()) {
    Log::Error("analytics outbox " + _file.string() + ": there is no data folder to keep it in");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(_file.parent_path(), ec);
  _fd = open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (_fd < 0) {
    Log::Error("analytics outbox " + _file.string() + " cannot be written: " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (fstat(_fd, &st) == 0 && st.st_size > 0) {
    const off_t complete = CompleteLength(_fd, st.st_size);
    if (complete < st.st_size) {
      Log::Warning("analytics outbox " + _file.string() + ": a torn last line of " + std::to_string(st.st_size - complete) +
                   " bytes is removed");
      if (ftruncate(_fd, complete) != 0)
        Log::Error("analytics outbox " + _file.string() + " cannot be cut back: " + std::strerror(errno));
    }
  }
  _unusable = false;
  return true;
}

void AnalyticsOutbox::Append(const std::string& line) {
  if (!Open()) {
    ++_dropped;
    return;
  }
  const off_t before = lseek(_fd, 0, SEEK_END);
  if (before >= 0 && WriteAll(_fd, line + '\n')) {
    _failing = false;
    return;
  }
  // Saved first, because ftruncate and lseek may change errno before it is logged.
  const int error = errno;
  ++_dropped;
  // Nothing of the record stays: the next one starts on a line of its own.
  if (before >= 0 && ftruncate(_fd, before) != 0) lseek(_fd, before, SEEK_SET);
  if (_failing) return;
  _failing = true;
  Log::Error("analytics outbox " + _file.string() + ": an event cannot be written (" + std::strerror(error) +
             "); events are dropped until writing works again");
}
