/*
 * Decides whether a short list-item text is a date or time. It decodes the text to visible text,
 * rejects anything wider than 40 display columns, and searches the rest with one case-insensitive
 * regex that holds every accepted form.
 */
#include "propose/date_text.h"

#include <boost/regex.hpp>

#include "propose/visible_text.h"

namespace zorvqi {
namespace {

constexpr std::size_t kWidestDate = 40;

// Compiled once on first use. regex_search matches anywhere in the text, so a date inside a longer
// label still counts as long as the label is within the width limit.
const boost::regex& datePattern() {
  static const boost::regex pattern(
      "\\d{4}\\s*[-/.年]\\s*\\d{1,2}"
      "|\\d{1,2}\\s*[-/.]\\s*\\d{1,2}(?!\\d)"
      "|\\d{1,2}月\\d{1,2}日"
      "|\\d{1,2}:\\d{2}"
      "|\\b(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\\.?\\s+\\d{1,2}\\b"
      "|\\b\\d{1,2}\\s+(jan|feb|mar|apr|may|jun|jul|aug|sep|sept|oct|nov|dec)[a-z]*\\b"
      "|\\d+\\s*(天|小时|分钟|秒|个月|周)前|昨天|前天|今天|刚刚"
      "|\\b\\d+\\s+(second|minute|hour|day|week|month|year)s?\\s+ago\\b",
      boost::regex::perl | boost::regex::icase);
  return pattern;
}

}  // namespace

bool looksLikeDate(std::string_view gbkText) {
  const std::string text = visibleTextOf(gbkText);
  if (text.empty() || displayWidth(text) > kWidestDate) return false;
  return boost::regex_search(text.begin(), text.end(), datePattern());
}

}  // namespace zorvqi
