// What a plan's page answered last time it was read whole: its ETag and Last-Modified, sent
// back as If-None-Match / If-Modified-Since so an unchanged page answers 304 and is skipped.
//
// Contract: kept in our own table `pagevalidators(planid, etag, lastmodified, planform)`,
// created when missing (`ensurePageValidatorsTable`, run by loadPlans and by every write).
// Validators belong to the plan as it was when they were written: `planform` is a digest of
// every stored field that decides what a run reads from the page (address, request, markers,
// rule, templates, fields, modes, options). `readPageValidators` gives them only while the
// plan is still that form, so a plan edited since (a new rule on an unchanged page) is read
// whole once; otherwise, and for a plan without a row, it gives empty validators. Writing
// empty validators removes the plan's row; deletePlan (plan_rows.h) removes it too. A failed
// read gives empty validators (a full fetch), and says why through `status`. Texts are what
// the server sent (ASCII). Thread safety: as Database.
#pragma once

#include <string>

#include "base/status.h"

namespace zorvqi {

class Database;
struct Plan;

struct PageValidators {
  std::string etag;          // empty: none
  std::string lastModified;  // empty: none
  bool empty() const { return etag.empty() && lastModified.empty(); }
  bool operator==(const PageValidators&) const = default;
};

// The digest of the fields that decide what a run reads from the plan's page.
std::string planForm(const Plan& plan);

Status ensurePageValidatorsTable(Database& database);
PageValidators readPageValidators(Database& database, const Plan& plan, Status* status = nullptr);
Status writePageValidators(Database& database, const Plan& plan, const PageValidators& validators);

}  // namespace zorvqi
