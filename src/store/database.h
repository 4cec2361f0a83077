// The one database connection and statement object of the process, behind the store lock.
//
// Contract: `openStore` opens an existing SQLite file (it never creates one) and runs one
// probe query, so a file that is not a database fails there. The connection reads the file
// through a memory map of up to 256 MiB (a setting of the connection, not of the file). Every statement text
// and bound text is GBK and goes to SQLite as UTF-8; every column text comes back as GBK. Each use takes the
// store lock, takes the statement object of its text, runs it, reads its rows, resets it and releases the
// lock; nothing else happens in between. Statement texts are kept prepared per connection (up to 64 texts;
// reset after each use, so none holds a read lock on the file), so a text run for every article is compiled
// once. A statement fails (a failed `Status`, or a `TextTable` with `ok` false, no rows and its `error`) when
// the store is not open, the statement is wrong, the file is locked beyond the busy timeout (a few seconds),
// the disk is full or read-only, or the calling worker has been cancelled (checked under the lock, so nothing
// of an abandoned worker lands after it was abandoned). The cause of a failure is SQLite's own message (GBK),
// or the program's words for a store not open or a cancelled worker. `runTogether` runs several statements in
// one hold of the lock and one transaction, so no other use of the file, in this process or another, sees
// some of them without the rest. `runInsertOnly` runs a text only when it is one statement with nothing but
// blanks after it and SQLite, compiling it, asks for nothing but an insert into the named table of the main
// database (its authorizer refuses every read, select, function call and other write).
// `waitForCurrentUse` returns once a statement running on another thread has ended, so a
// caller that has just cancelled a worker knows nothing of it lands afterwards.
// Failures are not reported to the user here; callers word their own messages.
// Thread safety: every member may be called from any thread; the lock serialises them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/status.h"
#include "store/store_lock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zorvqi {

// A value bound to a "?" of a statement: a number, or a GBK text.
using SqlValue = std::variant<std::int64_t, std::string>;

// One statement and the values bound to its "?"s.
struct BoundStatement {
  std::string_view sql;
  std::vector<SqlValue> values;
};

// The rows of a query, every value as GBK text (NULL reads as the empty text).
struct TextTable {
  bool ok = false;
  int columnCount = 0;
  std::vector<std::vector<std::string>> rows;
  std::string error;  // the cause when not ok

  int rowCount() const { return static_cast<int>(rows.size()); }
};

class Database {
 public:
  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // `path` is a file-system path, as the OS spells it. An open store is closed first.
  Status openStore(const std::string& path);
  void closeStore();
  bool isOpen() const;

  // Prepares and steps one statement once (only the first of several runs).
  Status runStatement(std::string_view sql, const std::vector<SqlValue>& values = {});
  // Executes the text directly on the connection.
  Status execStatement(std::string_view sql);
  // Steps a statement to its end and returns its rows; `columnCount` is known even without rows.
  TextTable queryTable(std::string_view sql, const std::vector<SqlValue>& values = {});
  // Steps a statement to its end and gives the first column of its rows, into `texts` (empty
  // when it fails): a long one-column list without a row object for each.
  Status queryFirstColumn(std::string_view sql, const std::vector<SqlValue>& values,
                          std::vector<std::string>& texts);
  // The number of stored articles whose address is `url` exactly, into `count` (0 when the
  // query fails).
  Status countArticlesWithUrl(std::string_view url, int& count);
  // The statements in order, in one transaction: all of them are kept or none. The first that
  // fails ends the group, everything is rolled back and its cause returned; so is a store
  // that is unusable, a transaction that cannot begin, a caller cancelled meanwhile and a
  // commit that fails. SQLite may roll the transaction back on its own (a full disk): the
  // statements after it then never run outside it.
  Status runTogether(const std::vector<BoundStatement>& statements);
  // One insert into `table` and nothing else (see the contract); a failure when refused or failed.
  Status runInsertOnly(std::string_view sql, std::string_view table);
  // Each text as `runInsertOnly` runs it, all in one transaction under one hold of the lock,
  // each in a savepoint of its own and each inserting exactly one row; after each insert the
  // program's `afterEach` (unguarded; none when empty) runs with the new row's rowid bound to
  // its "?". One refused or failed (its `afterEach` included) is undone alone and its cause
  // stands in its place of the result; the others are kept. When the transaction cannot begin,
  // ends on its own, is cancelled or fails to commit, nothing is kept and every place holds
  // that cause.
  std::vector<Status> runInsertsOnly(const std::vector<std::string>& sqls, std::string_view table,
                                     std::string_view afterEach);
  void waitForCurrentUse();

 private:
  Status prepare(std::string_view sql, const std::vector<SqlValue>& values);
  Status step(std::string_view sql, const std::vector<SqlValue>& values);
  void finalize();
  // `statement_` for `sql`: the kept one, or one prepared now (and kept while there is room).
  Status prepareKept(std::string_view sql);
  // Finalises every statement and closes the connection; the lock is held.
  void closeConnection();
  // Ends an open transaction without keeping any of it.
  void rollBack();
  // Prepares and steps `sql` under the authorizer `runInsertOnly` has set.
  Status stepInsertOnly(std::string_view sql);
  // Why the store cannot be used now, or a success; checked under the lock.
  Status usable() const;
  // The connection's last error, as a failure.
  Status lastError() const;

  mutable StoreLock lock_;
  sqlite3* connection_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
  bool statementKept_ = false;  // `statement_` is one of `kept_`: reset, not finalised, after use
  std::unordered_map<std::string, sqlite3_stmt*> kept_;  // by GBK text, while the connection lives
};

}  // namespace zorvqi
