// The plan tree's marks of failing plans: a warning image and the cause as tool tip.
//
// Contract: `markPlanHealth` puts the warning image and the cause (GBK) on the node of that
// plan id when `failing`, and gives a recovered plan its page image back without a tip; a
// plan not in the tree is left alone. `markFailingPlans` applies the health table to a
// freshly shown tree: a plan counts as failing once its failure has been told (the row's
// `told`). Thread safety: UI thread only.
#pragma once

#include <QTreeWidget>
#include <string>

namespace zorvqi {
class Database;
}

namespace zorvqi::ui {

void markPlanHealth(QTreeWidget& tree, int planId, bool failing, const std::string& cause);
void markFailingPlans(QTreeWidget& tree, Database& database);

}  // namespace zorvqi::ui
