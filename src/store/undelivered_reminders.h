// What the push channels could not deliver, kept in our own tables of zorv.db so a restart
// loses nothing: `undelivered` (one row per carried article of a channel, oldest first) and
// `reminderchannels` (per channel: whether it is failing, and how many carried articles were
// dropped past the carry's limits since its last delivery).
//
// Contract: `ensureUndeliveredTables` creates both tables when missing; no table or column of
// the program's own changes. `readCarry` gives a channel's rows in the order written and its
// state (none: an empty carry, not failing). `writeCarry` replaces the channel's rows and state
// in one transaction, so a reader sees the old carry or the new one whole. Texts are GBK.
// A failed statement reads as an empty carry and is returned by the write.
// Thread safety: as Database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"

namespace zorvqi {

class Database;

struct CarriedArticle {
  std::int64_t failedAt = 0;  // clock seconds (base/clock_seconds.h) of its first failed delivery
  int planId = 0;
  std::string planName;
  std::string title;
  std::string url;
  std::string other;
  std::string addTime;
  bool key = false;
  bool operator==(const CarriedArticle&) const = default;
};

struct ChannelCarry {
  std::vector<CarriedArticle> articles;
  bool failing = false;
  int dropped = 0;
  bool operator==(const ChannelCarry&) const = default;
};

Status ensureUndeliveredTables(Database& database);
ChannelCarry readCarry(Database& database, const std::string& channel);
Status writeCarry(Database& database, const std::string& channel, const ChannelCarry& carry);

}  // namespace zorvqi
