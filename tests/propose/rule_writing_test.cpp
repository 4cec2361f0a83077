// The parts a proposed rule is written from: the normalised page and its places, literal
// text escaped for the expression, values the items share or not, the address and its
// template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extract/find_matches.h"
#include "extract/normalise_source.h"
#include "extract/rule_syntax.h"
#include "propose/address_pattern.h"
#include "propose/normalised_page.h"
#include "propose/page_address.h"
#include "propose/rule_pieces.h"
#include "propose/tag_pattern.h"

namespace zorvqi {
namespace {

// normaliseWithPlaces must give exactly normaliseSource's text plus a places table. The table maps
// each source offset, and the end, to an offset in that text and never decreases.
TEST(NormalisedPage, IsTheProgramsOwnAndKnowsWhereEveryByteWent) {
  // The sources cover CRLF, tabs, character references in mixed case, a quote inside a reference,
  // GBK text and the empty string, whose table has the single end entry.
  const std::vector<std::string> sources = {
      "<ul class='list'>\r\n\t<li><a href=\"/a\">x &lt;b&gt; &quot;y&quot; 100&#37;</a></li>\r\n</ul>",
      "a  b\r\n\tc\nd\te &LT;&Gt; &QUOT; &l'\nt;",
      "中文\n\n<p>标题</p>'''",
      "",
  };
  for (const std::string& source : sources) {
    const NormalisedPage page = normaliseWithPlaces(source);
    EXPECT_EQ(page.text, normaliseSource(source)) << source;
    EXPECT_TRUE(placesAgree(page, source));
    // One place per source byte plus one for the end, so a source range's end offset can always be
    // mapped.
    ASSERT_EQ(page.places.size(), source.size() + 1);
    for (std::size_t i = 1; i < page.places.size(); ++i) EXPECT_LE(page.places[i - 1], page.places[i]);
    // Every "<" of a tag lands on a "<" of the normalised page.
    for (std::size_t at = source.find("<l"); at != std::string::npos; at = source.find("<l", at + 1))
      EXPECT_EQ(page.text.substr(page.places[at], 2), "<l");
  }
  const std::string source = "<li>\r\n  <a href='x'>t</a></li>";
  const NormalisedPage page = normaliseWithPlaces(source);
  const std::size_t link = source.find("<a");
  const std::size_t end = source.find("</li>");
  // Mapping the offsets of <a and </li> cuts out exactly the normalised link: the spaces before <a
  // are outside it, and the quotes around x are gone.
  EXPECT_EQ(page.text.substr(page.places[link], page.places[end] - page.places[link]), "<a href=x>t</a>");
}

TEST(RulePieces, LiteralTextIsEscapedByteByByteSoTheExpressionMatchesIt) {
  // 乗 and 億 end in "\" and "|" in GBK; the expression is matched byte by byte.
  const std::string text = "<span>乗车|億 (1.5) [新] {a} $^*+?</span><a href=\"/n/7\">标题</a>";
  // Literal pieces are escaped so that metacharacters and GBK bytes match themselves. Captures are
  // numbered in order, the address as field 1 and the title as field 2.
  RulePieces rule;
  rule.literal("<span>乗车|億 (1.5) [新] {a} $^*+?</span><a href=\"");
  rule.capture(PieceKind::CaptureText, CaptureRole::Address);
  rule.literal("\">");
  rule.capture(PieceKind::CaptureText, CaptureRole::Title);
  rule.literal("</a>");
  const RuleExpression expression = toExpression(rule.pattern());
  const std::vector<Match> matches = findMatches(expression, text);
  ASSERT_EQ(matches.size(), 1U) << rule.pattern();
  EXPECT_EQ(matches[0].field(1), "/n/7");
  EXPECT_EQ(matches[0].field(2), "标题");
  // Turning the expression back into a pattern must reproduce the pieces' pattern exactly.
  EXPECT_EQ(toPattern(expression), rule.pattern());
  EXPECT_EQ(rule.fieldOf(CaptureRole::Title), 2);
  // A role that was never captured reports field 0.
  EXPECT_EQ(rule.fieldOf(CaptureRole::Id), 0);
}

TEST(RulePieces, SkipsNextToEachOtherAreOne) {
  RulePieces rule;
  rule.literal("<a");
  rule.skipDigits();
  rule.skipText();
  rule.skipDigits();
  rule.literal(">");
  // A text skip between two digit skips merges all three into the single [var0].
  EXPECT_EQ(rule.pattern(), "<a[var0]>");
}

TEST(TagPattern, ValuesAreWrittenAsTheItemsShareThem) {
  struct Case {
    std::vector<std::string_view> values;
    TextSides sides;
    const char* pattern;
  };
  // Identical values stay literal and all-digit values become [int0]. A shared literal part such
  // as content_, item or 发布： is kept around the varying part. The underscore names and the dates,
  // whose shared parts are not kept, become one [var0].
  const Case cases[] = {
      {{"s xst", "s xst"}, TextSides::Attribute, "s xst"},
      {{"12", "7", "301"}, TextSides::Attribute, "[int0]"},
      {{"content_202823", "content_9"}, TextSides::Attribute, "content_[int0]"},
      {{"stickthread_1", "normalthread_2"}, TextSides::Attribute, "[var0]"},
      {{"item odd", "item even"}, TextSides::Attribute, "item [var0]"},
      {{"发布：2024-03-01", "发布：2024-03-09"}, TextSides::Plain, "发布：[var0]"},
      {{"Feb 25, 2016", "Feb 26, 2016"}, TextSides::Plain, "[var0]"},
  };
  // Each case is checked against the pattern that valuePieces writes for its values and sides.
  for (const Case& c : cases) EXPECT_EQ(valuePieces(c.values, c.sides).pattern(), c.pattern) << c.pattern;
}

// The views point into texts, which must outlive them.
std::vector<std::string_view> views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

TEST(AddressPattern, TheIdIsTheLongestDistinctNumberAndDatesAreNeverWrittenOut) {
  struct Case {
    std::vector<std::string> hrefs;
    const char* pattern;
    const char* urlTemplate;
    std::vector<std::int64_t> ids;
  };
  // In each case the longest number that differs between the hrefs becomes [int] and its values go
  // into ids, so 20200429175329 wins over 3226. Other varying parts become [var], and template
  // fields are numbered [1], [2] and so on after the prefix.
  const Case cases[] = {
      {{"thread-202823-1-1.html", "thread-187479-1-1.html"},
       "thread-[int]-[var]",
       "https://bbs.example.com/f/thread-[1]-[2]",
       {202823, 187479}},
      {{"/Upload/202004/20200429175329_3226.pdf", "/Upload/202004/20200424184253_2982.pdf"},
       "[var]/[int]_[var]",
       "https://bbs.example.com[1]/[2]_[3]",
       {20200429175329, 20200424184253}},
      {{"/html/20190411/58453.html", "/html/20190411/58452.html"},
       "[var]/[int]\\.html",
       "https://bbs.example.com[1]/[2].html",
       {58453, 58452}},
      {{"show.php?id=7", "show.php?id=9"},
       "show\\.php\\?id=[int]",
       "https://bbs.example.com/f/show.php?id=[1]",
       {7, 9}},
  };
  for (const Case& c : cases) {
    const auto pattern = addressPattern(views(c.hrefs), "https://bbs.example.com/f/index.php", true);
    ASSERT_TRUE(pattern) << c.pattern;
    // In every case here a distinct number exists, so ids are compared.
    EXPECT_TRUE(pattern->comparesIds);
    EXPECT_EQ(pattern->value.pattern(), c.pattern);
    // The template joins the prefix for the href's form with one numbered field per varying part.
    EXPECT_EQ(templateText(pattern->templateParts, pattern->value), c.urlTemplate);
    EXPECT_EQ(pattern->ids, c.ids);
  }
}

// Two slugs with no distinct number leave comparesIds false, and the whole root-relative href
// becomes field [1] after the host. Mixing root-relative and relative hrefs with false as the
// third argument gives no pattern.
TEST(AddressPattern, WithoutADistinctNumberTheWholeAddressIsOneField) {
  const auto pattern =
      addressPattern(views({"/p/spring-trip.html", "/p/tea.html"}), "https://blog.example.org/x/", true);
  ASSERT_TRUE(pattern);
  EXPECT_FALSE(pattern->comparesIds);
  EXPECT_EQ(pattern->value.pattern(), "[var]");
  EXPECT_EQ(templateText(pattern->templateParts, pattern->value), "https://blog.example.org[1]");
  EXPECT_FALSE(addressPattern(views({"/p/a.html", "p/b.html"}), "https://blog.example.org/x/", false));
}

TEST(AddressPattern, LinksInTwoFormsKeepTheFormMostShare) {
  const std::vector<std::string> hrefs = {"http://a.example/1", "https://b.example/x", "item?id=3",
                                          "http://c.example/", "http://d.example/y"};
  // Four absolute hrefs against one relative one keep the absolute form with lead http.
  const auto majority = majorityForm(views(hrefs));
  ASSERT_TRUE(majority);
  EXPECT_EQ(majority->form, AddressForm::Absolute);
  EXPECT_EQ(majority->lead, "http");
  // Two relative hrefs against one absolute one also give nothing.
  EXPECT_FALSE(majorityForm(views({"http://a.example/1", "item?id=3", "item?id=4"})));
  EXPECT_FALSE(majorityForm(views({"/a", "/b", "/c"})));  // one form: nothing to leave out
}

TEST(PageAddress, TemplatesMakeEveryFormAbsolute) {
  const std::string base = "https://www.example.cn:8080/news/list.php?page=2#top";
  struct Case {
    const char* href;
    AddressForm form;
    const char* prefix;
  };
  // Each prefix is cut from the base: the scheme alone, the scheme and authority with port, the
  // path without its query, or the directory. The base's query and fragment reach only the
  // query-only prefix's removal.
  const Case cases[] = {
      {"https://other.example/a", AddressForm::Absolute, ""},
      {"//cdn.example/a", AddressForm::SchemeRelative, "https:"},
      {"/a/b.html", AddressForm::RootRelative, "https://www.example.cn:8080"},
      {"?page=3", AddressForm::QueryOnly, "https://www.example.cn:8080/news/list.php"},
      {"show.php?id=1", AddressForm::Relative, "https://www.example.cn:8080/news/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(addressForm(c.href), c.form) << c.href;
    EXPECT_EQ(templatePrefix(c.form, base), c.prefix) << c.href;
    if (c.form != AddressForm::QueryOnly) {
      // Outside query-only hrefs, resolving equals the prefix followed by the href as written.
      EXPECT_EQ(resolveAddress(base, c.href), std::string(c.prefix) + c.href) << c.href;
    }
  }
  // ../ climbs from /news/ to the root, &amp; is read as &, and the fragment is dropped, giving
  // /a.php?x=1&y=2.
  EXPECT_EQ(resolveAddress(base, "../a.php?x=1&amp;y=2#c"), "https://www.example.cn:8080/a.php?x=1&y=2");
}

}  // namespace
}  // namespace zorvqi
