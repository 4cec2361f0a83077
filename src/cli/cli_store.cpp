/*
 * Opens the database for the headless commands and gives them a Dialogs that writes to standard
 * error. openProgramStore checks that zorv.db exists before opening it, so a missing database is
 * never created. It then narrows the program files' permissions.
 */
#include "cli/cli_store.h"

#include <filesystem>

#include "base/owner_only.h"
#include "base/program_dir.h"
#include "cli/cli_io.h"
#include "store/database.h"
#include "store/store_location.h"
#include "text/charset.h"

namespace zorvqi::cli {

bool openProgramStore(Database& database) {
  const std::string path = programFile("zorv.db");
  std::error_code ignored;
  // Existence is checked before openStore, so the command never opens a path that is absent.
  if (!std::filesystem::exists(path, ignored)) {
    printError("数据库文件 zorv.sdb 缺失，无法工作！ Error：Database file ‘zorv.db’ missing\r\n" +
               storeLocationText());
    return false;
  }
  if (const Status opened = database.openStore(path); !opened) {
    printError("数据库打开失败！ " + path + "：" + opened.cause());
    return false;
  }
  // A permission failure is only reported: the store is already open, so the function still
  // returns true.
  if (const std::string failure = keepProgramFilesToOwner(); !failure.empty())
    printError(kKeepToOwnerFailedWords + utf8ToGbk(failure));
  return true;
}

DialogAnswer StderrDialogs::message(const std::string& text, const std::string& /*title*/,
                                    DialogIcon /*icon*/, DialogButtons /*buttons*/) {
  printError(text);
  return DialogAnswer::Ok;
}

std::optional<std::string> StderrDialogs::input(const std::string& prompt, const std::string& /*title*/,
                                                const std::string& /*initial*/) {
  printError(prompt);
  return std::nullopt;
}

}  // namespace zorvqi::cli
