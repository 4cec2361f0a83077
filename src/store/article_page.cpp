#include "store/article_page.h"

#include <cstdint>

#include "text/gbk_string.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr char kLikeEscape = '\\';

// `keyword` with each '%', '_' and escape character preceded by the escape character, so
// that LIKE matches them as themselves. Steps over double-byte characters, whose second byte
// may be any of the three.
std::string likeLiteral(std::string_view keyword) {
  std::string out;
  out.reserve(keyword.size() + 2);
  for (std::size_t at = 0; at < keyword.size();) {
    const std::size_t length = gbkCharLength(keyword, at);
    const char c = keyword[at];
    if (length == 1 && (c == '%' || c == '_' || c == kLikeEscape)) out += kLikeEscape;
    out.append(keyword.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace

ArticleFilter allArticlesFilter() {
  return {"1", {}};
}

ArticleFilter favouritesFilter() {
  return {"issoucang=1", {}};
}

ArticleFilter planArticlesFilter(int planId) {
  return {"planid=\"" + decimalText(planId) + "\"", {}};
}

ArticleFilter titleSearchFilter(std::string_view keyword) {
  return {"title like ? escape '\\'", {"%" + likeLiteral(keyword) + "%"}};
}

int effectivePage(int page) {
  return page == 0 ? 1 : page;
}

std::string articlePageQuery(std::string_view condition, int page) {
  const std::int64_t offset = std::int64_t{effectivePage(page)} * kArticlePageSize - kArticlePageSize;
  return "select * from info where " + std::string(condition) + " order by id desc LIMIT " +
         decimalText(offset) + "," + decimalText(kArticlePageSize);
}

TextTable queryArticlePage(Database& database, const ArticleFilter& filter, int page) {
  return database.queryTable(articlePageQuery(filter.condition, page), filter.values);
}

}  // namespace zorvqi
