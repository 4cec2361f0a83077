// The options of our own that a plan may carry beside its row of `rule`.
//
// Contract: a plain value; every option is off unless its stored value is "1". Stored in the
// table `planoptions(planid, name, value)` under the names "cookiejar" and "render".
// Thread safety: a plain value.
#pragma once

namespace zorvqi {

struct PlanOptions {
  bool cookieJar = false;  // the plan's fetches send and keep the cookie jar's cookies
  bool render = false;     // the page is read by rendering it with its scripts run
};

}  // namespace zorvqi
