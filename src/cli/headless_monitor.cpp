/*
 * Readies the monitor for a headless command. prepare opens the store, takes the directory lock,
 * and loads reminder settings and plans. It then builds the selection, runner, reminder channels
 * and finally the monitor in that order, since each later piece is built from earlier ones.
 * takeDirectory turns the lock's outcome into a message on standard error.
 */
#include "cli/headless_monitor.h"

#include "base/clock.h"
#include "base/gzip_module.h"
#include "cli/cli_io.h"
#include "notify/reminder_settings.h"
#include "store/load_plans.h"
#include "store/settings_file.h"
#include "text/charset.h"

namespace zorvqi::cli {

bool HeadlessMonitor::takeDirectory() {
  // Only Taken lets prepare go on. The other two outcomes print why, with the lock file's path
  // converted from UTF-8 to GBK for output.
  switch (lock_.take(kind_)) {
    case MonitorLockStatus::Taken:
      return true;
    case MonitorLockStatus::HeldElsewhere:
      printError("另一个监控正在使用这个目录：" + holderWords(lock_.holder()) + "，本次不运行。 " +
                 utf8ToGbk(lock_.path()));
      return false;
    case MonitorLockStatus::Failed:
      printError("无法锁定这个目录，本次不运行：" + lock_.failure() + " " + utf8ToGbk(lock_.path()));
      return false;
  }
  // Reached only when take returns a value outside the three cases, and it refuses the run.
  return false;
}

int HeadlessMonitor::prepare() {
  if (!openProgramStore(state_.database)) return kExitUsage;
  if (!takeDirectory()) return kExitFailed;
  const SettingsFile settings = programSettings();
  loadReminderSettings(settings, state_.reminderSettings);
  PlanLoad load = loadPlans(state_.database, settings, dialogs_);
  // Any outcome other than Loaded ends the command with status 1, before any part of the monitor
  // is built.
  if (load.status != PlanLoadStatus::Loaded) return kExitFailed;
  state_.plans.replace(load.table);
  selection_ = std::make_unique<TreePlanSelection>(std::move(load.tree));
  runner_ = std::make_unique<StorePlanRunner>(state_, view_, kNoPacing);
  channels_ = std::make_unique<ReminderChannels>(state_.reminderSettings, currentClock(), state_.database);
  // The monitor is built from the selection, runner and dialogs. Because monitor_ is declared
  // last, it is destroyed before them.
  monitor_ = std::make_unique<Monitor>(state_, view_, *selection_, dialogs_, *runner_,
                                       RoundEndSenders(channels_->list()));
  // An unloadable gzip module is only reported in the status box; the monitor still counts as
  // ready.
  if (gzipModuleState() == GzipModuleState::Unloadable) view_.appendStatus(kGzipModuleUnloadableMessage);
  return kExitDone;
}

}  // namespace zorvqi::cli
