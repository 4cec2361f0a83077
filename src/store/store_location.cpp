#include "store/store_location.h"

#include "base/program_dir.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

// Why the executable's directory was not taken; empty when it was, or when a directory was given.
std::string whyNotTheExecutableDir(const DataDirChoice& choice) {
  const std::string dir = utf8ToGbk(choice.executableDir);
  switch (choice.reason) {
    case DataDirReason::NoDatabaseBesideExecutable:
      return "程序所在目录 " + dir + " 中没有 zorv.db，因此改用用户数据目录";
    case DataDirReason::ExecutableDirNotWritable:
      return "程序所在目录 " + dir + " 不可写，因此改用用户数据目录";
    case DataDirReason::ExecutableDir:
    case DataDirReason::Given:
      break;
  }
  return {};
}

}  // namespace

std::string storeLocationText() {
  std::string text = "查找位置：" + utf8ToGbk(programFile("zorv.db"));
  if (const std::string why = whyNotTheExecutableDir(dataDirChoice()); !why.empty())
    text += "\r\n" + why + "（可用 --dir 目录 指定程序目录）";
  return text;
}

}  // namespace zorvqi
