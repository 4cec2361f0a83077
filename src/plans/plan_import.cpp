/*
 * Imports plans from pasted text, or runs that text as free SQL. Text that holds the export marker
 * is normalised to CRLF and cut into one piece per marker. Each piece is turned into its rule
 * expression and checked by a small tokenizer and parser that accept only inserts into rule with
 * export column names and literal values. Pieces that pass run together through the database, with
 * a follow-up update per row. Every other piece is reported with its reason. Text without the
 * marker runs as one statement.
 */
#include "plans/plan_import.h"

#include <array>

#include "extract/rule_syntax.h"
#include "store/database.h"
#include "text/gbk_string.h"
#include "text/line_breaks.h"

namespace zorvqi {

const char* const kImportMarker = "insert_zorvqi";
const char* const kSqlResultTitle = "SQL执行结果";
const char* const kSqlSucceededText = "执行成功，重启软件可看到效果！";
const char* const kSqlFailedText = "失败，请检查SQL语句！";
const char* const kImportTitle = "SQL执行完成";
const char* const kImportClipboardNote = "\r\n失败SQL命令已经复制到剪切板，粘贴到任意处可见！";

namespace {

// The column names an import may use. The export's list names url twice; that passes, because only
// membership is checked.
constexpr std::array<std::string_view, 17> kExportColumns{
    "isdo",   "code",   "url", "before", "after", "regular", "buquan",   "cookie", "tindex",
    "uindex", "oindex", "ua",  "class",  "name",  "type",    "postinfo", "tcode"};

// A piece ends at ")\r\n". runSqlText turns line breaks to CRLF first, so pasted text with bare LF
// still cuts.
constexpr std::string_view kPieceEnd = ")\r\n";
constexpr const char* kReasonLead = "-- 原因：";
// Run on each imported row: an import never checks a plan for the monitor.
constexpr const char* kImportedUnchecked = "update rule set isdo='0' where rowid=?";

// Why a piece is not one plain insert into `rule`.
constexpr const char* kNotRuleInsert = "不是向 rule 表插入数据的语句";
constexpr const char* kBadColumnList = "列名表有误";
constexpr const char* kNoValues = "列名表之后缺少 values";
constexpr const char* kBadValueList = "值的列表有误";
constexpr const char* kBadValue = "值只能是文字、数字或 NULL";
constexpr const char* kUnclosedQuote = "引号没有闭合";
constexpr const char* kIncomplete = "语句不完整";
constexpr const char* kCountMismatch = "列数与值的个数不一致";
constexpr const char* kTrailingText = "语句之后还有其他内容";

enum class TokenKind { Word, Text, Number, Mark, End, Bad };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // a word ASCII-lowered; a mark its one character; a Bad token's reason, if any
};

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isWordStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// The statement's tokens, as far as a plain insert needs them; anything else is Bad.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  // Skips blanks, then classifies by the first character: a letter or '_' starts a word, a quote
  // starts text, and a digit, sign or dot starts a number. Any other character is Bad with no
  // reason of its own.
  Token next() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return {TokenKind::End, {}};
    const char c = text_[pos_];
    if (isWordStart(c)) return word();
    if (c == '\'') return quoted();
    if (isDigit(c) || c == '-' || c == '+' || c == '.') return number();
    if (c == '(' || c == ')' || c == ',' || c == ';') return {TokenKind::Mark, std::string(1, text_[pos_++])};
    return {TokenKind::Bad, {}};
  }

 private:
  Token word() {
    const std::size_t from = pos_;
    while (pos_ < text_.size() && (isWordStart(text_[pos_]) || isDigit(text_[pos_]))) ++pos_;
    return {TokenKind::Word, asciiLowered(text_.substr(from, pos_ - from))};
  }
  // Walks to the closing quote, stepping over doubled quotes, so 'it''s' is one Text token. The
  // value is not kept, since the check needs only its kind.
  Token quoted() {
    // GBK trail bytes are never a quote, so the bytes can be walked one by one.
    for (++pos_; pos_ < text_.size(); ++pos_) {
      if (text_[pos_] != '\'') continue;
      if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
        ++pos_;
        continue;
      }
      ++pos_;
      return {TokenKind::Text, {}};
    }
    return {TokenKind::Bad, kUnclosedQuote};
  }
  // Takes an optional sign, then digits and dots: "-12" is a Number, while a lone "-" is Bad.
  Token number() {
    if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
    const std::size_t digitsFrom = pos_;
    while (pos_ < text_.size() && (isDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
    if (pos_ == digitsFrom) return {TokenKind::Bad, {}};
    return {TokenKind::Number, {}};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool isWord(const Token& token, std::string_view word) {
  return token.kind == TokenKind::Word && token.text == word;
}
bool isMark(const Token& token, char mark) {
  return token.kind == TokenKind::Mark && token.text.size() == 1 && token.text[0] == mark;
}
bool isExportColumn(std::string_view name) {
  for (std::string_view column : kExportColumns) {
    if (name == column) return true;
  }
  return false;
}
// A Bad token's own reason, else `otherwise`.
std::string reasonOr(const Token& token, const char* otherwise) {
  return token.kind == TokenKind::Bad && !token.text.empty() ? token.text : std::string(otherwise);
}

// Empty when the token is a column an export may name, else why not.
std::string columnProblem(const Token& token) {
  if (token.kind != TokenKind::Word) return reasonOr(token, kBadColumnList);
  // An unknown name such as id is refused with that name in the reason.
  return isExportColumn(token.text) ? std::string() : "列名 " + token.text + " 不允许";
}
// Empty when the token is a literal, else why not.
std::string valueProblem(const Token& token) {
  const bool literal =
      token.kind == TokenKind::Text || token.kind == TokenKind::Number || isWord(token, "null");
  return literal ? std::string() : reasonOr(token, kBadValue);
}

// "(" item ("," item)* ")": the number of items, or why the text is not such a list.
struct ListRead {
  int count = 0;
  std::string problem;
};

// Counts items as it goes, so "(a, b)" gives 2. The end of text anywhere gives kIncomplete. An
// empty "()" fails on its first item with the item check's reason.
ListRead parenthesisedList(Tokens& tokens, std::string (*itemProblem)(const Token&), const char* badList) {
  const Token open = tokens.next();
  if (!isMark(open, '(')) return {0, open.kind == TokenKind::End ? kIncomplete : badList};
  for (int count = 1;; ++count) {
    const Token item = tokens.next();
    if (item.kind == TokenKind::End) return {0, kIncomplete};
    if (std::string problem = itemProblem(item); !problem.empty()) return {0, problem};
    const Token separator = tokens.next();
    if (isMark(separator, ')')) return {count, {}};
    if (separator.kind == TokenKind::End) return {0, kIncomplete};
    if (!isMark(separator, ',')) return {0, reasonOr(separator, badList)};
  }
}

Status refused(std::string reason) {
  return Status::failure(std::move(reason));
}

// Walks pieces and outcomes side by side. Each failure adds its piece and a reason line to
// failureText.
PlanImport tally(const std::vector<std::string>& pieces, const std::vector<Status>& outcomes) {
  PlanImport import;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (outcomes[i]) {
      ++import.successes;
    } else {
      ++import.failures;
      import.failureText += pieces[i] + "\r\n" + kReasonLead + outcomes[i].cause() + "\r\n";
    }
  }
  return import;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool isPlanExportText(std::string_view text) {
  return gbkContains(text, kImportMarker);
}

// Each marker starts a piece that runs to the next ")\r\n"; the marker becomes "insert" and the
// ")" is put back. Text before the first marker, such as the export header, is skipped. A last
// piece with no end runs to the end of the text, minus trailing blanks.
std::vector<std::string> cutPlanStatements(std::string_view text) {
  const std::string_view marker = kImportMarker;
  std::vector<std::string> statements;
  for (std::size_t pos = 0;;) {
    const std::size_t open = gbkFind(text, marker, pos);
    if (open == std::string_view::npos) break;
    pos = open + marker.size();
    const std::size_t close = gbkFind(text, kPieceEnd, pos);
    if (close == std::string_view::npos) {
      statements.push_back("insert" + std::string(withoutTrailingBlanks(text.substr(pos))));
      break;
    }
    statements.push_back("insert" + std::string(text.substr(pos, close - pos)) + ")");
  }
  return statements;
}

// Accepts only insert into rule (columns) values (literals), an optional ';', and nothing after.
// "insert into rule(code,url) values('a',1);" passes. With one value it fails on the count, and a
// second statement after the ';' is trailing text.
Status checkPlainRuleInsert(std::string_view statement) {
  Tokens tokens(statement);
  if (!isWord(tokens.next(), "insert") || !isWord(tokens.next(), "into") || !isWord(tokens.next(), "rule")) {
    return refused(kNotRuleInsert);
  }
  const ListRead columns = parenthesisedList(tokens, columnProblem, kBadColumnList);
  if (!columns.problem.empty()) return refused(columns.problem);
  const Token values = tokens.next();
  if (!isWord(values, "values")) return refused(values.kind == TokenKind::End ? kIncomplete : kNoValues);
  const ListRead literals = parenthesisedList(tokens, valueProblem, kBadValueList);
  if (!literals.problem.empty()) return refused(literals.problem);
  if (literals.count != columns.count) return refused(kCountMismatch);
  Token last = tokens.next();
  if (isMark(last, ';')) last = tokens.next();
  return last.kind == TokenKind::End ? Status::success() : refused(kTrailingText);
}

PlanImport importPlanStatements(Database& database, std::string_view text) {
  const std::vector<std::string> pieces = cutPlanStatements(text);
  std::vector<Status> outcomes(pieces.size());
  std::vector<std::string> passed;
  std::vector<std::size_t> passedAt;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // The check runs on the expression form, which is also what gets stored. Failure reports quote
    // the piece as pasted.
    RuleExpression statement = toExpression(pieces[i]);
    outcomes[i] = checkPlainRuleInsert(statement);
    if (!outcomes[i]) continue;
    passed.push_back(std::move(statement));
    passedAt.push_back(i);
  }
  if (!passed.empty()) {
    // Passed pieces go to the database together. passedAt maps each result back to its piece, so
    // outcomes stay in paste order.
    const std::vector<Status> stored = database.runInsertsOnly(passed, "rule", kImportedUnchecked);
    for (std::size_t j = 0; j < passedAt.size(); ++j) outcomes[passedAt[j]] = stored[j];
  }
  return tally(pieces, outcomes);
}

Status runFreeSql(Database& database, std::string_view text) {
  // Free SQL runs whole, as one statement, after the same conversion to expression form.
  return database.runStatement(toExpression(text));
}

SqlTextResult runSqlText(Database& database, std::string_view text) {
  const std::string withCrLf = crlfLineBreaks(text);
  SqlTextResult result;
  // The marker alone decides the path; text without it is never split.
  result.planExport = isPlanExportText(withCrLf);
  if (result.planExport) {
    result.import = importPlanStatements(database, withCrLf);
  } else {
    result.freeResult = runFreeSql(database, withCrLf);
  }
  return result;
}

std::string importSummary(const PlanImport& import) {
  return "成功数：" + std::to_string(import.successes) + " 失败数：" + std::to_string(import.failures);
}

std::string sqlFailedMessage(const Status& failed) {
  return std::string(kSqlFailedText) + "\r\n" + failed.cause();
}

}  // namespace zorvqi
