// Speed of proposing a plan on a 1 MB page: a news portal's home page made of many lists
// (navigation, a long main list whose items repeat their links in thumbnails, sections,
// "most read" boxes, a footer), in UTF-8 and in GBK, with and without a pick.
#include <benchmark/benchmark.h>

#include <string>

#include "propose/propose_plan.h"
#include "text/charset.h"

namespace {

std::string mainItem(int n) {
  const std::string id = std::to_string(100000 + n);
  const std::string link = "/news/2024/03/" + id + ".html";
  return "<li class=\"item\">\n  <a class=\"thumb\" href=\"" + link + "\"><img src=\"/img/" + id +
         ".jpg\" alt=\"\"></a>\n  <div class=\"text\"><h3><a href=\"" + link + "\" target=\"_blank\">第" +
         id +
         "号新闻：城市更新计划进入第二阶段，老街区将迎来改造</a></h3>\n  <p class=\"summary\">"
         "摘要：本次改造涉及道路、管网和公共空间，预计年内完工，居民可通过热线反映意见。&nbsp;&nbsp;"
         "The summary goes on for a while, as summaries on portals do.</p>\n  <span class=\"time\">2024-03-" +
         std::to_string(1 + n % 28) + " 10:" + std::to_string(10 + n % 50) + "</span></div>\n</li>\n";
}

std::string sideBox(int box) {
  std::string html = "<div class=\"side hot\"><h4>热门排行 " + std::to_string(box) + "</h4><ol>\n";
  for (int i = 0; i < 10; ++i) {
    html += "<li><a href=\"/hot/" + std::to_string(box * 100 + i) + ".html\">热门文章标题第" +
            std::to_string(i) + "条，阅读量很高</a></li>\n";
  }
  return html + "</ol></div>\n";
}

std::string section(int n) {
  std::string html = "<div class=\"section\"><h2>频道 " + std::to_string(n) + "</h2><ul class=\"list\">\n";
  for (int i = 0; i < 30; ++i) {
    html += "<li><a href=\"http://ch" + std::to_string(n) + ".example.cn/a/" + std::to_string(n * 1000 + i) +
            ".shtml\">频道新闻第" + std::to_string(i) + "条：这里是一条不短的标题</a><em>03-0" +
            std::to_string(1 + i % 9) + "</em></li>\n";
  }
  return html + "</ul></div>\n";
}

// About `bytes` of portal page, as the program's text (GBK).
std::string portalPage(std::size_t bytes) {
  std::string page =
      "<!DOCTYPE html><html><head><meta charset=\"gbk\"><title>门户首页</title></head><body>\n";
  page += "<div class=\"nav\"><ul>";
  for (int i = 0; i < 20; ++i)
    page += "<li><a href=\"/c" + std::to_string(i) + "/\">栏目" + std::to_string(i) + "</a></li>";
  page += "</ul></div>\n<div class=\"main\"><ul class=\"news\">\n";
  for (int n = 0; n < 300; ++n) page += mainItem(n);
  page += "</ul></div>\n";
  for (int n = 0; page.size() < bytes; ++n) page += n % 3 == 0 ? sideBox(n) : section(n);
  page +=
      "<div class=\"footer\"><a href=\"/about\">关于我们</a> <a "
      "href=\"/contact\">联系我们</a></div></body></html>";
  return page;
}

void proposeBench(benchmark::State& state, bool utf8, const char* pick) {
  const std::string gbk = portalPage(1 << 20);
  const std::string bytes = utf8 ? zorvqi::gbkToUtf8(gbk) : gbk;
  zorvqi::ProposeRequest request;
  request.bytes = bytes;
  request.address = "http://www.example.cn/";
  const std::string picked = pick;
  request.pick = picked;
  std::size_t articles = 0;
  for (auto _ : state) {
    const zorvqi::PageProposals found = zorvqi::proposePlans(request);
    articles = found.proposals.empty() ? 0 : found.proposals.front().articles.size();
    benchmark::DoNotOptimize(found.proposals.data());
  }
  state.counters["articles"] = static_cast<double>(articles);
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

BENCHMARK_CAPTURE(proposeBench, gbk_page, false, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(proposeBench, utf8_page, true, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(proposeBench, utf8_page_with_pick, true, "热门文章标题第3条，阅读量很高")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
