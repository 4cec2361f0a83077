/*
 * Builds every channel on the one settings slot; the mail channel also takes the clock, and each
 * push service is wrapped in a carry given the database and clock.
 */
#include "notify/reminder_channels.h"

namespace zorvqi {

// Members initialize in declaration order and carried_ comes last, so each carry refers to a
// channel already built.
ReminderChannels::ReminderChannels(const ReminderSettingsSlot& settings, const Clock& clock,
                                   Database& database)
    : mail_(settings, clock),
      post_(settings),
      wechat_(settings),
      serverchan_(settings),
      pushplus_(settings),
      wecom_(settings),
      dingtalk_(settings),
      feishu_(settings),
      bark_(settings),
      ntfy_(settings),
      gotify_(settings),
      telegram_(settings),
      carried_{{{serverchan_, database, clock},
                {pushplus_, database, clock},
                {wecom_, database, clock},
                {dingtalk_, database, clock},
                {feishu_, database, clock},
                {bark_, database, clock},
                {ntfy_, database, clock},
                {gotify_, database, clock},
                {telegram_, database, clock}}} {}

}  // namespace zorvqi
