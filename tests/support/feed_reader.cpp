/*
 * Runs tests/support/feed_reader.py under /usr/bin/python3 through popen, with each argument
 * shell-quoted, and collects its whole standard output. That output is parsed as lines of
 * tab-separated cells whose first cell names the record kind. feedOfLines folds these records into
 * a ReadFeed, attaching each tag line to the entry before it. readOpml collects bozo and outline
 * records the same way. ran turns true on the first line, so empty output leaves every field at
 * its default.
 */
#include "support/feed_reader.h"

#include <cstdio>
#include <sstream>

namespace zorvqi::testing {
namespace {

// Wraps the word in single quotes and turns each ' into '\'' (close, escaped quote, reopen), so
// it's becomes 'it'\''s' and the shell passes it as one argument.
std::string quoted(const std::string& word) {
  std::string shell = "'";
  for (const char c : word) shell += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return shell + "'";
}

std::string runReader(const std::vector<std::string>& args) {
  std::string command =
      "/usr/bin/python3 " + quoted(std::string(ZORVQI_SOURCE_DIR) + "/tests/support/feed_reader.py");
  for (const std::string& arg : args) command += " " + quoted(arg);
  std::string output;
  // If popen fails the output stays empty; pclose's exit status is not looked at, so only the
  // printed text counts.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

std::string unescaped(const std::string& cell) {
  std::string text;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    // A backslash that is the last character stays as it is; otherwise it and the next character
    // become one: \t, \n and \r give tab, newline and carriage return, and any other, such as \\,
    // gives that character.
    if (cell[i] != '\\' || i + 1 == cell.size()) {
      text += cell[i];
      continue;
    }
    const char next = cell[++i];
    text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return text;
}

// Each printed line as its unescaped cells.
std::vector<std::vector<std::string>> linesOf(const std::string& output) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Splits on every raw tab, so "a<TAB>b<TAB>" gives three cells, the last one empty; tabs
    // written as \t inside a cell are unescaped only after the split.
    for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
      cells.push_back(unescaped(line.substr(start, tab - start)));
      start = tab + 1;
    }
    cells.push_back(unescaped(line.substr(start)));
    lines.push_back(std::move(cells));
  }
  return lines;
}

std::string cellAt(const std::vector<std::string>& cells, std::size_t index) {
  // A missing cell reads as empty, so a short line leaves the later fields empty.
  return index < cells.size() ? cells[index] : std::string();
}

ReadFeed feedOfLines(const std::string& output) {
  ReadFeed feed;
  for (const auto& cells : linesOf(output)) {
    feed.ran = true;
    // linesOf gives at least one cell for every line, even an empty one, so cells[0] always
    // exists.
    const std::string& kind = cells[0];
    if (kind == "status") feed.status = cellAt(cells, 1);
    if (kind == "etag") feed.etag = cellAt(cells, 1);
    if (kind == "bozo") {
      feed.bozo = cellAt(cells, 1) == "1";
      feed.bozoWords = cellAt(cells, 2);
    }
    if (kind == "version") feed.version = cellAt(cells, 1);
    if (kind == "title") feed.title = cellAt(cells, 1);
    if (kind == "link") feed.link = cellAt(cells, 1);
    if (kind == "entry")
      feed.entries.push_back(ReadEntry{cellAt(cells, 1),
                                       cellAt(cells, 2),
                                       cellAt(cells, 3),
                                       cellAt(cells, 4),
                                       cellAt(cells, 5),
                                       cellAt(cells, 6),
                                       cellAt(cells, 7),
                                       {}});
    // A tag line that comes before any entry is dropped.
    if (kind == "tag" && !feed.entries.empty()) feed.entries.back().tags.push_back(cellAt(cells, 1));
  }
  return feed;
}

}  // namespace

ReadFeed readFeed(const std::string& source, const std::string& etag) {
  return feedOfLines(runReader({"feed", source, etag}));
}

ReadFeed readJsonFeed(const std::string& source) {
  return feedOfLines(runReader({"json", source}));
}

ReadOpml readOpml(const std::string& file) {
  ReadOpml opml;
  for (const auto& cells : linesOf(runReader({"opml", file}))) {
    opml.ran = true;
    if (cells[0] == "bozo") {
      opml.bozo = cellAt(cells, 1) == "1";
      opml.bozoWords = cellAt(cells, 2);
    }
    if (cells[0] == "outline")
      opml.outlines.push_back(
          ReadOutline{cellAt(cells, 1), cellAt(cells, 2), cellAt(cells, 3), cellAt(cells, 4)});
  }
  return opml;
}

}  // namespace zorvqi::testing
