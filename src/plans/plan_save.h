// Saving a plan from the editor: a new row of table `rule`, or the row of an existing plan.
//
// Contract: `PlanValues` holds the editor's values as the columns store them (GBK texts;
// `rule` in placeholder form). `savePlan` converts the rule with toExpression and runs one
// statement with every value bound as a parameter, so a value holding a single quote (HTML
// such as class='list') is stored exactly as typed: with `planId` 0 an insert of
// (isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,oindex,ua,class,url,name,
// type,postinfo,tcode) with isdo "0", else an update of the same columns (isdo left alone) of
// the row with that id. `category` is bound as a number, every other value as text (SQLite's
// INTEGER affinity turns the digits of tindex and uindex into numbers). The outcome says
// whether the statement ran and, for the failure box, `statementText`: the statement with its
// values written in, quotes doubled, as the user can read and run it.
// An update of an id whose row is gone (deleted since it was loaded) runs nothing and says so
// (`planGone`), so the editor does not report a save that stored nothing.
// Thread safety: as Database (store/database.h).
#pragma once

#include <cstdint>
#include <string>

namespace zorvqi {

class Database;

extern const char* const kSaveFailedTitle;
extern const char* const kSaveFailedText;
extern const char* const kPlanGoneText;

struct PlanValues {
  std::string code;  // "1": the page is GBK
  std::string url;
  std::string before;
  std::string after;
  std::string rule;  // a RulePattern
  std::string buquan;
  std::string cookie;
  std::string tindex;
  std::string uindex;
  std::string oindex;
  std::string ua;
  std::int64_t category = 1;
  std::string name;
  std::string type;
  std::string postinfo;
  std::string tcode;
};

struct PlanSaveOutcome {
  bool saved = false;
  std::string statementText;
  bool planGone = false;
  std::string cause;  // SQLite's words when the statement failed
};

PlanSaveOutcome savePlan(Database& database, const PlanValues& values, std::int64_t planId);

// A value as a quoted SQL literal: every single quote doubled.
std::string quotedSqlText(std::string_view value);

}  // namespace zorvqi
