// One monitor per database: an advisory lock (flock) on the file zorvqi.lock beside the real
// zorv.db (symbolic links resolved), so two program directories that share one database file
// through a link still exclude each other. The desktop program holds it while it runs, `round`
// and `watch` for their run; the commands that only read the store never take it.
//
// Contract: `take` opens the lock file (creating it when missing) with O_CLOEXEC, so no child
// process (the browser, a player) inherits it and keeps it past its holder, and with
// O_NOFOLLOW: a symbolic link or anything but a regular file in the lock file's place is a
// failure, and the file it points to is neither opened nor changed. The lock is tried without
// waiting. Once taken, the holder writes its kind and process id into the file, so a refused
// program can say who holds the database (`holder`, which follows no link either). The kernel
// drops the lock when the holding process ends in any way, so a crash leaves nothing stale;
// `release` and the destructor give it up. The file itself stays. A failure carries its cause:
// the operating system's words (strerror), or what stands in the lock file's place.
// Thread safety: one object is used by one thread at a time; two objects exclude each other
// even within one process.
#pragma once

#include <string>

namespace zorvqi {

enum class MonitorKind { Desktop, Round, Watch, Unknown };

struct MonitorHolder {
  MonitorKind kind = MonitorKind::Unknown;
  long pid = 0;  // 0 when unknown
};

enum class MonitorLockStatus { Taken, HeldElsewhere, Failed };

class MonitorLock {
 public:
  explicit MonitorLock(std::string path) : path_(std::move(path)) {}
  ~MonitorLock();
  MonitorLock(const MonitorLock&) = delete;
  MonitorLock& operator=(const MonitorLock&) = delete;

  // Taking a lock this object already holds succeeds at once.
  MonitorLockStatus take(MonitorKind kind);
  bool held() const { return fd_ >= 0; }
  void release();

  const std::string& path() const { return path_; }
  // Who holds the database, read after a HeldElsewhere (Unknown when it has not said).
  MonitorHolder holder() const;
  // The cause of the last Failed.
  const std::string& failure() const { return failure_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::string failure_;
};

// The lock file of the program's database: monitorLockPathFor(programFile("zorv.db")).
std::string monitorLockPath();
// zorvqi.lock in the directory of the file `databaseFile` names once every symbolic link is
// resolved; beside `databaseFile` itself when it does not resolve (missing, a dangling link).
// A hard link is a name of its own: hard-linked databases do not share a lock.
std::string monitorLockPathFor(const std::string& databaseFile);

// The holder as the refusals name it (GBK): "桌面程序（进程 12）", "zorvqi-cli watch（进程 12）",
// or "桌面程序或 zorvqi-cli round/watch" when it is not known.
std::string holderWords(const MonitorHolder& holder);

}  // namespace zorvqi
