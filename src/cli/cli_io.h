// Input and output of the headless program.
//
// Contract: arguments arrive as UTF-8 and become GBK, everything printed is UTF-8. No control
// byte of a text (C0 or DEL: from a page, a server or a stored title) reaches the terminal as
// it is; each is written as "\xHH" (two upper-case hex digits), except where the form below
// keeps it. Tables are TSV: TAB, CR, LF and backslash inside a cell are written "\t", "\r",
// "\n" and "\\". A status line keeps no control at all: the line breaks between status lines
// are the printer's. A document (a page, a decoded text) keeps TAB, CR and LF; an error
// message keeps TAB, LF and a CR before an LF (its own line breaks), but not a lone CR. UTF-8 never uses
// these bytes inside a character, so no character is cut. Thread safety: call from the program's main thread,
// except `printStatusLine`, which callers serialise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvqi::cli {

std::string argToGbk(std::string_view utf8);

// The TSV form of one cell (given in UTF-8).
std::string tsvCell(std::string_view utf8);
// Prints one row of GBK cells as a TSV line on standard output.
void printRow(const std::vector<std::string>& gbkCells);
// Prints a GBK text as UTF-8 on standard output as it is (the plan export, which `sql` reads
// back byte for byte).
void printText(std::string_view gbk);
// Prints a GBK document as UTF-8 on standard output, followed by a line feed.
void printLine(std::string_view gbk);
// Prints a UTF-8 document (a rendered page) on standard output as printLine does.
void printUtf8Line(std::string_view utf8);
// Prints one GBK status line as UTF-8 on standard output, followed by a line feed.
void printStatusLine(std::string_view gbk);
// Prints a GBK message as UTF-8 on standard error, followed by a line feed.
void printError(std::string_view gbk);

// The whole content of FILE, or of standard input for "" and "-"; nothing when unreadable.
std::optional<std::string> readInput(const std::string& file);

}  // namespace zorvqi::cli
