// What one running program holds: its store, its plan table with the plans' run locks, the
// keeper of the plans' health, the reminder settings in force, the round accumulators, the
// pending reminder and the held sound.
//
// Contract: each program (the desktop program, the headless program) creates one at start
// and passes it, or the parts a class needs, to what it creates; nothing in the core reaches
// another instance. Tests build their own, so no test sees another test's leftovers. The
// clock, the program directory, the thread's event pump and the program stop are process
// settings (base/) and are not held here.
// Thread safety: each member is safe to use from any thread on its own terms (see its
// header); the object itself must outlive every round, worker and window that uses it.
#pragma once

#include "monitor/plan_health.h"
#include "monitor/reminder_pending.h"
#include "monitor/reminder_sound.h"
#include "notify/reminder_settings.h"
#include "notify/round_accumulators.h"
#include "store/database.h"
#include "store/plan_table.h"

namespace zorvqi {

struct ProgramState {
  Database database;
  PlanTableSlot plans;
  PlanHealthKeeper planHealth{database};
  ReminderSettingsSlot reminderSettings;
  RoundAccumulators accumulators;
  ReminderPending reminderPending;
  ReminderSound sound;
};

}  // namespace zorvqi
