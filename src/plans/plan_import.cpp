#include "plans/plan_import.h"

#include <array>
#include <optional>

#include "extract/rule_syntax.h"
#include "store/database.h"
#include "text/gbk_string.h"
#include "text/line_breaks.h"
#include "text/texts_between.h"

namespace zorvqi {

const char* const kImportMarker = "insert_zorvqi";
const char* const kSqlResultTitle = "SQL执行结果";
const char* const kSqlSucceededText = "执行成功，重启软件可看到效果！";
const char* const kSqlFailedText = "失败，请检查SQL语句！";
const char* const kImportTitle = "SQL执行完成";
const char* const kImportClipboardNote = "\r\n失败SQL命令已经复制到剪切板，粘贴到任意处可见！";

namespace {

constexpr std::array<std::string_view, 17> kExportColumns{
    "isdo",   "code",   "url", "before", "after", "regular", "buquan",   "cookie", "tindex",
    "uindex", "oindex", "ua",  "class",  "name",  "type",    "postinfo", "tcode"};

enum class TokenKind { Word, Text, Number, Mark, End, Bad };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // a word ASCII-lowered; a mark its one character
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
    return {TokenKind::Bad, {}};
  }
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
bool isExportColumn(const Token& token) {
  if (token.kind != TokenKind::Word) return false;
  for (std::string_view column : kExportColumns) {
    if (token.text == column) return true;
  }
  return false;
}
bool isLiteral(const Token& token) {
  return token.kind == TokenKind::Text || token.kind == TokenKind::Number || isWord(token, "null");
}

// "(" item ("," item)* ")", counting the items; nothing when an item fails `accepts`.
template <typename Accepts>
std::optional<int> parenthesisedList(Tokens& tokens, Accepts accepts) {
  if (!isMark(tokens.next(), '(')) return std::nullopt;
  int count = 0;
  for (;;) {
    if (!accepts(tokens.next())) return std::nullopt;
    ++count;
    const Token separator = tokens.next();
    if (isMark(separator, ')')) return count;
    if (!isMark(separator, ',')) return std::nullopt;
  }
}

}  // namespace

bool isPlanExportText(std::string_view text) {
  return gbkContains(text, kImportMarker);
}

std::vector<std::string> cutPlanStatements(std::string_view text) {
  std::vector<std::string> statements;
  for (const std::string& piece : textsBetween(text, kImportMarker, ")\r\n")) {
    statements.push_back("insert" + piece + ")");
  }
  return statements;
}

bool isPlainRuleInsert(std::string_view statement) {
  Tokens tokens(statement);
  if (!isWord(tokens.next(), "insert") || !isWord(tokens.next(), "into") || !isWord(tokens.next(), "rule")) {
    return false;
  }
  const std::optional<int> columns = parenthesisedList(tokens, isExportColumn);
  if (!columns || !isWord(tokens.next(), "values")) return false;
  const std::optional<int> values = parenthesisedList(tokens, isLiteral);
  if (!values || *values != *columns) return false;
  Token last = tokens.next();
  if (isMark(last, ';')) last = tokens.next();
  return last.kind == TokenKind::End;
}

PlanImport importPlanStatements(Database& database, std::string_view text) {
  PlanImport import;
  for (const std::string& piece : cutPlanStatements(text)) {
    const RuleExpression statement = toExpression(piece);
    if (isPlainRuleInsert(statement) && database.runInsertOnly(statement, "rule").ok()) {
      ++import.successes;
    } else {
      ++import.failures;
      import.failureText += piece + "\r\n";
    }
  }
  return import;
}

bool runFreeSql(Database& database, std::string_view text) {
  return database.runStatement(toExpression(text)).ok();
}

SqlTextResult runSqlText(Database& database, std::string_view text) {
  const std::string withCrLf = crlfLineBreaks(text);
  SqlTextResult result;
  result.planExport = isPlanExportText(withCrLf);
  if (result.planExport) {
    result.import = importPlanStatements(database, withCrLf);
  } else {
    result.freeSucceeded = runFreeSql(database, withCrLf);
  }
  return result;
}

std::string importSummary(const PlanImport& import) {
  return "成功数：" + std::to_string(import.successes) + " 失败数：" + std::to_string(import.failures);
}

}  // namespace zorvqi
