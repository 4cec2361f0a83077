// Proposals on real pages saved from real sites (../shared/listpages, with their article
// lists found by hand, and ../shared/realpages), with and without a pick. Skipped when the
// folders are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "extract/normalise_source.h"
#include "propose/page_address.h"
#include "propose/propose_plan.h"
#include "propose/visible_text.h"
#include "support/temp_dir.h"
#include "text/charset.h"
#include "text/gbk_string.h"

namespace zorvqi {
namespace {

using testing::readFileBytes;
using testing::realPagesDir;

std::filesystem::path listPagesDir() {
  return realPagesDir().parent_path() / "listpages";
}

struct TrueArticle {
  std::string title;  // GBK
  std::string href;   // GBK, as written
};

struct TruePage {
  std::string base;
  std::vector<TrueArticle> articles;
};

// The string value that starts at the quote at `at`, with JSON's escapes read (UTF-8).
std::string jsonString(const std::string& json, std::size_t& at) {
  std::string value;
  for (++at; at < json.size() && json[at] != '"'; ++at) {
    if (json[at] != '\\') {
      value.push_back(json[at]);
      continue;
    }
    const char escaped = json[++at];
    if (escaped == 'u') {
      char32_t code = static_cast<char32_t>(std::stoul(json.substr(at + 1, 4), nullptr, 16));
      at += 4;
      if (code >= 0xD800 && code < 0xDC00 && json.compare(at + 1, 2, "\\u") == 0) {
        const auto low = static_cast<char32_t>(std::stoul(json.substr(at + 3, 4), nullptr, 16));
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at += 6;
      }
      appendUtf8(value, code);
    } else {
      const std::string from = "\"\\/bfnrt";
      const std::string to = "\"\\/\b\f\n\r\t";
      value.push_back(to[from.find(escaped)]);
    }
  }
  ++at;
  return value;
}

// The value of the next "key": "..." at or after `at`, or nothing.
std::optional<std::string> nextValue(const std::string& json, const std::string& key, std::size_t& at) {
  const std::size_t found = json.find("\"" + key + "\"", at);
  if (found == std::string::npos) return std::nullopt;
  at = json.find('"', json.find(':', found) + 1);
  return jsonString(json, at);
}

// The list pages' truth: {"base": ..., "articles": [{"title": ..., "href": ...}, ...]}.
TruePage readTruth(const std::filesystem::path& file) {
  const std::string json = readFileBytes(file);
  TruePage page;
  std::size_t at = 0;
  page.base = utf8ToGbk(nextValue(json, "base", at).value_or(""));
  at = json.find("\"articles\"");
  while (true) {
    std::size_t next = at;
    const std::optional<std::string> title = nextValue(json, "title", next);
    if (!title) break;
    at = next;
    page.articles.push_back({utf8ToGbk(*title), utf8ToGbk(nextValue(json, "href", at).value_or(""))});
  }
  return page;
}

// A title as the plan reads it: the page's text normalised (so single quotes are gone), and
// as a reader sees it.
std::string readTitle(const std::string& title) {
  return visibleTextOf(normaliseSource(title));
}

// A proposed title is the true one when they read the same, or when the true one is the
// proposed one behind a short label that the site puts inside the link ("专题"): the
// proposal reads the link's longest text.
bool sameTitle(const std::string& proposed, const std::string& truth) {
  const std::string ours = visibleTextOf(proposed);
  const std::string theirs = readTitle(truth);
  if (ours == theirs) return true;
  constexpr std::size_t kLabelWidth = 8;  // four Chinese characters
  return !ours.empty() && theirs.size() > ours.size() &&
         theirs.compare(theirs.size() - ours.size(), ours.size(), ours) == 0 &&
         displayWidth(theirs.substr(0, theirs.size() - ours.size())) <= kLabelWidth;
}

struct Accuracy {
  double found = 0;    // share of the true articles proposed, with title and address
  double correct = 0;  // share of the proposed articles that are true
};

Accuracy accuracyOf(const Proposal& proposal, const TruePage& truth) {
  auto same = [&](const ProposedArticle& article, const TrueArticle& real) {
    return resolveAddress(truth.base, article.address) == resolveAddress(truth.base, real.href) &&
           sameTitle(article.title, real.title);
  };
  std::size_t found = 0;
  for (const TrueArticle& real : truth.articles) {
    for (const ProposedArticle& article : proposal.articles) {
      if (same(article, real)) {
        ++found;
        break;
      }
    }
  }
  std::size_t correct = 0;
  for (const ProposedArticle& article : proposal.articles) {
    for (const TrueArticle& real : truth.articles) {
      if (same(article, real)) {
        ++correct;
        break;
      }
    }
  }
  return {static_cast<double>(found) / static_cast<double>(truth.articles.size()),
          proposal.articles.empty()
              ? 0.0
              : static_cast<double>(correct) / static_cast<double>(proposal.articles.size())};
}

PageProposals propose(const std::string& bytes, const std::string& address, const std::string& pick) {
  ProposeRequest request;
  request.bytes = bytes;
  request.address = address;
  request.pick = pick;
  return proposePlans(request);
}

std::vector<std::filesystem::path> listPages() {
  std::vector<std::filesystem::path> pages;
  for (const auto& entry : std::filesystem::directory_iterator(listPagesDir())) {
    if (entry.path().extension() == ".json") pages.push_back(entry.path());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

TEST(ListPages, ProposalsFindTheTrueArticlesWithAndWithoutAPick) {
  if (!std::filesystem::is_directory(listPagesDir())) GTEST_SKIP() << "no " << listPagesDir();
  const std::vector<std::filesystem::path> pages = listPages();
  ASSERT_FALSE(pages.empty());
  for (const std::filesystem::path& json : pages) {
    const TruePage truth = readTruth(json);
    ASSERT_FALSE(truth.articles.empty()) << json;
    std::filesystem::path html = json;
    html.replace_extension(".html");
    const std::string bytes = readFileBytes(html);
    const std::vector<std::pair<std::string, std::string>> picks = {
        {"no pick", ""},
        {"middle title", truth.articles[truth.articles.size() / 2].title},
        {"last address", truth.articles.back().href},
    };
    for (const auto& [kind, pick] : picks) {
      const PageProposals found = propose(bytes, truth.base, pick);
      ASSERT_TRUE(found.status) << html.filename() << ", " << kind << ": " << gbkToUtf8(found.status.cause());
      const Accuracy accuracy = accuracyOf(found.proposals.front(), truth);
      std::cout << html.filename().string() << " (" << kind << "): found " << accuracy.found << ", correct "
                << accuracy.correct << "\n";
      EXPECT_GE(accuracy.found, 0.9) << html.filename() << ", " << kind;
      EXPECT_GE(accuracy.correct, 0.9) << html.filename() << ", " << kind;
    }
  }
}

TEST(RealPages, HackerNewsGivesItsStoriesNotTheirCommentLinks) {
  const std::filesystem::path file = realPagesDir() / "hacker_news.html";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  const std::string bytes = readFileBytes(file);
  for (const std::string pick : {"", "Stop and Seize"}) {
    const PageProposals found = propose(bytes, "https://news.ycombinator.com/", pick);
    ASSERT_TRUE(found.status) << found.status.cause();
    const Proposal& best = found.proposals.front();
    EXPECT_GE(best.articles.size(), 27U);  // 30 stories; those written as site-relative links are left out
    EXPECT_EQ(best.articles.front().title, "Stop and Seize");
    for (const ProposedArticle& article : best.articles) {
      EXPECT_EQ(article.address.rfind("http", 0), 0U) << article.address;
      EXPECT_EQ(article.title.find("comments"), std::string::npos) << article.title;
    }
  }
}

TEST(RealPages, AGbkCopyOfAPageGivesTheSameArticlesWithTheGbkSwitchOn) {
  const std::filesystem::path utf8File = realPagesDir() / "xinhua.html";
  const std::filesystem::path gbkFile = realPagesDir() / "xinhua.gbk.html";
  if (!std::filesystem::exists(utf8File) || !std::filesystem::exists(gbkFile))
    GTEST_SKIP() << "no Xinhua pages";
  const std::string pick = "马凯：加大金融支持实体经济力度";
  const PageProposals fromUtf8 = propose(readFileBytes(utf8File), "http://www.xinhuanet.com/", pick);
  const PageProposals fromGbk = propose(readFileBytes(gbkFile), "http://www.xinhuanet.com/", pick);
  ASSERT_TRUE(fromUtf8.status) << gbkToUtf8(fromUtf8.status.cause());
  ASSERT_TRUE(fromGbk.status) << gbkToUtf8(fromGbk.status.cause());
  EXPECT_FALSE(fromUtf8.proposals.front().plan.gbk);
  EXPECT_TRUE(fromGbk.proposals.front().plan.gbk);
  const std::vector<ProposedArticle>& a = fromUtf8.proposals.front().articles;
  const std::vector<ProposedArticle>& b = fromGbk.proposals.front().articles;
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a.front().title, pick);
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].title, b[i].title);
    EXPECT_EQ(a[i].address, b[i].address);
  }
}

}  // namespace
}  // namespace zorvqi
