#include "store/database.h"

#include <sqlite3.h>

#include "base/cancel_flag.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

// Long enough for the other program's write to finish, short enough that a locked file does
// not freeze a window for long (the lock holder never pumps events).
constexpr int kBusyTimeoutMs = 3000;

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) return {};
  return utf8ToGbk(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
}

bool bindValue(sqlite3_stmt* statement, int index, const SqlValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    return sqlite3_bind_int64(statement, index, *number) == SQLITE_OK;
  }
  const std::string utf8 = gbkToUtf8(std::get<std::string>(value));
  return sqlite3_bind_text(statement, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

// The program's words where SQLite has none.
constexpr const char* kNotOpen = "数据库未打开";
constexpr const char* kNotNow = "程序正在退出或任务已取消";
constexpr const char* kCancelled = "任务已取消";
constexpr const char* kNoStatement = "没有可执行的SQL语句";

// The statements kept prepared per connection: the program's own run a few dozen texts again
// and again; texts beyond that (made with values in them) are prepared each time.
constexpr std::size_t kKeptStatements = 64;

// SQLite's message for `code` on `connection` (its generic words when there is no connection).
Status errorOf(sqlite3* connection, int code) {
  const char* message = connection ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
  return Status::failure(utf8ToGbk(message ? message : sqlite3_errstr(code)));
}

}  // namespace

Database::~Database() {
  closeStore();
}

Status Database::openStore(const std::string& path) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure(kNotNow);
  closeConnection();
  sqlite3* connection = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (opened != SQLITE_OK) {
    const Status failed = errorOf(connection, opened);
    sqlite3_close_v2(connection);
    return failed;
  }
  sqlite3_busy_timeout(connection, kBusyTimeoutMs);
  // Pages are read through a memory map (up to 256 MiB of the file), not a read call each: a
  // setting of this connection, the file is not changed.
  sqlite3_exec(connection, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
  const int probed =
      sqlite3_exec(connection, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
  if (probed != SQLITE_OK) {
    const Status failed = errorOf(connection, probed);
    sqlite3_close_v2(connection);
    return failed;
  }
  connection_ = connection;
  return Status::success();
}

void Database::closeStore() {
  StoreLockHold hold(lock_);
  if (!hold.held()) return;
  closeConnection();
}

void Database::closeConnection() {
  finalize();
  for (const auto& [sql, statement] : kept_) sqlite3_finalize(statement);
  kept_.clear();
  sqlite3_close_v2(connection_);
  connection_ = nullptr;
}

bool Database::isOpen() const {
  StoreLockHold hold(lock_);
  return hold.held() && connection_ != nullptr;
}

Status Database::usable() const {
  if (!connection_) return Status::failure(kNotOpen);
  if (threadCancelled()) return Status::failure(kCancelled);
  return Status::success();
}

Status Database::lastError() const {
  return errorOf(connection_, sqlite3_errcode(connection_));
}

Status Database::prepare(std::string_view sql, const std::vector<SqlValue>& values) {
  if (Status prepared = prepareKept(sql); !prepared) return prepared;
  if (!statement_) return Status::failure(kNoStatement);
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!bindValue(statement_, static_cast<int>(i) + 1, values[i])) {
      const Status failed = lastError();
      finalize();
      return failed;
    }
  }
  return Status::success();
}

Status Database::prepareKept(std::string_view sql) {
  std::string text(sql);
  if (const auto found = kept_.find(text); found != kept_.end()) {
    statement_ = found->second;
    statementKept_ = true;
    return Status::success();
  }
  const std::string utf8 = gbkToUtf8(sql);
  if (sqlite3_prepare_v2(connection_, utf8.c_str(), static_cast<int>(utf8.size()), &statement_, nullptr) !=
      SQLITE_OK) {
    const Status failed = lastError();
    finalize();
    return failed;
  }
  statementKept_ = statement_ && kept_.size() < kKeptStatements;
  if (statementKept_) kept_.emplace(std::move(text), statement_);
  return Status::success();
}

void Database::finalize() {
  if (statementKept_) {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  } else {
    sqlite3_finalize(statement_);
  }
  statement_ = nullptr;
  statementKept_ = false;
}

