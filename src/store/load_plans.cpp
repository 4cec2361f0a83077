/*
 * Rebuilds the plan tree, reads table `rule` (widening its older form first), and makes our own
 * tables and indexes when missing. It then turns every rule row into a Plan with its stored
 * options inside a new plan table. Status and table are set only at the end, so an early return
 * leaves NoPlans and a null table.
 */
#include "store/load_plans.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "base/dialogs.h"
#include "base/event_pump.h"
#include "base/gzip_module.h"
#include "store/article_store.h"
#include "store/category_list.h"
#include "store/cookie_jar.h"
#include "store/database.h"
#include "store/page_validators.h"
#include "store/plan_fields.h"
#include "store/plan_health_store.h"
#include "store/plan_options.h"
#include "text/number.h"

namespace zorvqi {

const char* const kNoPlansMessage = "出错！数据库不存在规则！请创建！";

namespace {

constexpr int kOlderRuleColumns = 20;

void letWindowEventsRun() {
  pauseFor(std::chrono::milliseconds(0));
}

TextTable readRulesMigrating(Database& database) {
  TextTable rules = database.queryTable("select * from rule");
  // Only the exact older width is widened; a table of any other column count is returned as read.
  if (rules.columnCount != kOlderRuleColumns) return rules;
  database.runStatement("ALTER TABLE rule ADD postinfo text;");
  letWindowEventsRun();
  database.runStatement("ALTER TABLE rule ADD tcode text;");
  letWindowEventsRun();
  // Read again so the rows carry the two new columns.
  return database.queryTable("select * from rule");
}

// Look-up mode queries `info` by address and by plan; databases made before the indexes
// existed get them here, and so do the tables of our own: the ids cut runs stored
// (store/article_store.h), plan health, plan options, page validators and the cookie jar.
void ensureOwnAdditions(Database& database) {
  database.runStatement("CREATE INDEX IF NOT EXISTS info_url ON info(url)");
  ensurePlanArticlesIndex(database);
  database.runStatement("CREATE TABLE IF NOT EXISTS storedabove (planid INTEGER, articleid INTEGER)");
  ensurePlanHealthTable(database);
  ensurePlanOptionsTable(database);
  ensurePageValidatorsTable(database);
  ensureCookieJarTable(database);
}

int largestId(const TextTable& rules) {
  int largest = 0;
  // Starts at 0, so ids 3, 7 and 5 give 7, which becomes the table's size.
  for (const auto& row : rules.rows) largest = std::max(largest, textToInt32(row[kRuleId]));
  return largest;
}

}  // namespace

PlanLoad loadPlans(Database& database, const SettingsFile& settings, Dialogs& dialogs) {
  PlanLoad load;
  load.tree = buildPlanTree(database, categoryList(settings));
  const TextTable rules = readRulesMigrating(database);
  // Runs before the empty check, so even a database with no rules gets the tables.
  ensureOwnAdditions(database);
  if (rules.rows.empty()) {
    dialogs.inform(kNoPlansMessage);
    return load;
  }
  auto table = std::make_shared<PlanTable>(largestId(rules));
  const bool gzipAvailable = gzipModulePresent();
  const std::map<int, PlanOptions> options = readAllPlanOptions(database);
  for (const auto& row : rules.rows) {
    std::shared_ptr<Plan> plan = planFromRow(row, gzipAvailable);
    // A plan without an options row keeps default PlanOptions.
    if (const auto found = options.find(plan->id); found != options.end()) plan->options = found->second;
    table->put(std::move(plan));
  }
  load.status = PlanLoadStatus::Loaded;
  load.table = std::move(table);
  return load;
}

}  // namespace zorvqi
