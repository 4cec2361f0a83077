// The article list's page query: the filters it pages through and the query of one page.
//
// Contract: a filter is the condition put after "where" with the values bound to its "?"s:
// `allArticlesFilter` "1", `favouritesFilter` "issoucang=1", `planArticlesFilter` "planid=" +
// the id in double quotes, `titleSearchFilter` "title like ? escape '\'" with "%" + keyword +
// "%" bound, the keyword's '%', '_' and '\' each preceded by '\' so that every character of it
// matches itself (a quote included: the keyword never becomes part of the statement). Like
// any LIKE, the search ignores the case of ASCII letters. A page holds 100 rows; page 0 is
// read as page 1; a page past the end is simply empty. The rows come in the column order of
// table `info`: id, planname, planid, title, url, other, addtime, issoucang.
// Thread safety: pure functions, except `queryArticlePage`, which is as thread-safe as the
// database it is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"

namespace zorvqi {

constexpr int kArticlePageSize = 100;

struct ArticleFilter {
  std::string condition;  // empty: no filter (the list holds rows that are not in the store)
  std::vector<SqlValue> values;
};

ArticleFilter allArticlesFilter();
ArticleFilter favouritesFilter();
ArticleFilter planArticlesFilter(int planId);
ArticleFilter titleSearchFilter(std::string_view keyword);

// The page a load shows: `page`, or 1 for page 0.
int effectivePage(int page);
// "select * from info where " + condition + " order by id desc LIMIT " + offset + ",100".
std::string articlePageQuery(std::string_view condition, int page);
// That query of `filter`, its values bound.
TextTable queryArticlePage(Database& database, const ArticleFilter& filter, int page);

}  // namespace zorvqi
