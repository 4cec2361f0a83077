/*
 * Removes the group and other permission bits from the program's private files and reports each
 * failure as its path and strerror's words.
 */
#include "base/owner_only.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "base/program_dir.h"

namespace zorvqi {

const char* const kKeepToOwnerFailedWords = "未能把文件改为仅本人可读写：";

namespace {

constexpr mode_t kGroupAndOthers = 077;

std::string causeOf(const std::string& path, int error) {
  return path + ": " + std::strerror(error);
}

}  // namespace

std::string keepToOwner(const std::string& path) {
  struct stat status {};
  // A missing path is not an error: ENOENT from stat returns an empty text, so an absent file
  // stays absent.
  if (::stat(path.c_str(), &status) != 0) return errno == ENOENT ? std::string() : causeOf(path, errno);
  const mode_t mode = status.st_mode & 07777;
  // chmod runs only when a group or other bit is set, for example 0640 becomes 0600.
  if ((mode & kGroupAndOthers) == 0) return {};
  if (::chmod(path.c_str(), mode & ~kGroupAndOthers) != 0) return causeOf(path, errno);
  return {};
}

std::string keepProgramFilesToOwner() {
  std::string failures;
  for (const char* name : {"zorv.db", "zorvqi.ini"}) {
    const std::string failure = keepToOwner(programFile(name));
    if (failure.empty()) continue;
    if (!failures.empty()) failures += "; ";
    failures += failure;
  }
  return failures;
}

}  // namespace zorvqi
