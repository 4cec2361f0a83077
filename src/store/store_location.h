// Where the program looked for zorv.db and why there, in the program's words, for the messages
// that say it is missing.
//
// Contract: `storeLocationText` is "查找位置：" and the path of zorv.db in the data directory;
// when the program left its executable's directory for the user data directory, a second line
// (after CR LF) says why: "程序所在目录 DIR 中没有 zorv.db，因此改用用户数据目录" or "程序所在目录
// DIR 不可写，因此改用用户数据目录", followed by "（可用 --dir 目录 指定程序目录）". GBK; paths
// are taken from the file system as UTF-8. Thread safety: reads the process's directories
// (base/program_dir.h), so call it once they are set.
#pragma once

#include <string>

namespace zorvqi {

std::string storeLocationText();

}  // namespace zorvqi
