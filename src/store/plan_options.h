// The options of our own that a plan may carry beside its row of `rule`.
//
// Contract: `PlanOptions` is a plain value; every option is off unless its stored value is
// "1". Options live in the table `planoptions(planid, name, value)`, one row per plan and
// name, under the names "cookiejar" and "render"; the table is created when missing
// (`ensurePlanOptionsTable`, run by loadPlans and by every write). `readAllPlanOptions` gives
// the options of every plan that has a row (a failed read gives none and says why through
// `status`); names it does not know are kept in the table and ignored. `writePlanOption`
// sets one option of one plan, replacing its earlier value; deletePlan (plan_rows.h) removes
// a plan's rows. No column of `rule` changes, so an export of a plan never carries them.
// Texts are GBK. Thread safety: as Database.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "base/status.h"

namespace zorvqi {

class Database;

inline constexpr std::string_view kCookieJarOption = "cookiejar";
inline constexpr std::string_view kRenderOption = "render";

struct PlanOptions {
  bool cookieJar = false;  // the plan's fetches send and keep the cookie jar's cookies
  bool render = false;     // the page is read by rendering it with its scripts run
  bool operator==(const PlanOptions&) const = default;
};

Status ensurePlanOptionsTable(Database& database);
std::map<int, PlanOptions> readAllPlanOptions(Database& database, Status* status = nullptr);
Status writePlanOption(Database& database, std::int64_t planId, std::string_view name,
                       std::string_view value);

}  // namespace zorvqi
