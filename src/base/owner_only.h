// Files and directories that only their owner may use: the data directory, zorv.db (the plans'
// login cookies) and zorvqi.ini (the mail password in plain text).
//
// Contract: `keepToOwner(path)` takes the group and other permission bits off an existing file
// or directory (through a symbolic link, off what it leads to). It never adds a bit: 0644
// becomes 0600, 0755 0700, and 0400 stays 0400; a path already private is not touched, and a
// missing one is left alone. `keepProgramFilesToOwner` does it for zorv.db and zorvqi.ini of
// the data directory; both programs call it when they open the store. Each returns an empty
// text on success, else the cause: the path (as the OS spells it, UTF-8) and strerror's words;
// the programs say it after `kKeepToOwnerFailedWords`.
// Thread safety: functions of the file system only.
#pragma once

#include <string>

namespace zorvqi {

extern const char* const kKeepToOwnerFailedWords;  // "未能把文件改为仅本人可读写："

std::string keepToOwner(const std::string& path);
std::string keepProgramFilesToOwner();

}  // namespace zorvqi
