/*
 * Serves a small forum-like web site on loopback from an httplib server running on its own thread.
 * Each request builds its page afresh from an in-memory list of articles. DemoSite keeps all its
 * data in a heap State: the constructor sets options, navigation padding, the first articles and
 * the routes; start binds and launches the listening thread; stop wakes any waiting slow request,
 * stops the server and joins the thread. One mutex guards the article list, the timed-publish
 * counter and the stopped flag, so publish, the counters and the handlers may run on different
 * threads. Timed articles are not added by a timer but caught up whenever a list is built.
 */
#include "demo_site.h"

#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "text/charset.h"

namespace zorvqi::demo {
namespace {

// Ids are kFirstId plus the article's position in the list, so the first article is 1001 and the
// fifth 1005, and ids rise by one however an article was added.
constexpr long long kFirstId = 1001;

// Subjects are chosen by id modulo these ten entries: id 1001 takes the second, 1010 the first.
const char* const kSubjects[] = {
    "本周版务公告与新人须知",     "求助：路由器频繁掉线怎么办", "分享一款好用的笔记软件",
    "周末骑行路线推荐（附地图）", "二手显示器转让，九成新",     "关于论坛积分规则的调整",
    "新手如何入门摄影",           "家常红烧肉的做法",           "招聘：前端开发工程师",
    "旧书交换活动开始报名",
};

struct Article {
  long long id;
  std::string title;  // GBK
};

// A navigation block of links to the forum's boards, indented and spread over lines as sites
// write them, grown to about `bytes`. Empty for 0.
std::string navigationBlock(std::size_t bytes) {
  if (bytes == 0) return {};
  std::string block = "\n  <div id=\"nav\">";
  // Whole links are added until the block reaches `bytes`, so it overshoots by up to one link plus
  // the closing tag; a request of 1 byte still gets one link.
  for (int board = 1; block.size() < bytes; ++board) {
    const std::string number = std::to_string(board);
    block += "\n    <a class=\"board\" href=\"/forum/list.php?fid=" + number + "\" title=\"版块 " + number +
             "\">\n      版块" + number + " 讨论区 &amp; 资源\n    </a>";
  }
  return block + "\n  </div>";
}

}  // namespace

struct DemoSite::State {
  DemoSiteOptions options;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();

  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  std::vector<Article> articles;  // oldest first
  // How many articles the publish interval has added, counted from startedAt, kept apart from
  // those added by publish.
  int timedPublished = 0;
  std::string navigation;  // the padding before every list, built once

  void addArticles(int count) {
    for (int i = 0; i < count; ++i) {
      // Callers hold the mutex, except the constructor, which runs before any thread exists.
      const long long id = kFirstId + static_cast<long long>(articles.size());
      const std::size_t subject = static_cast<std::size_t>(id) % std::size(kSubjects);
      articles.push_back({id, "第" + std::to_string(id) + "帖 " + kSubjects[subject]});
    }
  }

  // The articles a list shows, oldest first; those due by the publish interval appear when
  // someone looks.
  std::vector<Article> currentArticles() {
    std::lock_guard lock(mutex);
    if (options.publishInterval.count() > 0) {
      const auto elapsed = std::chrono::steady_clock::now() - startedAt;
      // Integer division counts the whole intervals passed: with 20 s and 65 s elapsed, 3 are due,
      // and if 1 was published before, 2 are added now.
      const int due = static_cast<int>(elapsed / options.publishInterval);
      if (due > timedPublished) {
        addArticles(due - timedPublished);
        timedPublished = due;
      }
    }
    // A negative limit counts as 0, which shows all; with 12 articles and a limit of 5 the copy
    // holds the last five, ids 1008 to 1012.
    const std::size_t limit = static_cast<std::size_t>(std::max(options.listLimit, 0));
    const std::size_t shown = limit > 0 ? std::min(articles.size(), limit) : articles.size();
    return std::vector<Article>(articles.end() - static_cast<std::ptrdiff_t>(shown), articles.end());
  }

  std::string listItems() {
    std::string items;
    const std::vector<Article> list = currentArticles();
    // Walks the copy backwards so the newest comes first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      const std::string id = std::to_string(it->id);
      items += "\n    <li><a href=\"/thread.php?tid=" + id + "\">" + it->title + "</a><span>" + id +
               "</span></li>";
    }
    return items;
  }

  std::string listPage(const std::string& heading) {
    return "<html>\n<head><meta charset=\"gbk\"><title>" + heading + "</title></head>\n<body>\n  <h1>" +
           heading + "</h1>" + navigation + "\n  <ul id=\"list\">" + listItems() +
           "\n  </ul>\n  <div id=\"foot\">演示站点 &lt;zorvqi&gt; "
           "&quot;每隔一段时间发布新帖&quot;</div>\n</body>\n</html>\n";
  }

