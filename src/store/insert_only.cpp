// Database::runInsertOnly and runInsertsOnly: statements from a stranger's text run only as
// inserts into one table.
#include <sqlite3.h>

#include <string>

#include "store/database.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

constexpr const char* kNotNow = "程序正在退出或任务已取消";
constexpr const char* kNotOneRow = "每条语句只能插入一行";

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

// The authorizer for one scope. Kept through the step as well: a statement SQLite prepares
// again there is checked again.
class InsertOnlyGuard {
 public:
  InsertOnlyGuard(sqlite3* connection, std::string_view table)
      : connection_(connection), target_{asciiLowered(gbkToUtf8(table))} {
    sqlite3_set_authorizer(connection_, &allowOnlyInsertInto, &target_);
  }
  ~InsertOnlyGuard() { sqlite3_set_authorizer(connection_, nullptr, nullptr); }
  InsertOnlyGuard(const InsertOnlyGuard&) = delete;
  InsertOnlyGuard& operator=(const InsertOnlyGuard&) = delete;

 private:
  sqlite3* connection_;
  InsertTarget target_;
};

bool onlyBlanks(const char* from, const char* end) {
  for (; from < end; ++from) {
    if (*from != ' ' && *from != '\t' && *from != '\r' && *from != '\n' && *from != '\f') return false;
  }
  return true;
}

bool exec(sqlite3* connection, const char* sql) {
  return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Status lastErrorOf(sqlite3* connection) {
  const char* message = sqlite3_errmsg(connection);
  return Status::failure(utf8ToGbk(message ? message : ""));
}

// Runs the program's `sql` (if any) with the rowid of the one row just inserted bound to its "?".
Status runForInsertedRow(sqlite3* connection, std::string_view sql) {
  if (sqlite3_changes(connection) != 1) return Status::failure(kNotOneRow);
  if (sql.empty()) return Status::success();
  const std::string utf8 = gbkToUtf8(sql);
  sqlite3_stmt* statement = nullptr;
  Status result;
  if (sqlite3_prepare_v2(connection, utf8.c_str(), static_cast<int>(utf8.size()), &statement, nullptr) !=
          SQLITE_OK ||
      sqlite3_bind_int64(statement, 1, sqlite3_last_insert_rowid(connection)) != SQLITE_OK ||
      sqlite3_step(statement) != SQLITE_DONE) {
    result = lastErrorOf(connection);
  }
  sqlite3_finalize(statement);
  return result;
}

// Ends the piece's savepoint, keeping its work when `keep`; false when SQLite refused.
bool endPiece(sqlite3* connection, bool keep) {
  if (!keep && !exec(connection, "ROLLBACK TO zorvqi_piece")) return false;
  return exec(connection, "RELEASE zorvqi_piece");
}

std::vector<Status> allFailed(std::size_t count, const Status& cause) {
  return std::vector<Status>(count, cause);
}

}  // namespace

Status Database::runInsertOnly(std::string_view sql, std::string_view table) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure(kNotNow);
  if (Status ready = usable(); !ready) return ready;
  InsertOnlyGuard guard(connection_, table);
  const Status result = stepInsertOnly(sql);
  finalize();
  return result;
}

std::vector<Status> Database::runInsertsOnly(const std::vector<std::string>& sqls, std::string_view table,
                                             std::string_view afterEach) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return allFailed(sqls.size(), Status::failure(kNotNow));
  if (Status ready = usable(); !ready) return allFailed(sqls.size(), ready);
  // IMMEDIATE takes the file's write lock up front, waiting out another program's write.
  if (!exec(connection_, "BEGIN IMMEDIATE")) return allFailed(sqls.size(), lastError());
  std::vector<Status> results;
  results.reserve(sqls.size());
  for (const std::string& sql : sqls) {
    Status ready = usable();
    if (ready && !exec(connection_, "SAVEPOINT zorvqi_piece")) ready = lastError();
    if (!ready) {
      rollBack();
      return allFailed(sqls.size(), ready);
    }
    Status piece;
    {
      InsertOnlyGuard guard(connection_, table);
      piece = stepInsertOnly(sql);
      finalize();
    }
    if (piece) piece = runForInsertedRow(connection_, afterEach);
    // SQLite may end the transaction on its own (a full disk): then nothing of it is kept.
    if (sqlite3_get_autocommit(connection_) != 0) return allFailed(sqls.size(), piece ? lastError() : piece);
    if (!endPiece(connection_, piece.ok())) {
      const Status failed = lastError();
      rollBack();
      return allFailed(sqls.size(), failed);
    }
    results.push_back(piece);
  }
  if (exec(connection_, "COMMIT")) return results;
  // A failed commit may leave the transaction open; nothing of it may stay pending.
  const Status failed = lastError();
  rollBack();
  return allFailed(sqls.size(), failed);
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