Status Database::step(std::string_view sql, const std::vector<SqlValue>& values) {
  if (Status prepared = prepare(sql, values); !prepared) return prepared;
  const int stepped = sqlite3_step(statement_);
  // Read before finalising: the statement's error is the connection's until then.
  const Status result = stepped == SQLITE_DONE || stepped == SQLITE_ROW ? Status::success() : lastError();
  finalize();
  return result;
}

Status Database::runStatement(std::string_view sql, const std::vector<SqlValue>& values) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure(kNotNow);
  if (Status ready = usable(); !ready) return ready;
  return step(sql, values);
}

Status Database::runTogether(const std::vector<BoundStatement>& statements) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure(kNotNow);
  if (Status ready = usable(); !ready) return ready;
  // IMMEDIATE takes the file's write lock up front, waiting out another program's write; the
  // cancel flag is read again after that wait.
  if (sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return lastError();
  if (Status ready = usable(); !ready) {
    rollBack();
    return ready;
  }
  for (const BoundStatement& statement : statements) {
    if (Status stepped = step(statement.sql, statement.values); !stepped) {
      rollBack();
      return stepped;
    }
  }
  if (sqlite3_exec(connection_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return Status::success();
  // A failed commit may leave the transaction open; nothing of it may stay pending.
  const Status failed = lastError();
  rollBack();
  return failed;
}

void Database::rollBack() {
  if (sqlite3_get_autocommit(connection_) == 0)
    sqlite3_exec(connection_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::waitForCurrentUse() {
  StoreLockHold hold(lock_);
}

Status Database::execStatement(std::string_view sql) {
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure(kNotNow);
  if (Status ready = usable(); !ready) return ready;
  if (sqlite3_exec(connection_, gbkToUtf8(sql).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
    return lastError();
  return Status::success();
}

TextTable Database::queryTable(std::string_view sql, const std::vector<SqlValue>& values) {
  TextTable table;
  StoreLockHold hold(lock_);
  Status ready = hold.held() ? usable() : Status::failure(kNotNow);
  if (ready) ready = prepare(sql, values);
  if (!ready) {
    table.error = ready.cause();
    return table;
  }
  // The column count is read after the first step: a schema changed by another connection
  // re-prepares the statement there.
  int stepped = sqlite3_step(statement_);
  table.columnCount = sqlite3_column_count(statement_);
  for (; stepped == SQLITE_ROW; stepped = sqlite3_step(statement_)) {
    std::vector<std::string>& row = table.rows.emplace_back();
    row.reserve(static_cast<std::size_t>(table.columnCount));
    for (int column = 0; column < table.columnCount; ++column) row.push_back(columnText(statement_, column));
  }
  table.ok = stepped == SQLITE_DONE;
  if (!table.ok) {
    table.error = lastError().cause();
    table.rows.clear();
  }
  finalize();
  return table;
}

Status Database::queryFirstColumn(std::string_view sql, const std::vector<SqlValue>& values,
                                  std::vector<std::string>& texts) {
  texts.clear();
  StoreLockHold hold(lock_);
  Status ready = hold.held() ? usable() : Status::failure(kNotNow);
  if (ready) ready = prepare(sql, values);
  if (!ready) return ready;
  int stepped = sqlite3_step(statement_);
  for (; stepped == SQLITE_ROW; stepped = sqlite3_step(statement_))
    texts.push_back(columnText(statement_, 0));
  const Status result = stepped == SQLITE_DONE ? Status::success() : lastError();
  if (!result) texts.clear();
  finalize();
  return result;
}

Status Database::countArticlesWithUrl(std::string_view url, int& count) {
  count = 0;
  StoreLockHold hold(lock_);
  if (!hold.held()) return Status::failure(kNotNow);
  if (Status ready = usable(); !ready) return ready;
  if (Status prepared = prepare("SELECT count(*) FROM info WHERE url=?", {std::string(url)}); !prepared)
    return prepared;
  const int stepped = sqlite3_step(statement_);
  const Status result = stepped == SQLITE_ROW ? Status::success() : lastError();
  if (result) count = sqlite3_column_int(statement_, 0);
  finalize();
  return result;
}

}  // namespace zorvqi
