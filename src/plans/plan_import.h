// The database maintenance page's SQL runner: free SQL text, and plan exports pasted from
// other users.
//
// Contract:
// - `runSqlText` takes the text with CR LF line breaks (each lone LF made CR LF first). Text
//   without "insert_zorvqi" (case-sensitive) is free SQL: converted by `toExpression` (every
//   placeholder in it) and run as one statement, so of several statements only the first runs;
//   a failure keeps SQLite's cause, and `sqlFailedMessage` words it for the user.
//   Other text is a plan export: `cutPlanStatements` cuts it, and `importPlanStatements` runs
//   the pieces.
// - `cutPlanStatements`: every text after an "insert_zorvqi" and before the next ")\r\n",
//   written as "insert" + that text + ")"; the next "insert_zorvqi" is searched from right
//   after the previous one. A marker with no ")\r\n" after it starts the last piece, which runs
//   to the end of the text less its trailing blanks, written as "insert" + that text (a text
//   whose line break was lost still imports). Chat text, the header and empty lines around the
//   pieces are left out.
// - `importPlanStatements`: each piece, converted by `toExpression`, runs only when it is one
//   plain insert into `rule` (`checkPlainRuleInsert`) and the store agrees
//   (`Database::runInsertsOnly`), since exports travel through chat between strangers. All
//   pieces run in one transaction, each undone alone when it fails; a new plan always arrives
//   with `isdo` 0, whatever the text says, so no plan the user never saw is watched. A piece
//   refused or failed is counted and appended to the failure text in its cut form + "\r\n",
//   then "-- 原因：" + its reason (the check's words or SQLite's) + "\r\n", so the text stays
//   pasteable as SQL; it does not stop the others.
// - `checkPlainRuleInsert`: "insert into rule (columns) values (literals)" with an optional
//   ";" and nothing else: columns among the export's (never `id`), as many literals as columns,
//   each a quoted text, a number or NULL; so no "or replace", "on conflict", "select" or second
//   statement. Keywords and names ignore ASCII case. A failure names the part that is wrong.
// - The message texts are the page's words; `importSummary` is "成功数：" n " 失败数：" m.
// Failures are results, never exceptions. Thread safety: as the store (database.h); the
// functions without a database are pure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace zorvqi {

class Database;

extern const char* const kImportMarker;      // "insert_zorvqi"
extern const char* const kSqlResultTitle;    // "SQL执行结果"
extern const char* const kSqlSucceededText;  // "执行成功，重启软件可看到效果！"
extern const char* const kSqlFailedText;     // "失败，请检查SQL语句！"
extern const char* const kImportTitle;       // "SQL执行完成"
extern const char* const kImportClipboardNote;  // "\r\n失败SQL命令已经复制到剪切板，粘贴到任意处可见！"

struct PlanImport {
  int successes = 0;
  int failures = 0;
  std::string failureText;  // each failed piece as cut + "\r\n" + "-- 原因：" reason + "\r\n"
};

struct SqlTextResult {
  bool planExport = false;
  Status freeResult;  // free SQL only
  PlanImport import;  // plan exports only
};

bool isPlanExportText(std::string_view text);
std::vector<std::string> cutPlanStatements(std::string_view text);
Status checkPlainRuleInsert(std::string_view statement);
PlanImport importPlanStatements(Database& database, std::string_view text);
Status runFreeSql(Database& database, std::string_view text);
SqlTextResult runSqlText(Database& database, std::string_view text);
std::string importSummary(const PlanImport& import);
// kSqlFailedText, a line break and the cause.
std::string sqlFailedMessage(const Status& failed);

}  // namespace zorvqi
