// A plan worker on a fresh zorv.db in a temporary directory, with its list page on a loopback
// server, for the worker's tests.
//
// Contract: plan 1 ("演示", look-up mode) reads `<li><a href="URL">TITLE</a><span>ID</span></li>`
// items between `<ul id="list">` and `</ul>` of the GBK page that `servePage` serves; field 3
// is its id for compare-id mode (`detectMode = 8`). The clock reads 2020-5-3 9:07:05. `stored`
// is table `info` in storing order, `ruleRow` the plan's recorded latest article.
// Thread safety: the test's thread, but for `run`, which any one thread may call.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "monitor/plan_worker.h"
#include "monitor/program_state.h"
#include "monitor/recording_view.h"
#include "store/plan.h"
#include "support/page_server.h"
#include "support/process_settings.h"
#include "support/store_files.h"
#include "support/temp_dir.h"
#include "text/template_refs.h"

namespace zorvqi::testing {

struct Item {
  std::string href;
  std::string title;
  std::string id;
};

// A list page as the fetch returns it: one line, items side by side.
inline std::string listPage(const std::vector<Item>& items) {
  std::string page = "<html><body><ul id=\"list\">";
  for (const Item& item : items) {
    page += "<li><a href=\"" + item.href + "\">" + item.title + "</a><span>" + item.id + "</span></li> ";
  }
  return page + "</ul></body></html>";
}

// Plan 1 ("演示", look-up mode) reading the list page at `url` as `listPage` writes it.
inline void describeListPlan(Plan& plan, const std::string& url) {
  plan.id = 1;
  plan.name = "演示";
  plan.url = url;
  plan.gbk = true;
  plan.headers = "User-Agent:test";
  plan.rule = "<li><a href=\"(.*?)\">(.*?)</a><span>(\\d*)</span></li>";
  plan.startMarker = "<ul id=\"list\">";
  plan.endMarker = "</ul>";
  plan.urlTemplate = "http://site[1]";
  plan.urlRefs = scanTemplateRefs(plan.urlTemplate);
  plan.infoTemplate = "编号[3]";
  plan.infoRefs = scanTemplateRefs(plan.infoTemplate);
  plan.titleField = 2;
  plan.idField = 3;
  plan.detectMode = 5;
}

class PlanWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    createSqliteFile(dir.file("zorv.db"), shippedSchema() + "INSERT INTO rule (id, name) VALUES (1, 'p');");
    ASSERT_TRUE(db.openStore(dir.file("zorv.db")));
    describeListPlan(*plan, server.url("/list"));
  }

  void servePage(const std::vector<Item>& items) {
    server.serve("/list", listPage(items), "text/html; charset=gbk");
  }
  PlanRun run() { return runPlanWorker(plan, state, view); }
  std::vector<std::vector<std::string>> stored() {
    return db
        .queryTable("select title, url, other, issoucang, addtime, planname, planid from info order by id")
        .rows;
  }
  std::vector<std::string> ruleRow() {
    return db.queryTable("select arttile, arturl, lasttime, lastid from rule where id=1").rows.at(0);
  }
  void storeOld(const std::string& url) {
    ASSERT_TRUE(db.runStatement("insert into info(planname,planid,title,url) values('p',1,'old',?)", {url}));
  }

  FixedClock clock{LocalTime{2020, 5, 3, 9, 7, 5}};
  ScopedClock clockInForce{clock};
  TempDir dir;
  PageServer server;
  ProgramState state;
  Database& db = state.database;
  RecordingView view;
  std::shared_ptr<Plan> plan = std::make_shared<Plan>();
};

}  // namespace zorvqi::testing
