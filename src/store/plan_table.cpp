/*
 * Plan records live in a sparse map, and PlanTableSlot swaps whole tables under a mutex.
 */
#include "store/plan_table.h"

#include <mutex>

namespace zorvqi {

std::shared_ptr<Plan> PlanTable::record(int id) const {
  auto found = records_.find(id);
  return found != records_.end() ? found->second : std::make_shared<Plan>();
}

std::vector<int> PlanTable::ids() const {
  std::vector<int> out;
  out.reserve(records_.size());
  for (const auto& [id, plan] : records_) out.push_back(id);
  return out;
}

void PlanTable::put(std::shared_ptr<Plan> plan) {
  if (plan && plan->id >= 1 && plan->id <= size_) records_[plan->id] = std::move(plan);
}

PlanTablePtr PlanTableSlot::current() const {
  std::lock_guard lock(mutex_);
  return table_;
}

void PlanTableSlot::replace(PlanTablePtr table) {
  if (!table) table = std::make_shared<const PlanTable>();
  std::lock_guard lock(mutex_);
  // After the swap, the old table sits in the parameter, so its last reference drops once the lock
  // is released.
  table_.swap(table);
}

std::mutex& PlanRunLocks::lockFor(int planId) {
  std::lock_guard lock(mutex_);
  // std::map keeps element addresses across inserts, so the returned mutex stays valid.
  return locks_[planId];
}

}  // namespace zorvqi
