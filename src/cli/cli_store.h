// The store as the headless commands open it: programFile("zorv.db"), never created.
//
// Contract: `openProgramStore` opens the database it is given on the program directory's zorv.db and
// returns true, or prints the desktop program's message for a missing or unopenable database on
// standard error (for a missing one, with where it looked and why there, store/store_location.h) and returns
// false (the command then exits with kExitUsage). An opened store leaves zorv.db and zorvqi.ini their owner's
// alone (base/owner_only.h); when that fails, it says so on standard error and the command goes on.
// `StderrDialogs` prints every message box text on standard error and answers Ok; it
// cancels every input dialog. Thread safety: main thread only.
#pragma once

#include "base/dialogs.h"

namespace zorvqi {
class Database;
}

namespace zorvqi::cli {

bool openProgramStore(Database& database);

class StderrDialogs : public Dialogs {
 public:
  DialogAnswer message(const std::string& text, const std::string& title, DialogIcon icon,
                       DialogButtons buttons) override;
  std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                   const std::string& initial) override;
};

}  // namespace zorvqi::cli
