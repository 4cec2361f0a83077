/*
 * Runs each check as one python3 -c process given the name of a temporary file holding the input
 * bytes, reading its standard output through popen and its exit status through pclose.
 */
#include "support/python_checks.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace zorvqi::testing {
namespace {

// Runs the Python program with the bytes in a file whose name is its argument; its output.
std::string runPython(const std::string& program, const std::string& input, int& exitStatus) {
  char name[] = "/tmp/zorvqi-python-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return {};
  close(fd);
  std::ofstream(name, std::ios::binary) << input;
  // The program sits in single quotes in a shell command, so its own text may hold only double
  // quotes.
  const std::string command = "/usr/bin/python3 -c '" + program + "' " + name;
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    // The wait status is 0 only when Python exited with 0; if popen fails, the caller's -1 stays.
    exitStatus = pclose(pipe);
  }
  std::remove(name);
  return output;
}

}  // namespace

bool pythonReadsJson(const std::string& utf8) {
  int status = -1;
  runPython("import json,sys; json.loads(open(sys.argv[1],\"rb\").read().decode(\"utf-8\"))", utf8, status);
  return status == 0;
}

std::string pythonHmacBase64(const std::string& key, const std::string& message) {
  int status = -1;
  // Length line first, so Python cuts the key by count even when it holds a newline: key "k\n" and
  // message "m" give "2\nk\nm".
  const std::string input = std::to_string(key.size()) + "\n" + key + message;
  std::string out = runPython(
      "import sys,hmac,hashlib,base64; d=open(sys.argv[1],\"rb\").read(); n,r=d.split(b\"\\n\",1); "
      "k=r[:int(n)]; m=r[int(n):]; "
      "print(base64.b64encode(hmac.new(k,m,hashlib.sha256).digest()).decode(),end=\"\")",
      input, status);
  return status == 0 ? out : std::string();
}

}  // namespace zorvqi::testing
