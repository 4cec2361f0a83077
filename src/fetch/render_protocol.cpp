/*
 * Writes and reads the renderer's "KEY VALUE" lines: protocolLine joins the key, one space and the
 * escaped value and ends with LF, and protocolLines splits text at LF, drops one trailing CR,
 * skips empty lines and lines opening with a space, and unescapes what follows the first space.
 */
#include "fetch/render_protocol.h"

namespace zorvqi {
namespace {

std::string escaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string unescaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A lone backslash at the end is kept as it is; after a backslash, n and r give LF and CR and
    // any other byte stands for itself, so a doubled backslash gives one.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    const char next = value[++i];
    out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next);
  }
  return out;
}

}  // namespace

std::string protocolLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line += ' ';
  line += escaped(value);
  line += '\n';
  return line;
}

std::vector<ProtocolLine> protocolLines(std::string_view text) {
  std::vector<ProtocolLine> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    // A line with no space becomes a key with an empty value.
    if (line.empty() || space == 0) continue;
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    lines.push_back({std::string(line.substr(0, space)), unescaped(value)});
  }
  return lines;
}

}  // namespace zorvqi
