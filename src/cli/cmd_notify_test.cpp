// notify-test [CHANNEL]: sends the test message "zorvqi 测试消息" through every reminder channel
// the settings switch on, or through the one named (whether on or not), all at once, and prints
// one row per channel: its name, "ok" or "failed", and the service's answer or the cause. It
// fails (status 1) when a channel failed or none is switched on; an unknown name is a usage error.
#include "base/clock.h"
#include "cli/cli_io.h"
#include "cli/commands.h"
#include "monitor/program_state.h"
#include "notify/reminder_channels.h"
#include "store/settings_file.h"

namespace zorvqi::cli {
namespace {

ChannelList chosenChannels(const ChannelList& all, const ReminderSettings& settings,
                           const std::string& name) {
  ChannelList chosen;
  for (const ReminderChannel* channel : all)
    if (name.empty() ? channel->switchedOn(settings) : channel->name() == name) chosen.push_back(channel);
  return chosen;
}

}  // namespace

int runNotifyTestCommand(ProgramState& state, const Args& args) {
  const Command& command = commandNamed("notify-test");
  if (wantsHelp(args) || args.size() > 1) return printUsage(command, wantsHelp(args));
  loadReminderSettings(programSettings(), state.reminderSettings);
  const ReminderChannels channels(state.reminderSettings, currentClock(), state.database);
  const std::string name = args.empty() ? std::string() : args[0];
  const ChannelList chosen = chosenChannels(channels.list(), *state.reminderSettings.current(), name);
  if (chosen.empty() && !name.empty()) {
    printError("没有这个提醒渠道：" + argToGbk(name));
    return printUsage(command, false);
  }
  if (chosen.empty()) {
    printError("没有开启的提醒渠道");
    return kExitFailed;
  }
  const std::vector<Delivery> deliveries = deliverAtOnce(chosen, testDigest());
  bool allDelivered = true;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const Delivery& delivery = deliveries[i];
    allDelivered = allDelivered && delivery.outcome.ok();
    printRow({chosen[i]->name(), delivery.outcome ? "ok" : "failed",
              delivery.outcome ? delivery.answer : delivery.outcome.cause()});
  }
  return allDelivered ? kExitDone : kExitFailed;
}

}  // namespace zorvqi::cli
