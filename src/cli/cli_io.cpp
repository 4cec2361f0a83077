/*
 * Prints the core's GBK texts as UTF-8 and shows control bytes as escapes on the way out. Each
 * printer converts GBK to UTF-8 first and then escapes according to the kind of output. Table
 * cells go through tsvCell. Documents, status lines and errors go through shownUtf8Line, each with
 * its own set of controls that stay raw.
 */
#include "cli/cli_io.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "text/charset.h"

namespace zorvqi::cli {
namespace {

// The controls each kind of output leaves raw: documents keep a CR, while error messages keep one
// only before an LF.
constexpr std::string_view kDocumentKeeps = "\t\r\n";
constexpr std::string_view kMessageKeeps = "\t\n";

bool isControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Appends `c`, or "\xHH" for a control byte that `kept` does not hold.
void appendShown(std::string& out, char c, std::string_view kept) {
  if (!isControl(c) || kept.find(c) != std::string_view::npos) {
    out.push_back(c);
    return;
  }
  constexpr std::string_view kHex = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  // Byte 0x1B, for example, becomes the four characters \x1B: the high nibble, then the low one.
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 0x0F]);
}

// The UTF-8 text with its control bytes shown, those in `kept` left alone (and, with
// `keepCrLf`, a CR before an LF); then LF.
std::string shownUtf8Line(std::string_view utf8, std::string_view kept, bool keepCrLf = false) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // For a CR followed by LF the kept set becomes "\r", so the CR passes; a lone CR is checked
    // against kept and escaped when kept lacks it.
    const bool lineBreak = keepCrLf && utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n';
    appendShown(out, utf8[i], lineBreak ? "\r" : kept);
  }
  out.push_back('\n');
  return out;
}

// The GBK text as UTF-8, shown the same way.
std::string shownLine(std::string_view gbk, std::string_view kept, bool keepCrLf = false) {
  return shownUtf8Line(gbkToUtf8(gbk), kept, keepCrLf);
}

}  // namespace

std::string argToGbk(std::string_view utf8) {
  return utf8ToGbk(utf8);
}

std::string tsvCell(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The backslash is doubled so that an escaped "\t" cannot be read as a literal backslash and t
  // in the cell; any other control becomes \xHH.
  for (char c : utf8) {
    switch (c) {
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        appendShown(out, c, "");
    }
  }
  return out;
}

void printRow(const std::vector<std::string>& gbkCells) {
  std::string line;
  for (std::size_t i = 0; i < gbkCells.size(); ++i) {
    // Each cell is converted and escaped separately, so a TAB inside a cell never reads as a
    // column separator.
    if (i) line.push_back('\t');
    line += tsvCell(gbkToUtf8(gbkCells[i]));
  }
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stdout);
}

void printText(std::string_view gbk) {
  const std::string text = gbkToUtf8(gbk);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // stdout is flushed after each print so the text appears at once, not held in the stream's
  // buffer.
  std::fflush(stdout);
}

void printLine(std::string_view gbk) {
  const std::string line = shownLine(gbk, kDocumentKeeps);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void printUtf8Line(std::string_view utf8) {
  const std::string line = shownUtf8Line(utf8, kDocumentKeeps);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void printStatusLine(std::string_view gbk) {
  const std::string line = shownLine(gbk, "");
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

void printError(std::string_view gbk) {
  const std::string line = shownLine(gbk, kMessageKeeps, true);
  // stderr is not fully buffered, so no flush follows here.
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::optional<std::string> readInput(const std::string& file) {
  // An empty name or "-" reads standard input through to end of file.
  if (file.empty() || file == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
  }
  std::ifstream in(file, std::ios::binary);
  // Only a failure to open gives nothing; a read that stops early returns what was read so far.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace zorvqi::cli
