// Database::runInsertOnly: a statement from a stranger's text runs only as an insert into one table.
#include <sqlite3.h>

#include <string>

#include "store/database.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

struct InsertTarget {
  std::string table;  // UTF-8, ASCII-lowered
};

int allowOnlyInsertInto(void* target, int action, const char* first, const char*, const char* database,
                        const char*) {
  const auto* wanted = static_cast<const InsertTarget*>(target);
  const bool allowed = action == SQLITE_INSERT && first && asciiLowered(first) == wanted->table && database &&
                       std::string_view(database) == "main";
  return allowed ? SQLITE_OK : SQLITE_DENY;
}

bool onlyBlanks(const char* from, const char* end) {
  for (; from < end; ++from) {
    if (*from != ' ' && *from != '\t' && *from != '\r' && *from != '\n' && *from != '\f') return false;
  }
  return true;
}

}  // namespace

Status Database::runInsertOnly(std::string_view sql, std::string_view table) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure("程序正在退出或任务已取消");
  if (Status ready = usable(); !ready) return ready;
  InsertTarget target{asciiLowered(gbkToUtf8(table))};
  // Kept through the step as well: a statement SQLite prepares again there is checked again.
  sqlite3_set_authorizer(connection_, &allowOnlyInsertInto, &target);
  const Status result = stepInsertOnly(sql);
  finalize();
  sqlite3_set_authorizer(connection_, nullptr, nullptr);
  return result;
}

Status Database::stepInsertOnly(std::string_view sql) {
  const std::string utf8 = gbkToUtf8(sql);
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(connection_, utf8.c_str(), static_cast<int>(utf8.size()), &statement_, &tail) !=
      SQLITE_OK)
    return lastError();
  if (!statement_) return Status::failure("没有可执行的SQL语句");
  if (!onlyBlanks(tail, utf8.c_str() + utf8.size())) return Status::failure("语句之后还有其他内容");
  if (sqlite3_bind_parameter_count(statement_) != 0) return Status::failure("语句含有参数");
  if (sqlite3_step(statement_) != SQLITE_DONE) return lastError();
  return Status::success();
}

}  // namespace zorvqi
