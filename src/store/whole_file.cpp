/*
 * Reads a file whole, and replaces a file by writing a temporary file beside the target and
 * renaming it over the target.
 */
#include "store/whole_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace zorvqi {
namespace {

bool writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write cut short by a signal is retried. A zero-byte write counts as failure, so the loop
    // cannot spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

mode_t newFileMode() {
  // The umask can only be read by setting it, so it is set to 0 and put back at once. Example:
  // umask 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a write lands in: the target of a symbolic link, else the path itself.
std::string resolvedTarget(const std::string& path) {
  std::error_code error;
  const auto resolved = std::filesystem::canonical(path, error);
  return error ? path : resolved.string();
}

}  // namespace

FileRead readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // Only a file that does not exist reads as Missing; any other open error reads as Failed.
  if (!file) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  char buffer[8192];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return failed ? FileRead::Failed : FileRead::Ok;
}

bool replaceWholeFile(const std::string& path, const std::string& bytes, FileAccess access) {
  const std::string target = resolvedTarget(path);
  mode_t mode = newFileMode();
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) return false;
    if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return false;
    mode = existing.st_mode & 07777;
  }
  // An existing file keeps its permission bits. OwnerOnly then clears the group and other bits, so
  // 0644 becomes 0600.
  if (access == FileAccess::OwnerOnly) mode &= 07700;
  const std::filesystem::path targetPath(target);
  std::string temporary =
      (targetPath.parent_path() / ("." + targetPath.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  // fsync runs before the rename, so the data is on disk before the name switches to it.
  const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace zorvqi
