// The one message of a round for a push service: its lines, their escaping and the cut.
#include "notify/push_message.h"

#include <gtest/gtest.h>

#include "support/utf8_literal.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

using testing::utf8;

// Each article's address ends in its number n, so the expected lines can tell the listing order by
// the address suffix alone.
RoundArticle article(const std::string& title, int n, bool key = false) {
  return RoundArticle{1, "论坛", title, "http://a/" + std::to_string(n), "", "3/5 10:07", key};
}

RoundDigest digestOf(std::vector<RoundArticle> articles, int stored) {
  RoundDigest digest;
  digest.articles = std::move(articles);
  digest.storedCount = stored;
  return digest;
}

// Splits on every '\n' and always keeps the piece after the last one, so "a\nb" gives {"a","b"},
// "a\n" gives {"a",""} and an empty body gives {""}.
std::vector<std::string> linesOf(const std::string& body) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = body.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(body.substr(start, end - start));
  lines.push_back(body.substr(start));
  return lines;
}

// The articles go in oldest first (1, 2, 3) and must come out 3, 2, 1. Article 2 is the key
// article and gets the 【重点】 mark.
TEST(PushMessage, ListsNewestFirstWithKeyMarksAndEachFormatsEscapes) {
  const RoundDigest digest =
      digestOf({article("say \"hi\"", 1), article("a\\b [x] *y* _z_ `c` <i> #h", 2, true),
                article("line\r\nbreak", 3)},
               5);
  // The title counts storedCount, 5 here, not the three articles in the digest.
  const PushMessage markdown = composePushMessage(digest, PushFormat::Markdown, {});
  EXPECT_EQ(markdown.title, utf8(u8"发现 5 篇新文章"));
  // CR and LF each become a space, so "line\r\nbreak" reads "line  break". In markdown, backslash,
  // brackets, *, _, `, < and # each gain a backslash; plain text keeps them as written.
  EXPECT_EQ(linesOf(markdown.body),
            (std::vector<std::string>{
                "- [line  break](http://a/3)",
                utf8(u8"- 【重点】[a\\\\b \\[x\\] \\*y\\* \\_z\\_ \\`c\\` \\<i\\> \\#h](http://a/2)"),
                "- [say \"hi\"](http://a/1)"}));
  // The newest address is that of the last article given, which is also the first one listed.
  EXPECT_EQ(markdown.newestAddress, "http://a/3");

  const PushMessage plain = composePushMessage(digest, PushFormat::Plain, {});
  EXPECT_EQ(linesOf(plain.body),
            (std::vector<std::string>{"line  break http://a/3",
                                      utf8(u8"【重点】a\\b [x] *y* _z_ `c` <i> #h http://a/2"),
                                      "say \"hi\" http://a/1"}));
}

TEST(PushMessage, AMarkdownAddressKeepsItsLinkWhole) {
  // Space, parentheses and angle brackets are percent-encoded (%20, %28, %29, %3C, %3E), so a ')'
  // in the address cannot close the markdown link early.
  EXPECT_EQ(markdownAddress("http://a/b (1)<2>"), "http://a/b%20%281%29%3C2%3E");
}

struct CutCase {
  const char* name;
  PushLimit limit;
  const char8_t* title;
};

class PushMessageCut : public ::testing::TestWithParam<CutCase> {};

// 600 articles do not fit: the body ends with the count left out, and fits with that line.
TEST_P(PushMessageCut, CutsAtAWholeLineAndCountsWhatIsLeftOut) {
  std::vector<RoundArticle> articles;
  // Titles go in as GBK bytes, yet the lines below expect them back in UTF-8.
  for (int i = 1; i <= 600; ++i) articles.push_back(article(utf8ToGbk(utf8(GetParam().title)), i));
  const PushLimit limit = GetParam().limit;
  const PushMessage message = composePushMessage(digestOf(articles, 600), PushFormat::Plain, limit);
  EXPECT_LE(measuredSize(message.body, limit.measure), limit.size);
  const std::vector<std::string> lines = linesOf(message.body);
  ASSERT_GE(lines.size(), 2u);
  // The last line is the count of articles left out, so every other line is a listed article.
  const std::size_t listed = lines.size() - 1;
  // For example, 150 listed lines give "……另有 450 篇".
  EXPECT_EQ(lines.back(), utf8(u8"……另有 ") + std::to_string(600 - listed) + utf8(u8" 篇"));
  EXPECT_EQ(lines.front(), utf8(GetParam().title) + " http://a/600");
  // The listed articles run from 600 down to 600 - listed + 1, newest first, with none skipped.
  EXPECT_EQ(lines[listed - 1], utf8(GetParam().title) + " http://a/" + std::to_string(600 - listed + 1));
  // one more line would not have fitted
  const std::string next = utf8(GetParam().title) + " http://a/" + std::to_string(600 - listed);
  // Rebuilds the body with one more article and a count one smaller; it must pass the limit, which
  // shows the cut is as late as it can be.
  const std::string longer = message.body.substr(0, message.body.rfind('\n')) + "\n" + next + "\n" +
                             utf8(u8"……另有 ") + std::to_string(600 - listed - 1) + utf8(u8" 篇");
  EXPECT_GT(measuredSize(longer, limit.measure), limit.size);
}

// The third case has two characters outside the BMP, each 4 bytes in UTF-8 but 2 UTF-16 units, so
// the two measures cut at different points.
INSTANTIATE_TEST_SUITE_P(
    Limits, PushMessageCut,
    ::testing::Values(CutCase{"Bytes4096", {4096, PushMeasure::Bytes}, u8"中文标题"},
                      CutCase{"Bytes20000", {20000, PushMeasure::Bytes}, u8"一篇新文章的标题"},
                      CutCase{"Utf16Units4096", {4096, PushMeasure::Utf16Units}, u8"热帖🔥𠮷"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PushMessage, SaysHowManyEarlierArticlesWereDroppedAndATestSendsItsNotice) {
  // With one stored article and seven dropped earlier, the body is the drop notice followed by the
  // article line.
  RoundDigest digest = digestOf({article("t", 1)}, 1);
  digest.droppedEarlier = 7;
  const std::vector<std::string> lines = linesOf(composePushMessage(digest, PushFormat::Plain, {}).body);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], utf8(u8"（更早的 7 篇因推送一直失败已舍弃：超过 24 小时或 500 篇）"));

  // The test digest carries no article, so there is no newest address, and its title and body are
  // the same fixed text.
  const PushMessage test = composePushMessage(testDigest(), PushFormat::Markdown, {});
  EXPECT_EQ(test.title, utf8(u8"zorvqi 测试消息"));
  EXPECT_EQ(test.body, utf8(u8"zorvqi 测试消息"));
  EXPECT_TRUE(test.newestAddress.empty());
}

}  // namespace
}  // namespace zorvqi
