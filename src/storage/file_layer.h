// The one small layer through which the program's data files reach the operating system:
// opening, positioned reads and writes, syncing, lengths, and reading a whole small file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kw::files {

enum class Access {
  kShared, // a data file: created with the given mode
  kPrivate // a secret: never through a symbolic link, a regular file only
};

// Opens `name` for reading and writing, creating it when missing; -1 with errno set on failure.
int openForRecords(const std::string& name, unsigned mode, Access access);
// Opens `name` for reading only (a full or read-only disk); -1 with errno set on failure.
int openForReading(const std::string& name, Access access);
// Opens `name` (made when missing, owner-only) and takes an exclusive lock on it that lasts
// while the descriptor is open; -1 (errno EWOULDBLOCK when another holds it) on failure.
int lockFile(const std::string& name);
// Cuts the file back to `size` bytes; false (errno set) when that failed.
bool truncate(int fd, std::int64_t size);
void close(int fd);
// Reads up to `size` bytes at `offset`; the bytes read (fewer at the end of the file), or -1.
long readAt(int fd, char* data, std::size_t size, std::int64_t offset);
// Writes all `size` bytes at `offset`; false (errno set) when that failed.
bool writeAt(int fd, const char* data, std::size_t size, std::int64_t offset);
// Makes what was written to `name` durable; false (errno set) when the disk did not take it.
// Every save of the program goes through here, before it says "Saved".
bool sync(int fd, const std::string& name);
// Tests watch the syncs through this: `observer` is told the file of each (none: stop).
using SyncObserver = std::function<void(const std::string& name)>;
void observeSyncs(SyncObserver observer);
// Makes the file readable and writable by its owner only.
bool makeOwnerOnly(int fd);
// Makes the file `name`, when there is one, readable and writable by its owner only, never
// through a symbolic link; false (errno set) when that could not be done (on a read-only
// disk the file is left as it is).
bool makeOwnerOnlyIfPresent(const std::string& name);
// The file's length in bytes, or -1.
std::int64_t length(int fd);

// Up to `limit` bytes from the start of a file; nothing (errno set) when it cannot be read.
std::optional<std::string> readPrefix(const std::string& name, std::size_t limit);
// Deletes a file; a file that is not there counts as deleted.
bool remove(const std::string& name);
// The folder of the running program's own executable ("" when it cannot be told).
std::string ownExecutableFolder();
// Whether `name` is a file this user may run.
bool isExecutable(const std::string& name);

} // namespace kw::files
