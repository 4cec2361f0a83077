// Proposals on small pages made for the traps real lists set: pinned threads, thumbnails
// that repeat a link, lists split by advertisements, "most read" boxes, navigation and
// pagination, a page with no list, and pages whose bytes and declarations disagree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "propose/propose_plan.h"
#include "text/charset.h"

namespace zorvqi {
namespace {

constexpr const char* kForumAddress = "https://bbs.example.com/forum/list.php?page=1";
constexpr const char* kBlogAddress = "https://blog.example.org/page/2/";

// An empty pick means no pick. At most three proposals come back, and every test reads the first.
PageProposals propose(const std::string& bytes, const std::string& address, const std::string& pick = {}) {
  ProposeRequest request;
  request.bytes = bytes;
  request.address = address;
  request.pick = pick;
  // Capping at three still lets the markup test check every proposal returned, not just the best
  // one.
  request.maxProposals = 3;
  return proposePlans(request);
}

// Keeps the proposal's article order, so comparing vectors checks order as well as titles.
std::vector<std::string> titlesOf(const Proposal& proposal) {
  std::vector<std::string> titles;
  for (const ProposedArticle& article : proposal.articles) titles.push_back(article.title);
  return titles;
}

// Same order as titlesOf, so front() and back() are the first and last articles proposed.
std::vector<std::string> addressesOf(const Proposal& proposal) {
  std::vector<std::string> addresses;
  for (const ProposedArticle& article : proposal.articles) addresses.push_back(article.address);
  return addresses;
}

// A forum page (GBK): navigation, two pinned threads that look unlike the rest, threads
// whose icon repeats the thread's link, pagination.
std::string forumPage() {
  // Each pinned thread has a [置顶] span, a red style and an icon cell without a link. Their markup
  // therefore differs from the normal threads, yet the test expects both pinned threads in the
  // list.
  std::string page =
      "<html><head><meta charset=\"gbk\"><title>灌水区 - 示例论坛</title></head><body>\n"
      "<div class=\"nav\"><ul><li><a href=\"/\">首页</a></li><li><a href=\"/forum/\">论坛</a></li>"
      "<li><a href=\"/help\">帮助</a></li><li><a href=\"/about\">关于</a></li></ul></div>\n"
      "<table id=\"threadlist\" summary='threads'>\n"
      "<tbody id=\"stick_101\"><tr><td class=\"icon\"><img src=\"pin.gif\"></td>\n"
      "  <th class=\"common\"><span class=\"top\">[置顶]</span> <a href=\"thread-101-1.html\" "
      "style=\"color:red\" class=\"xst\">版规：发帖前请先阅读</a></th><td "
      "class=\"by\">2024-03-01</td></tr></tbody>\n"
      "<tbody id=\"stick_99\"><tr><td class=\"icon\"><img src=\"pin.gif\"></td>\n"
      "  <th class=\"common\"><span class=\"top\">[置顶]</span> <a href=\"thread-99-1.html\" "
      "style=\"color:red\" class=\"xst\">新人报到处</a></th><td class=\"by\">2024-02-11</td></tr></tbody>\n";
  // Five normal threads, listed in page order.
  const char* titles[] = {"周末去哪里爬山", "推荐几本好看的小说", "旧电脑还能怎么用？", "今年的樱花开得早",
                          "家里的猫不爱吃饭"};
  // Ids step down by 7 from 230, giving 230, 223, 216, 209 and 202, which is why the last expected
  // address is thread-202-1.html.
  int id = 230;
  for (const char* title : titles) {
    const std::string link = "thread-" + std::to_string(id) + "-1.html";
    // Each thread links its icon and its title to the same href and adds a third link with #last
    // and the text New. The date digit is id % 9, so 230 gives 2024-03-05.
    page += "<tbody id=\"normal_" + std::to_string(id) + "\"><tr><td class=\"icon\"><a href=\"" + link +
            "\"><img src=\"new.gif\"></a></td>\n  <th class=\"new\"><a href=\"" + link + "\" class=\"xst\">" +
            title + "</a> <a href=\"" + link + "#last\">New</a></th><td class=\"by\">2024-03-0" +
            std::to_string(id % 9) + "</td></tr></tbody>\n";
    id -= 7;
  }
  // Pagination and the next-page link follow the table; the expected titles contain none of their
  // texts.
  page +=
      "</table>\n<div class=\"pages\"><a href=\"?page=1\">1</a><a href=\"?page=2\">2</a>"
      "<a href=\"?page=3\">3</a><a href=\"?page=2\">下一页</a></div>\n</body></html>\n";
  return page;
}

// A blog page (UTF-8): each post's thumbnail and "Read more" repeat its link; a sidebar
// "most read" box with more entries than the page has posts.
std::string blogPage(const std::string& meta) {
  // The meta argument goes into the head, so one body can be sent under any declaration.
  std::string page = "<html><head>" + meta + "<title>Notes</title></head><body><main><div class=\"posts\">\n";
  // Slug and title pairs: the slug makes both the link and the image name.
  const char* posts[][2] = {{"spring-trip", "Spring trip to the hills"},
                            {"old-laptop", "What to do with an old laptop"},
                            {"tea", "Five teas worth trying this year"},
                            {"garden", "The garden after the rain"}};
  int day = 9;
  for (const auto& post : posts) {
    const std::string link = std::string("/2024/03/") + post[0] + ".html";
    // Thumbnail, title and Read more all share one address, and a date span follows the title. The
    // day counts down from 9, so the first post's extra is Mar 9, 2024.
    page += "<div class=\"post\"><a class=\"thumb\" href=\"" + link + "\"><img src=\"" + post[0] +
            ".jpg\" alt=\"\"></a>\n<h2 class=\"title\"><a href=\"" + link + "\">" + post[1] +
            "</a></h2>\n<span class=\"date\">Mar " + std::to_string(day--) +
            ", 2024</span>\n<p>A few lines of the post to read before opening it.</p>\n"
            "<a class=\"more\" href=\"" +
            link + "\">Read more</a></div>\n";
  }
  // Six popular links against four posts: the longer list sits in the sidebar, yet without a pick
  // the test expects the posts.
  page += "</div></main><aside class=\"sidebar\"><h3>Most read</h3><ul class=\"popular\">\n";
  // Links run from /2023/01/popular.html to /2023/06/popular.html, each with its number in the
  // text.
  for (int i = 1; i <= 6; ++i) {
    page += "<li><a href=\"/2023/0" + std::to_string(i) + "/popular.html\">A popular older post, number " +
            std::to_string(i) + "</a></li>\n";
  }
  return page + "</ul></aside></body></html>\n";
}

// A news column (GBK) whose list is cut in two by an advertisement, with one more
// advertisement inside the list that links elsewhere.
std::string splitListPage() {
  // No charset is declared, so the GBK literals are the only clue; the undeclared-GBK test relies
  // on that.
  std::string page = "<html><head><title>要闻</title></head><body><div class=\"column\">\n";
  int id = 1001;
  // items advances the shared id, so the two lists hold 1001 to 1003 and 1004 to 1005 with no gap.
  // Their dates restart at 03-10 in each list.
  auto items = [&](int count) {
    std::string list = "<ul class=\"list\">\n";
    for (int i = 0; i < count; ++i, ++id) {
      list += "<li><a href=\"/n/" + std::to_string(id) + ".htm\">第" + std::to_string(id) +
              "号通知：关于调整办公时间的安排</a><span>03-" + std::to_string(10 + i) + "</span></li>\n";
    }
    return list + "</ul>\n";
  };
  page += items(3);
  // An image-only advertisement between the lists links to another host.
  page += "<div class=\"ad\"><a href=\"https://ads.example.net/x\"><img src=\"ad.gif\"></a></div>\n";
  page += items(2);
  // Inserted before the last </ul>, this text advertisement ends the second list with the same li
  // shape as real items. Only its absolute address on another host sets it apart.
  page.insert(
      page.rfind("</ul>"),
      "<li><a href=\"https://ads.example.net/buy\">广告：特价机票限时抢购</a><span>03-20</span></li>\n");
  return page + "</div></body></html>\n";
}

// Without a pick, the best proposal must hold all seven threads, both pinned ones first, and no
// navigation or pagination entries.
TEST(ProposalTraps, PinnedThreadsBelongToTheListAndNavigationAndPagesDoNot) {
  const PageProposals found = propose(forumPage(), kForumAddress);
  ASSERT_TRUE(found.status) << gbkToUtf8(found.status.cause());
  const Proposal& best = found.proposals.front();
  EXPECT_EQ(titlesOf(best), (std::vector<std::string>{"版规：发帖前请先阅读", "新人报到处", "周末去哪里爬山",
                                                      "推荐几本好看的小说", "旧电脑还能怎么用？",
                                                      "今年的樱花开得早", "家里的猫不爱吃饭"}));
  // A relative href resolves into the /forum/ directory of the list address.
  EXPECT_EQ(best.articles.front().address, "https://bbs.example.com/forum/thread-101-1.html");
  EXPECT_EQ(best.articles.back().address, "https://bbs.example.com/forum/thread-202-1.html");
  // The forum's distinct thread numbers give an id field here; the blog test, where no number
  // tells posts apart, expects mode 5 instead.
  EXPECT_EQ(best.plan.detectMode, 8);
  EXPECT_GT(best.plan.idField, 0);
  // The page declares gbk and carries GBK literals, so the plan keeps the GBK switch.
  EXPECT_TRUE(best.plan.gbk);
  // The page title is the text of the title element, in the page's own GBK bytes.
  EXPECT_EQ(found.pageTitle, "灌水区 - 示例论坛");
}

// Three links per post must still give four articles, and the date span becomes each article's
// extra field.
TEST(ProposalTraps, ThumbnailsAndReadMoreLinksGiveOneArticleEachWithItsDate) {
  const std::string page = blogPage("<meta charset=\"utf-8\">");
  const PageProposals found = propose(page, kBlogAddress);
  ASSERT_TRUE(found.status) << found.status.cause();
  const Proposal& best = found.proposals.front();
  EXPECT_EQ(titlesOf(best),
            (std::vector<std::string>{"Spring trip to the hills", "What to do with an old laptop",
                                      "Five teas worth trying this year", "The garden after the rain"}));
  EXPECT_EQ(addressesOf(best).front(), "https://blog.example.org/2024/03/spring-trip.html");
  EXPECT_EQ(best.plan.detectMode, 5);  // no number tells the posts apart
  EXPECT_FALSE(best.plan.extraTemplate.empty());
  EXPECT_EQ(best.articles.front().extra, "Mar 9, 2024");
  // The image markup stays out of the rule even though every post has a thumbnail link.
  EXPECT_EQ(best.plan.rule.find("<img"), std::string::npos) << best.plan.rule;
}

// A pick by title and a pick by resolved address both select the six-link sidebar box. A pick
// found nowhere fails with kProposeNoListWithPick instead of falling back to the unpicked best.
TEST(ProposalTraps, APickChoosesTheListThatHoldsIt) {
  const std::string page = blogPage("<meta charset=\"utf-8\">");
  const PageProposals byTitle = propose(page, kBlogAddress, "A popular older post, number 3");
  ASSERT_TRUE(byTitle.status) << byTitle.status.cause();
  EXPECT_EQ(byTitle.proposals.front().articles.size(), 6U);
  // The pick is absolute while the href is /2023/02/popular.html, so it matches only once the href
  // is resolved against the page address.
  const PageProposals byAddress =
      propose(page, kBlogAddress, "https://blog.example.org/2023/02/popular.html");
  ASSERT_TRUE(byAddress.status) << byAddress.status.cause();
  EXPECT_EQ(byAddress.proposals.front().articles.size(), 6U);
  const PageProposals missing = propose(page, kBlogAddress, "No such post anywhere");
  EXPECT_FALSE(missing.status);
  EXPECT_EQ(missing.status.cause(), kProposeNoListWithPick);
}

TEST(ProposalTraps, AListSplitByAnAdvertisementIsOneListWithoutTheAdvertisements) {
  const PageProposals found = propose(splitListPage(), "http://news.example.cn/yw/index.html");
  ASSERT_TRUE(found.status) << gbkToUtf8(found.status.cause());
  const Proposal& best = found.proposals.front();
  // Five items means three plus two across the image advertisement, with the inserted text
  // advertisement left out; the message shows the rule on failure.
  ASSERT_EQ(best.articles.size(), 5U) << gbkToUtf8(best.plan.rule);
  EXPECT_EQ(best.articles.front().address, "http://news.example.cn/n/1001.htm");
  EXPECT_EQ(best.articles.back().address, "http://news.example.cn/n/1005.htm");
  // Neither advertisement's host may appear in any kept address.
  for (const ProposedArticle& article : best.articles)
    EXPECT_EQ(article.address.find("ads."), std::string::npos) << article.address;
}

TEST(ProposalTraps, BytesThatContradictTheirDeclarationWin) {
  // Declared gb2312, sent as UTF-8: read as UTF-8, and the titles come out right.
  std::string page = blogPage("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">");
  // "Spring trip to the hills" is 24 bytes. Replacing the first post's title with UTF-8 Chinese
  // puts non-ASCII UTF-8 bytes under a gb2312 declaration, and an ASCII-only body would keep that
  // declaration.
  page.replace(page.find("Spring trip to the hills"), 24, gbkToUtf8("春天去山里走走"));
  const PageProposals found = propose(page, kBlogAddress);
  ASSERT_TRUE(found.status) << found.status.cause();
  // The encoding is decided by the bytes, so the plan drops the GBK switch and the title comes out
  // as the UTF-8 text.
  EXPECT_EQ(found.encoding.charset, PageCharset::Utf8);
  EXPECT_EQ(found.encoding.decidedBy, CharsetSource::Bytes);
  EXPECT_FALSE(found.proposals.front().plan.gbk);
  EXPECT_EQ(found.proposals.front().articles.front().title, "春天去山里走走");
}

TEST(ProposalTraps, AGbkPageWithoutDeclarationIsReadAsGbk) {
  std::string page = splitListPage();
  const PageProposals found = propose(page, "http://news.example.cn/yw/index.html");
  ASSERT_TRUE(found.status);
  // No declaration at all, yet the switch comes on from the bytes alone.
  EXPECT_TRUE(found.encoding.gbkSwitch);
  // Titles stay in the page's GBK bytes, compared here with a GBK literal.
  EXPECT_EQ(found.proposals.front().articles.front().title, "第1001号通知：关于调整办公时间的安排");
}

// Ids run from 7, and each title sits in a span inside its link, passed through exactly as given,
// markup and references included.
std::string jobsPage(const std::vector<std::string>& titles) {
  std::string page = "<html><body><ul id=\"jobs\">\n";
  int id = 7;
  for (const std::string& title : titles)
    page += "<li><a href=\"/jobs/" + std::to_string(id++) + ".htm\"><span class=\"t\">" + title +
            "</span></a></li>\n";
  return page + "</ul></body></html>\n";
}

TEST(ProposalTraps, TitlesKeepTheirCharacterReferencesAsThePageWritesThem) {
  const PageProposals found = propose(
      jobsPage({"招聘 &lt;实习生&gt; R&amp;D 两名", "仓库管理员（长期）", "司机 &quot;B照&quot; 优先"}),
      "http://jobs.example.cn/");
  ASSERT_TRUE(found.status) << gbkToUtf8(found.status.cause());
  // As the monitor stores them: the page normalised ("&lt;" and "&quot;" read), "&amp;" kept.
  EXPECT_EQ(
      titlesOf(found.proposals.front()),
      (std::vector<std::string>{"招聘 <实习生> R&amp;D 两名", "仓库管理员（长期）", "司机 \"B照\" 优先"}));
  // The markup inside the link is written out around the title.
  const ProposedPlan& plan = found.proposals.front().plan;
  // The span around the title is written literally into the rule, with [var] in the title's place.
  EXPECT_NE(plan.rule.find("><span class=\"t\">[var]</span></a>"), std::string::npos) << plan.rule;
  // The hrefs /jobs/7.htm to /jobs/9.htm are root-relative, so the template is the site root
  // followed by the varying number as field [1].
  EXPECT_EQ(plan.urlTemplate, "http://jobs.example.cn/jobs/[1].htm");
}

// Only the first title holds <b> markup, so any proposal whose rule let it through would show a
// '<' in that title.
TEST(ProposalTraps, MarkupThatOnlySomeTitlesHoldNeverLandsInATitle) {
  const PageProposals found =
      propose(jobsPage({"<b>急聘</b>前台一名", "仓库管理员（长期）", "司机（B照优先）", "厨师两名"}),
              "http://jobs.example.cn/");
  // Every returned proposal is checked, not just the best.
  for (const Proposal& proposal : found.proposals) {
    for (const ProposedArticle& article : proposal.articles)
      EXPECT_EQ(article.title.find('<'), std::string::npos) << gbkToUtf8(article.title);
  }
}

// A single link with nothing repeating gives kProposeNoList, a failed status and an empty proposal
// list.
TEST(ProposalTraps, APageWithoutAListSaysSo) {
  const PageProposals found =
      propose("<html><body><h1>关于我们</h1><p>欢迎 <a href=\"/contact\">联系我们</a>。</p></body></html>",
              "http://example.cn/about");
  EXPECT_FALSE(found.status);
  EXPECT_EQ(found.status.cause(), kProposeNoList);
  EXPECT_TRUE(found.proposals.empty());
}

TEST(ProposalTraps, UnreadableAndEmptyPagesSaySo) {
  // Six bytes with the length given explicitly because of the NULs. A UTF-16 byte-order mark makes
  // the page unreadable, which is a different cause from an empty page.
  EXPECT_EQ(propose(std::string("\xFF\xFE<\0a\0", 6), "http://example.cn/").status.cause(),
            kProposeUnreadablePage);
  EXPECT_EQ(propose("", "http://example.cn/").status.cause(), kProposeEmptyPage);
}

}  // namespace
}  // namespace zorvqi
