/*
 * Persists each push channel's carry: its pending articles go in undelivered, and its failing flag
 * and dropped count go in reminderchannels. writeCarry replaces both in one transaction. readCarry
 * rebuilds the ChannelCarry, reading articles in rowid order, which is the order writeCarry
 * inserted them.
 */
#include "store/undelivered_reminders.h"

#include "store/database.h"
#include "text/number.h"

namespace zorvqi {
namespace {

constexpr const char* kInsertArticle =
    "INSERT INTO undelivered (channel, failedat, planid, planname, title, url, other, addtime, iskey) "
    "VALUES (?,?,?,?,?,?,?,?,?)";
constexpr const char* kDeleteArticles = "DELETE FROM undelivered WHERE channel=?";
constexpr const char* kWriteState =
    "INSERT OR REPLACE INTO reminderchannels (channel, failing, dropped) VALUES (?,?,?)";

CarriedArticle articleFromRow(const std::vector<std::string>& row) {
  // The fields follow readCarry's SELECT column order; iskey is on only for the text "1".
  return CarriedArticle{
      textToInt64(row.at(0)), textToInt32(row.at(1)), row.at(2), row.at(3), row.at(4), row.at(5), row.at(6),
      row.at(7) == "1"};
}

}  // namespace

Status ensureUndeliveredTables(Database& database) {
  if (Status made = database.runStatement(
          "CREATE TABLE IF NOT EXISTS undelivered (channel TEXT, failedat INTEGER, planid INTEGER, "
          "planname TEXT, title TEXT, url TEXT, other TEXT, addtime TEXT, iskey INTEGER)");
      !made)
    return made;
  return database.runStatement(
      "CREATE TABLE IF NOT EXISTS reminderchannels (channel TEXT PRIMARY KEY, failing INTEGER, dropped "
      "INTEGER)");
}

ChannelCarry readCarry(Database& database, const std::string& channel) {
  ChannelCarry carry;
  const TextTable rows = database.queryTable(
      "SELECT failedat, planid, planname, title, url, other, addtime, iskey FROM undelivered WHERE channel=? "
      "ORDER BY rowid",
      {channel});
  // A failed article query leaves the list empty, but the state is still read. Short rows are
  // skipped, so at() never throws.
  if (rows.ok)
    for (const auto& row : rows.rows)
      if (row.size() >= 8) carry.articles.push_back(articleFromRow(row));
  const TextTable state =
      database.queryTable("SELECT failing, dropped FROM reminderchannels WHERE channel=?", {channel});
  if (state.ok && !state.rows.empty() && state.rows[0].size() >= 2) {
    // With no state row, failing stays false and dropped stays 0.
    carry.failing = state.rows[0][0] == "1";
    carry.dropped = textToInt32(state.rows[0][1]);
  }
  return carry;
}

Status writeCarry(Database& database, const std::string& channel, const ChannelCarry& carry) {
  std::vector<BoundStatement> statements;
  // Deleting first and then inserting the whole list makes the write a full replacement. An empty
  // list leaves the channel with no rows but still writes its state.
  statements.push_back({kDeleteArticles, {channel}});
  for (const CarriedArticle& a : carry.articles)
    statements.push_back({kInsertArticle,
                          {channel, a.failedAt, std::int64_t{a.planId}, a.planName, a.title, a.url, a.other,
                           a.addTime, std::int64_t{a.key ? 1 : 0}}});
  statements.push_back(
      {kWriteState, {channel, std::int64_t{carry.failing ? 1 : 0}, std::int64_t{carry.dropped}}});
  return database.runTogether(statements);
}

}  // namespace zorvqi
