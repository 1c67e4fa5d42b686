/*
 * Creates, fills, syncs, closes and renames a temporary file, strictly in that order. The rename
 * is the turning point: a failure up to there returns false, while trouble after it is only logged
 * as a warning. The reason for a failure travels in errno from the failed call to the log line, so
 * no other call may come between them unless errno is saved first.
 */
#include "platform/engine/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Atomic, so threads writing at the same time draw different numbers for their temporary names.
std::atomic<unsigned> temporaryCounter{0};

bool writeAll(int descriptor, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    // A signal interrupted the call before it wrote anything, so the same range is tried again.
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0) {
      // A count of 0 does not set errno, so a reason is supplied for the log line.
      if (count == 0) {
        errno = EIO;
      }
      return false;
    }
    // write() may take only part of the data: if 60 of 100 bytes went out, the next call starts at
    // offset 60 with 40 left.
    written += static_cast<std::size_t>(count);
  }
  return true;
}

bool fail(const fs::path& file, const char* step, int error) {
  Log::error("cannot write " + file.string() + ": " + step + ": " + std::strerror(error));
  return false;
}

// Drops the temporary file after a failed step and reports the step's error, not the cleanup's.
bool abandon(const fs::path& file, const fs::path& temporary, int descriptor, const char* step) {
  const int error = errno;
  // Callers pass -1 when the descriptor is already closed or must not be closed again.
  if (descriptor >= 0) {
    ::close(descriptor);
  }
  ::unlink(temporary.c_str());
  return fail(file, step, error);
}

}  // namespace

bool writeFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes) {
  if (!file.has_filename()) {
    return fail(file, "no file name", EINVAL);
  }
  // The temporary has to share the target's folder, because rename() can't move a file between
  // file systems.
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  const std::string prefix = "." + file.filename().string() + ".tmp-" + std::to_string(::getpid());
  fs::path temporary;
  int descriptor = -1;
  do {
    temporary = folder / (prefix + "-" + std::to_string(temporaryCounter++));
    // O_EXCL refuses a name that exists, such as one left by a killed process; the loop then tries
    // the next number.
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EEXIST);
  if (descriptor < 0) {
    return fail(file, "creating a temporary file", errno);
  }
  if (!writeAll(descriptor, bytes)) {
    return abandon(file, temporary, descriptor, "writing");
  }
  // Without this sync before the rename, a crash could leave the final name pointing at incomplete
  // content.
  if (::fsync(descriptor) != 0) {
    return abandon(file, temporary, descriptor, "syncing");
  }
  const int closed = ::close(descriptor);
  if (closed != 0) {
    return abandon(file, temporary, -1, "closing");
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    return abandon(file, temporary, -1, "renaming the temporary file");
  }
  // The new content is in place; only the rename's durability is at stake now.
  const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor < 0 || ::fsync(folderDescriptor) != 0) {
    Log::warning("wrote " + file.string() +
                 " but could not sync its folder: " + std::strerror(errno));
  }
  if (folderDescriptor >= 0) {
    ::close(folderDescriptor);
  }
  return true;
}

bool writeFileAtomically(const fs::path& file, std::string_view text) {
  return writeFileAtomically(
      file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
