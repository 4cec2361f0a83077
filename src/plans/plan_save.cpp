/*
 * Builds the one SQL statement that saves the editor's plan values into table rule, in two forms
 * kept side by side: the parameterised text that runs with every value bound, and a readable text
 * with the values written in as literals for the failure box. savedColumns fixes the column order.
 * insertStatement or updateStatement turns those columns into both texts. savePlan, for an update,
 * first checks that the row still exists, and only then runs the statement.
 */
#include "plans/plan_save.h"

#include <vector>

#include "extract/rule_syntax.h"
#include "store/database.h"
#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {

const char* const kSaveFailedTitle = "失败！";
const char* const kSaveFailedText = "请检查采集区域设置是否包含单引号！";
const char* const kPlanGoneText = "该方案已被删除，修改没有保存！";

namespace {

struct Column {
  const char* name;
  SqlValue value;
};

// This order is the order of the statement's columns and of its bound values. The rule is
// converted to its expression form before it is stored.
std::vector<Column> savedColumns(const PlanValues& v) {
  return {{"code", v.code},
          {"url", v.url},
          {"before", v.before},
          {"after", v.after},
          {"regular", toExpression(v.rule)},
          {"buquan", v.buquan},
          {"cookie", v.cookie},
          {"tindex", v.tindex},
          {"uindex", v.uindex},
          {"oindex", v.oindex},
          {"ua", v.ua},
          {"class", v.category},
          {"url", v.url},
          {"name", v.name},
          {"type", v.type},
          {"postinfo", v.postinfo},
          {"tcode", v.tcode}};
}

// An int64 value becomes its bare decimal digits. Any other value is read as a string and quoted,
// so it's becomes 'it''s'.
std::string literal(const SqlValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) return decimalText(*number);
  return quotedSqlText(std::get<std::string>(value));
}

struct Statement {
  std::string sql;      // with "?" for every value
  std::string written;  // with every value written in
  std::vector<SqlValue> values;
};

// isdo leads with the fixed literal '0' in both texts and takes no bound value, so values lines up
// one to one with the "?" marks of the columns.
Statement insertStatement(const std::vector<Column>& columns) {
  Statement s;
  std::string names = "isdo";
  std::string marks = "'0'";
  std::string written = "'0'";
  for (const Column& column : columns) {
    names += std::string(",") + column.name;
    marks += ",?";
    written += "," + literal(column.value);
    s.values.push_back(column.value);
  }
  const std::string head = "insert into rule(" + names + ") values(";
  s.sql = head + marks + ")";
  s.written = head + written + ")";
  return s;
}

// The id is bound last, after the column values, to match the trailing "where id=?". isdo is not
// among the columns, so an update keeps the plan's state.
Statement updateStatement(const std::vector<Column>& columns, std::int64_t planId) {
  Statement s;
  s.sql = "update rule set ";
  s.written = s.sql;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string separator = i == 0 ? "" : ",";
    s.sql += separator + columns[i].name + "=?";
    s.written += separator + columns[i].name + "=" + literal(columns[i].value);
    s.values.push_back(columns[i].value);
  }
  s.sql += " where id=?";
  s.written += " where id=" + decimalText(planId);
  s.values.emplace_back(planId);
  return s;
}

// The row counts as gone only when the count query succeeds and reads "0". A failed or empty query
// counts as present, and the update then runs and reports its own result.
bool planRowIsGone(Database& database, std::int64_t planId) {
  const TextTable count = database.queryTable("select count(*) from rule where id=?", {planId});
  return count.ok && !count.rows.empty() && count.rows[0].at(0) == "0";
}

}  // namespace

std::string quotedSqlText(std::string_view value) {
  return "'" + gbkReplaceAll(value, "'", "''") + "'";
}

PlanSaveOutcome savePlan(Database& database, const PlanValues& values, std::int64_t planId) {
  const std::vector<Column> columns = savedColumns(values);
  const Statement statement = planId == 0 ? insertStatement(columns) : updateStatement(columns, planId);
  // The written text is built before this check, so a gone plan's outcome still carries it. An
  // insert (planId 0) is never checked.
  if (planId != 0 && planRowIsGone(database, planId)) return {false, statement.written, true, {}};
  const Status ran = database.runStatement(statement.sql, statement.values);
  return {ran.ok(), statement.written, false, ran.cause()};
}

}  // namespace zorvqi
