// Feed speed: a feed of 1,000 entries out of 1 M stored articles, served over loopback HTTP by
// the feed service as a reader asks for it (request, store read, document, response), for
// all articles, one plan and one category, in Atom and JSON Feed. The fixture database (50
// plans in 10 categories, articles spread over them in turn) is filled once in one
// transaction and lives in a temporary directory for the length of the run.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "companion/feed_service.h"
#include "store/database.h"
#include "store/feed_articles.h"

namespace zorvqi {
namespace {

constexpr int kArticles = 1000000;
constexpr int kPlans = 50;
constexpr int kCategories = 10;

std::string shippedSchema() {
  std::ifstream in(std::string(ZORVQI_SOURCE_DIR) + "/data/zorv.sql");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void fill(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, shippedSchema().c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int plan = 1; plan <= kPlans; ++plan) {
    const std::string sql = "insert into rule(id,class,name,url,isdo) values(" + std::to_string(plan) + "," +
                            std::to_string((plan - 1) % kCategories + 1) + ",'plan " + std::to_string(plan) +
                            "','http://bbs.example.com/forum-" + std::to_string(plan) + "',1)";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db,
                     "insert into info(planname,planid,title,url,other,addtime,issoucang) "
                     "values('plan',?,?,?,'author & date','5/3 9:07','0')",
                     -1, &insert, nullptr);
  for (int i = 0; i < kArticles; ++i) {
    const std::string title = "Article title number " + std::to_string(i) + " <with> \"quotes\"";
    const std::string url = "http://bbs.example.com/thread-" + std::to_string(i) + "-1-1.html";
    sqlite3_bind_int(insert, 1, i % kPlans + 1);
    sqlite3_bind_text(insert, 2, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, url.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

int freePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

// The store and the service, made on first use and kept for the run.
class FeedFixture {
 public:
  FeedFixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvqi-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    fill((dir_ / "zorv.db").string());
    if (!database_.openStore((dir_ / "zorv.db").string())) throw std::runtime_error("cannot open fixture");
    settings_.port = freePort();
    std::vector<std::string> categories;
    for (int i = 1; i <= kCategories; ++i) categories.push_back("category " + std::to_string(i));
    if (!service_.start(settings_, categories)) throw std::runtime_error("cannot start the feed service");
  }
  ~FeedFixture() {
    service_.stop();
    database_.closeStore();
    std::filesystem::remove_all(dir_);
  }
  int port() const { return settings_.port; }

 private:
  std::filesystem::path dir_;
  Database database_;
  FeedSettings settings_;
  FeedService service_{database_};
};

FeedFixture& fixture() {
  static FeedFixture made;
  return made;
}

void serveFeed(benchmark::State& state, const char* path) {
  httplib::Client client("127.0.0.1", fixture().port());
  client.set_keep_alive(true);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto res = client.Get(path);
    if (!res || res->status != 200) {
      state.SkipWithError("the feed was not served");
      return;
    }
    bytes = res->body.size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FeedAll(benchmark::State& state) {
  serveFeed(state, "/feed/all.xml?n=1000");
}
void BM_FeedPlan(benchmark::State& state) {
  serveFeed(state, "/feed/plan/7.xml?n=1000");
}
void BM_FeedCategory(benchmark::State& state) {
  serveFeed(state, "/feed/category/3.xml?n=1000");
}
void BM_FeedPlanJson(benchmark::State& state) {
  serveFeed(state, "/feed/plan/7.json?n=1000");
}
void BM_PlansOpml(benchmark::State& state) {
  serveFeed(state, "/plans.opml");
}

BENCHMARK(BM_FeedAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedPlan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedPlanJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlansOpml)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvqi

BENCHMARK_MAIN();
