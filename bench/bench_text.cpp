// Speed of the text layer's hot paths: turning a multi-megabyte UTF-8 page into program text,
// the conversions at the database boundary (a statement's text to UTF-8, a column's text
// back), the character-stepping search over a page, and the steps every fetched page goes
// through before its rule runs (page text, normalising, the report's checks, the region).
#include <benchmark/benchmark.h>

#include <string>

#include "extract/cut_region.h"
#include "extract/normalise_source.h"
#include "fetch/page_text_steps.h"
#include "steady_pages.h"
#include "text/charset.h"
#include "text/gbk_string.h"
#include "text/page_text.h"

namespace {

// One list item as sites write it: markup, an address, a Chinese title; every `rareEvery`-th
// item's title also holds characters GBK lacks (an emoji, a no-break space, a rare character).
std::string utf8ListItem(int n, int rareEvery) {
  const std::string id = std::to_string(n);
  std::string item = "\r\n    <li><a href=\"/forum/thread-" + id + "-1-1.html\" class=\"s xst\">";
  item += reinterpret_cast<const char*>(u8"关于第");
  item += id;
  item += reinterpret_cast<const char*>(u8"号文件的通知，请各单位认真学习并贯彻落实");
  if (rareEvery > 0 && n % rareEvery == 0) item += reinterpret_cast<const char*>(u8"\u00a0🔥𠮷ẞ");
  item += "</a><span class=\"xg1\">2024-05-03 09:07</span></li>";
  return item;
}

std::string utf8Page(std::size_t bytes, int rareEvery) {
  std::string page = "<html><head><meta charset=\"utf-8\"><title>list</title></head><body><ul>";
  for (int n = 0; page.size() < bytes; ++n) page += utf8ListItem(n, rareEvery);
  page += "</ul></body></html>";
  return page;
}

void setBytes(benchmark::State& state, std::size_t size) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

// Arguments: page size, and how often an item holds characters beyond GBK (0: never).
void utf8PageToTextBench(benchmark::State& state) {
  const std::string page =
      utf8Page(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(zorvqi::bytesToPageText(page, false));
  setBytes(state, page.size());
}
BENCHMARK(utf8PageToTextBench)
    ->Args({4 << 20, 0})
    ->Args({4 << 20, 10})
    ->Args({4 << 20, 1})
    ->Unit(benchmark::kMillisecond);

// The program text of the same page back to UTF-8 (what the terminal and the windows get).
void textToUtf8Bench(benchmark::State& state) {
  const std::string text = zorvqi::bytesToPageText(
      utf8Page(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1))), false);
  for (auto _ : state) benchmark::DoNotOptimize(zorvqi::gbkToUtf8(text));
  setBytes(state, text.size());
}
BENCHMARK(textToUtf8Bench)->Args({4 << 20, 0})->Args({4 << 20, 10})->Unit(benchmark::kMillisecond);

// One article's insert statement and one stored title, as the store converts them per row.
void statementToUtf8Bench(benchmark::State& state) {
  const std::string title = zorvqi::utf8ToGbk(utf8ListItem(7, static_cast<int>(state.range(0))));
  const std::string sql = "insert into info(ruleid,title,url,issoucang,time,lx) values('12','" + title +
                          "','http://bbs.example.com/forum/thread-7-1-1.html','0','2024-5-3 9:7:5','0')";
  for (auto _ : state) benchmark::DoNotOptimize(zorvqi::gbkToUtf8(sql));
  setBytes(state, sql.size());
}
BENCHMARK(statementToUtf8Bench)->Arg(0)->Arg(1);

void columnToTextBench(benchmark::State& state) {
  const std::string column = utf8ListItem(7, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(zorvqi::utf8ToGbk(column));
  setBytes(state, column.size());
}
BENCHMARK(columnToTextBench)->Arg(0)->Arg(1);

// A search that steps over every character of a 4 MB page: the needle is at its end.
void findOverPageBench(benchmark::State& state) {
  const std::string text =
      zorvqi::bytesToPageText(utf8Page(4 << 20, static_cast<int>(state.range(0))), false);
  const std::string needle = "</ul>";
  const auto mode = state.range(1) ? zorvqi::Case::Ignore : zorvqi::Case::Exact;
  for (auto _ : state) benchmark::DoNotOptimize(zorvqi::gbkFind(text, needle, 0, mode));
  setBytes(state, text.size());
}
BENCHMARK(findOverPageBench)
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({0, 1})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond);

// A steady round's GBK list page (about 267 KB) and its plan's markers.
zorvqi::PageRequest steadyRequest() {
  zorvqi::PageRequest request;
  request.gbkSwitch = 1;
  request.startMarker = "<table id=\"list\">";
  request.endMarker = "</table>";
  return request;
}

// Argument: 1 for the report's steps (password form, markers), 0 for the page text alone.
void steadyPageTextBench(benchmark::State& state) {
  const std::string body = zorvqi::bench::steadyListPage(1);
  const zorvqi::PageRequest request = steadyRequest();
  for (auto _ : state) {
    if (state.range(0)) {
      zorvqi::FetchReport report;
      benchmark::DoNotOptimize(zorvqi::readPageIntoReport(body, request, report));
      benchmark::DoNotOptimize(report);
    } else {
      benchmark::DoNotOptimize(zorvqi::pageTextOf(body, request));
    }
  }
  setBytes(state, body.size());
}
BENCHMARK(steadyPageTextBench)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void normaliseSteadyPageBench(benchmark::State& state) {
  const std::string body = zorvqi::bench::steadyListPage(1);
  for (auto _ : state) benchmark::DoNotOptimize(zorvqi::normaliseSource(body));
  setBytes(state, body.size());
}
BENCHMARK(normaliseSteadyPageBench)->Unit(benchmark::kMicrosecond);

// The worker's cut of the normalised page between the plan's markers.
void cutSteadyRegionBench(benchmark::State& state) {
  const std::string page = zorvqi::normaliseSource(zorvqi::bench::steadyListPage(1));
  const zorvqi::PageRequest request = steadyRequest();
  for (auto _ : state)
    benchmark::DoNotOptimize(zorvqi::regionBetween(page, request.startMarker, request.endMarker));
  setBytes(state, page.size());
}
BENCHMARK(cutSteadyRegionBench)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
