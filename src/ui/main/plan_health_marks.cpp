/*
 * Marks plan nodes of the two-level plan tree as failing or healthy by their icon and tool tip.
 * The bulk pass marks only failures that have already been told.
 */
#include "ui/main/plan_health_marks.h"

#include <QApplication>
#include <QStyle>

#include "store/plan_health_store.h"
#include "ui/main/plan_tree_view.h"
#include "ui/platform/program_icon.h"
#include "ui/qtsupport/qt_text.h"

namespace zorvqi::ui {
namespace {

// Only children of top-level category nodes are searched, and the first node whose planTreeValue
// matches wins.
QTreeWidgetItem* planNode(QTreeWidget& tree, int planId) {
  for (int c = 0; c < tree.topLevelItemCount(); ++c) {
    QTreeWidgetItem* category = tree.topLevelItem(c);
    for (int p = 0; p < category->childCount(); ++p)
      if (planTreeValue(*category->child(p)) == planId) return category->child(p);
  }
  return nullptr;
}

}  // namespace

void markPlanHealth(QTreeWidget& tree, int planId, bool failing, const std::string& cause) {
  QTreeWidgetItem* node = planNode(tree, planId);
  if (!node) return;
  node->setIcon(0,
                failing ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning) : planNodeIcon());
  node->setToolTip(0, failing ? toQString(cause) : QString());
}

// This pass only sets failing marks: rows not yet told are skipped, and no node is reset to
// healthy here.
void markFailingPlans(QTreeWidget& tree, Database& database) {
  for (const PlanHealth& health : readAllPlanHealth(database))
    if (health.told) markPlanHealth(tree, health.planId, true, health.cause);
}

}  // namespace zorvqi::ui