  void send(httplib::Response& res, const std::string& body, bool gbk) {
    const std::string type = gbk ? "text/html; charset=gbk" : "text/html; charset=utf-8";
    // cpp-httplib compresses text answers itself when the request accepts gzip.
    res.set_content(gbk ? body : gbkToUtf8(body), type.c_str());
  }

  void routes() {
    server.Get("/forum/list.php", [this](const httplib::Request&, httplib::Response& res) {
      send(res, listPage("演示论坛"), true);
    });
    server.Get("/news/list.html", [this](const httplib::Request&, httplib::Response& res) {
      std::string page = listPage("演示新闻");
      // 13 is the length of charset="gbk"; listPage always writes that meta, so find cannot miss.
      page.replace(page.find("charset=\"gbk\""), 13, "charset=\"utf-8\"");
      send(res, page, false);
    });
    server.Get("/member/list.php", [this](const httplib::Request& req, httplib::Response& res) {
      // Any Cookie header containing the text sid=demo counts, wherever it stands.
      const bool loggedIn = req.get_header_value("Cookie").find("sid=demo") != std::string::npos;
      send(res, loggedIn ? listPage("会员专区") : std::string("<html><body>请先登录</body></html>"), true);
    });
    server.Post("/api/list", [this](const httplib::Request&, httplib::Response& res) {
      send(res, listPage("接口列表"), true);
    });
    // Answers with an empty body; only the status tells that the method is wrong.
    server.Get("/api/list", [](const httplib::Request&, httplib::Response& res) { res.status = 405; });
    server.Get("/slow/list.php", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      stopping.wait_for(lock, options.slowDelay, [this] { return stopped; });
      // The lock must be released before listPage, whose currentArticles takes the same
      // non-recursive mutex; the wait ends early once stop sets stopped.
      lock.unlock();
      send(res, listPage("慢速页面"), true);
    });
    server.Get("/changed/list.php", [this](const httplib::Request&, httplib::Response& res) {
      // No h1, navigation or element with id list, only the items.
      send(res, "<html><body><div class=\"new-layout\">" + listItems() + "</div></body></html>", true);
    });
    server.Get("/thread.php", [this](const httplib::Request& req, httplib::Response& res) {
      send(res, "<html><body><h1>帖子 " + req.get_param_value("tid") + "</h1></body></html>", true);
    });
  }
};

// Navigation is built once here and shared by every list; routes are registered before start, so
// the server never runs without them.
DemoSite::DemoSite(DemoSiteOptions options) : state_(std::make_unique<State>()) {
  state_->options = options;
  state_->navigation = navigationBlock(options.padding);
  state_->addArticles(options.initialArticles);
  state_->routes();
}

// stop copes with a site never started, since the thread is then not joinable.
DemoSite::~DemoSite() {
  stop();
}

bool DemoSite::start() {
  State& s = *state_;
  // cpp-httplib's own options add SO_REUSEPORT, which lets a second site share a port in
  // use: only SO_REUSEADDR here, so a port in use is refused.
  s.server.set_socket_options([](socket_t socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // bind_to_any_port's result is the chosen port; a failed fixed bind becomes -1, so port()
  // reports -1 after it and 0 before any start.
  s.port = s.options.port > 0 ? (s.server.bind_to_port("127.0.0.1", s.options.port) ? s.options.port : -1)
                              : s.server.bind_to_any_port("127.0.0.1");
  if (s.port <= 0) return false;
  // Reset so the publish interval counts from serving, not from construction.
  s.startedAt = std::chrono::steady_clock::now();
  // The thread uses State by reference; stop, run by the destructor, joins it before State is
  // freed.
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  // The server's stop takes effect only once it runs: a site stopped right after its start
  // would otherwise serve on, and its stop would wait for it for ever.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!s.server.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Returns true even if the 5 s pass without the server running.
  return true;
}

void DemoSite::stop() {
  State& s = *state_;
  {
    // Set under the lock so a slow request checking its wait predicate cannot miss it.
    std::lock_guard lock(s.mutex);
    s.stopped = true;
  }
  s.stopping.notify_all();
  s.server.stop();
  // A second stop only repeats these steps; the thread is then no longer joinable.
  if (s.thread.joinable()) s.thread.join();
}

int DemoSite::port() const {
  return state_->port;
}

std::string DemoSite::baseUrl() const {
  // Before a successful start this gives port 0 or -1.
  return "http://127.0.0.1:" + std::to_string(state_->port);
}

void DemoSite::publish(int count) {
  std::lock_guard lock(state_->mutex);
  // A count of 0 or less adds nothing.
  state_->addArticles(count);
}

long long DemoSite::newestId() const {
  std::lock_guard lock(state_->mutex);
  // 0 for an empty list, below any real id.
  return state_->articles.empty() ? 0 : state_->articles.back().id;
}

int DemoSite::articleCount() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->articles.size());
}

}  // namespace zorvqi::demo
