/*
 * Turns rows of table rule into insert statements that another user can paste and run. Cells are
 * read by column index and quoted, except class, which goes in bare. The rule expression is first
 * turned back into its placeholder form. The text opens with a fixed header and puts a blank line
 * after each statement.
 */
#include "plans/plan_export.h"

#include "extract/rule_syntax.h"
#include "plans/plan_save.h"
#include "store/plan_fields.h"

namespace zorvqi {

const char* const kExportHeader =
    "下面为导出的方案对应SQL语句，软件的‘选项设置→数据库维护→执行该SQL命令’，可快速新建本方案！\r\n\r\n";
const char* const kExportedTitle = "已复制所选方案的SQL语句！";
const char* const kExportedText =
    "请粘贴QQ对话框中即可看到内容。\r\n\r\n高级设置中，执行SQL语句，可快速新建本方案！";

namespace {

// The one unquoted value: an empty class (a row made by hand) reads as category 0 and is
// written so, or the statement would not parse.
std::string classText(const std::string& stored) {
  return stored.empty() ? std::string("0") : stored;
}

}  // namespace

std::string exportStatement(const std::vector<std::string>& row) {
  // A cell past the end of a short row reads as empty text, so every row still yields a full
  // statement.
  auto cell = [&row](RuleColumn column) {
    const auto index = static_cast<std::size_t>(column);
    return index < row.size() ? row[index] : std::string();
  };
  auto q = [&cell](RuleColumn column) { return quotedSqlText(cell(column)); };
  return "insert_zorvqi into rule(isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,oindex,ua,"
         "class,url,name,type,postinfo,tcode) values('0'," +
         q(kRuleCode) + "," + q(kRuleUrl) + "," + q(kRuleBefore) + "," + q(kRuleAfter) + "," +
         quotedSqlText(toPattern(cell(kRuleRegular))) + "," + q(kRuleBuquan) + "," + q(kRuleCookie) + "," +
         q(kRuleTindex) + "," + q(kRuleUindex) + "," + q(kRuleOindex) + "," + q(kRuleUa) + "," +
         classText(cell(kRuleClass)) + "," + q(kRuleUrl) + "," + q(kRuleName) + "," + q(kRuleType) + "," +
         q(kRulePostinfo) + "," + q(kRuleTcode) + ")";
}

std::string exportPlansText(const std::vector<std::vector<std::string>>& rows) {
  std::string text = kExportHeader;
  for (const auto& row : rows) text += exportStatement(row) + "\r\n\r\n";
  return text;
}

}  // namespace zorvqi
