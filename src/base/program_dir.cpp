/*
 * Holds the process's data and module directories in one function-local static, both by default
 * the executable's directory read through /proc/self/exe. setProgramDir and setProgramDirs replace
 * them when a directory is given. useInstalledDirsWhereNeeded checks whether the executable's
 * directory can serve as the data directory. When it cannot, that function switches to the user
 * and install-prefix directories, records why, and creates and fills the data directory. The
 * filesystem calls take an error_code, so failures come back as text.
 */
#include "base/program_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "base/owner_only.h"

namespace zorvqi {
namespace {

namespace fs = std::filesystem;

// Files of the data directory that an installed program ships.
constexpr const char* kShippedFiles[] = {"zorv.db", "zorvqi.ini"};

// A lone "/" is kept as the root; "/a//" becomes "/a".
std::string withoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// Members are initialised in order, so modules and choice copy data after data has been set from
// the executable's directory.
struct Dirs {
  std::string data = executableDir();
  std::string modules = data;
  DataDirChoice choice{DataDirReason::ExecutableDir, data};
};

// Built on first use, so executableDir runs at the first call, not during static initialisation.
Dirs& storedDirs() {
  static Dirs dirs;
  return dirs;
}

// An empty HOME counts as unset; then the password entry's home is used, and "/" when there is
// none.
std::string homeDir(const char* home) {
  if (home && *home) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "/";
}

std::string causeOf(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

// Copies `from` to `to` unless `to` exists, for its owner alone. The copy is made under a
// name of its own and linked into place, so a reader never sees half a file and a file
// another program put there first stays as it is.
std::string copyIfMissing(const fs::path& from, const fs::path& to) {
  std::error_code error;
  if (fs::exists(to, error) || !fs::exists(from, error)) return {};
  // The pid suffix keeps two programs that start at once from writing the same partial file.
  const fs::path partial = to.string() + ".part-" + std::to_string(::getpid());
  if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) {
    return causeOf("cannot copy to", partial.string(), error.value());
  }
  if (std::string failure = keepToOwner(partial.string()); !failure.empty()) {
    fs::remove(partial, error);
    return failure;
  }
  // link never replaces an existing name, so EEXIST means another copy got there first and is
  // treated as success.
  const int linked = ::link(partial.c_str(), to.c_str());
  const int linkError = errno;
  fs::remove(partial, error);
  if (linked != 0 && linkError != EEXIST) return causeOf("cannot create", to.string(), linkError);
  return {};
}

// The data directory, for its owner alone; its parents as the user's umask makes them.
std::string makeDataDir(const std::string& dir) {
  std::error_code error;
  // The parents get the umask's mode; only the last level is made with 0700, and keepToOwner also
  // narrows one that already existed.
  fs::create_directories(fs::path(dir).parent_path(), error);
  if (error) return causeOf("cannot create", dir, error.value());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return causeOf("cannot create", dir, errno);
  // EEXIST from mkdir is also what a plain file of that name gives, hence the directory check.
  if (!fs::is_directory(dir, error)) return causeOf("cannot create", dir, ENOTDIR);
  return keepToOwner(dir);
}

}  // namespace

const std::string& programDir() {
  return storedDirs().data;
}

const std::string& moduleDir() {
  return storedDirs().modules;
}

void setProgramDir(std::string dir) {
  dir = withoutTrailingSlash(std::move(dir));
  setProgramDirs(dir, dir);
}

void setProgramDirs(std::string dataDir, std::string moduleDir) {
  // Directories set here always mark the choice Given, keeping the executable's directory for
  // messages.
  storedDirs() = {withoutTrailingSlash(std::move(dataDir)),
                  withoutTrailingSlash(std::move(moduleDir)),
                  {DataDirReason::Given, executableDir()}};
}

const DataDirChoice& dataDirChoice() {
  return storedDirs().choice;
}

std::string programFile(const std::string& name) {
  return programDir() + "/" + name;
}

std::string moduleFile(const std::string& name) {
  return moduleDir() + "/" + name;
}

std::string executableDir() {
  std::error_code error;
  const auto exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : withoutTrailingSlash(exe.parent_path().string());
}

bool runsFromOwnDir(const std::string& exeDir) {
  return ownDirVerdict(exeDir) == DataDirReason::ExecutableDir;
}

DataDirReason ownDirVerdict(const std::string& exeDir) {
  std::error_code error;
  // zorv.db is checked first, so a directory that lacks it reports that even when it is also
  // read-only.
  if (!fs::exists(exeDir + "/zorv.db", error)) return DataDirReason::NoDatabaseBesideExecutable;
  if (::access(exeDir.c_str(), W_OK) != 0) return DataDirReason::ExecutableDirNotWritable;
  return DataDirReason::ExecutableDir;
}

InstalledDirs installedDirsFor(const std::string& exeDir, const char* xdgDataHome, const char* home) {
  // With exeDir "/usr/bin" the prefix is "/usr", giving modules "/usr/lib/zorvqi" and shipped
  // files "/usr/share/zorvqi".
  const fs::path prefix = fs::path(exeDir).parent_path();
  // A relative XDG_DATA_HOME is invalid and ignored.
  const std::string dataHome = xdgDataHome && xdgDataHome[0] == '/'
                                   ? withoutTrailingSlash(xdgDataHome)
                                   : withoutTrailingSlash(homeDir(home)) + "/.local/share";
  return {dataHome + "/zorvqi", (prefix / "lib/zorvqi").string(), (prefix / "share/zorvqi").string()};
}

std::string fillDataDir(const InstalledDirs& dirs) {
  if (std::string failure = makeDataDir(dirs.data); !failure.empty()) return failure;
  for (const char* name : kShippedFiles) {
    std::string failure = copyIfMissing(fs::path(dirs.shipped) / name, fs::path(dirs.data) / name);
    if (!failure.empty()) return failure;
  }
  return {};
}

std::string useInstalledDirsWhereNeeded() {
  const std::string exeDir = executableDir();
  const DataDirReason verdict = ownDirVerdict(exeDir);
  if (verdict == DataDirReason::ExecutableDir) return {};
  const InstalledDirs dirs = installedDirsFor(exeDir, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  setProgramDirs(dirs.data, dirs.modules);
  // Set after setProgramDirs, which would otherwise leave the choice as Given.
  storedDirs().choice = {verdict, exeDir};
  // The directories are switched before filling, so they stay switched when filling fails.
  return fillDataDir(dirs);
}

}  // namespace zorvqi
