// POSIX files for the storage library.
#include "storage/file_layer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kw::files {

namespace {

// For private access, O_NOFOLLOW makes the open fail when the last path component is a symbolic
// link, and a new file is created 0600 whatever mode was asked. O_CLOEXEC keeps every descriptor
// out of programs this one may exec.
int openChecked(const std::string& name, int flags, unsigned mode, Access access) {
  if (access == Access::kPrivate) flags |= O_NOFOLLOW;
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC, access == Access::kPrivate ? 0600 : mode);
  // Non-private opens return at once, with no check of what kind of file was opened.
  if (fd < 0 || access != Access::kPrivate) return fd;
  struct stat st {};
  // The check uses fstat on the descriptor, so it sees the object actually opened, not whatever
  // the name points at later.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL; // a device or a pipe of that name is no place for a secret
    return -1;
  }
  return fd;
}

} // namespace

int openForRecords(const std::string& name, unsigned mode, Access access) {
  return openChecked(name, O_RDWR | O_CREAT, mode, access);
}

int openForReading(const std::string& name, Access access) {
  // O_NONBLOCK keeps the open of a FIFO of that name from hanging while it waits for a writer.
  return openChecked(name, O_RDONLY | O_NONBLOCK, 0, access);
}

// A non-blocking exclusive flock. A second holder fails at once instead of waiting, and the lock
// lasts while the returned descriptor stays open.
int lockFile(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EROFS || errno == EACCES))
    fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC); // a read-only disk is held all the same
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // close may change errno, so the flock error is kept and restored.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool truncate(int fd, std::int64_t size) {
  while (::ftruncate(fd, static_cast<off_t>(size)) != 0)
    if (errno != EINTR) return false;
  return true;
}

void close(int fd) {
  if (fd >= 0) ::close(fd);
}

// pread may return fewer bytes than asked, so it loops. The result is shorter than size only at
// end of file: asking 55 bytes at offset 110 of a 130-byte file gives 20.
long readAt(int fd, char* data, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size - done,
                              static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break; // the end of the file
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

bool writeAt(int fd, const char* data, std::size_t size, std::int64_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin forever.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

namespace {
// A function-local static is built on first use, so it exists whenever sync runs.
SyncObserver& syncObserver() {
  static SyncObserver observer;
  return observer;
}
} // namespace

// The observer hears only of syncs that succeeded.
bool sync(int fd, const std::string& name) {
  const bool synced = ::fsync(fd) == 0;
  if (synced && syncObserver()) syncObserver()(name);
  return synced;
}

void observeSyncs(SyncObserver observer) { syncObserver() = std::move(observer); }

bool makeOwnerOnly(int fd) { return ::fchmod(fd, 0600) == 0; }

bool makeOwnerOnlyIfPresent(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  // A file that does not exist counts as done.
  if (fd < 0) return errno == ENOENT;
  struct stat st {};
  // errno is cleared so that a non-regular file, where fstat itself succeeded, is reported as
  // EINVAL.
  errno = 0;
  bool done = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!done && errno == 0) errno = EINVAL;
  // Owner-only already: nothing to change (a read-only disk could not take the change).
  // A read-only disk keeps the file as it is, and nothing is written to it there either.
  if (done && (st.st_mode & 0077) != 0) done = ::fchmod(fd, 0600) == 0 || errno == EROFS;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return done;
}

std::int64_t length(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

// Returns at most limit bytes, fewer when the file is shorter. On a failed open or read it returns
// nullopt with errno kept.
std::optional<std::string> readPrefix(const std::string& name, std::size_t limit) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes(limit, '\0');
  const long n = readAt(fd, bytes.data(), limit, 0);
  const int saved = errno;
  ::close(fd);
  if (n < 0) {
    errno = saved;
    return std::nullopt;
  }
  bytes.resize(static_cast<std::size_t>(n));
  return bytes;
}

// A name already gone counts as removed.
bool remove(const std::string& name) { return ::unlink(name.c_str()) == 0 || errno == ENOENT; }

// readlink does not add a NUL, so n gives the length. The folder is the path up to the last slash:
// "/opt/kw/bin/kw" gives "/opt/kw/bin". An empty string comes back when /proc cannot be read.
std::string ownExecutableFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string path(buf, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

bool isExecutable(const std::string& name) { return ::access(name.c_str(), X_OK) == 0; }

} // namespace kw::files
