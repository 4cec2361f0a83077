/*
 * Builds a JSON Feed 1.1 document by string concatenation. Every name and value passes through
 * jsonString. The feed header comes first, then one jsonItem object per entry, in the order of
 * document.entries.
 */
#include "companion/json_feed.h"

#include <cstdio>

#include "text/charset.h"

namespace zorvqi {

namespace {

// Angle brackets and ampersands are written as escapes too, so the document holds no markup
// for anything that takes it for HTML.
std::string jsonString(std::string_view utf8) {
  std::string json = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string member(std::string_view name, std::string_view value) {
  return jsonString(name) + ":" + jsonString(value);
}

std::string authors(std::string_view name) {
  return jsonString("authors") + ":[{" + member("name", name) + "}]";
}

std::string jsonItem(const FeedEntry& entry) {
  std::string json = "{" + member("id", entry.id);
  // url is written only for a non-empty link.
  if (!entry.link.empty()) json += "," + member("url", entry.link);
  json += "," + member("title", entry.title);
  // Every item gets a content_text: the summary when present, otherwise the title.
  json += "," + member("content_text", entry.summary.empty() ? entry.title : entry.summary);
  if (!entry.summary.empty()) json += "," + member("summary", entry.summary);
  // One time value fills both the published and the modified date.
  json += "," + member("date_published", entry.time) + "," + member("date_modified", entry.time);
  if (!entry.author.empty()) json += "," + authors(entry.author);
  json += "," + jsonString("tags") + ":[";
  for (std::size_t i = 0; i < entry.categories.size(); ++i)
    json += (i ? "," : "") + jsonString(entry.categories[i]);
  return json + "]}";
}

}  // namespace

std::string jsonFeed(const FeedDocument& document) {
  std::string json =
      "{" + member("version", "https://jsonfeed.org/version/1.1") + ",\n" + member("title", document.title);
  if (!document.link.empty()) json += "," + member("home_page_url", document.link);
  if (!document.selfAddress.empty()) json += "," + member("feed_url", document.selfAddress);
  // The language is fixed, and the feed author is the program's name, converted from GBK like the
  // entry texts.
  json += "," + member("language", "zh-CN") + "," + authors(gbkToUtf8("汐昙")) + ",\n" + jsonString("items") +
          ":[";
  for (std::size_t i = 0; i < document.entries.size(); ++i)
    json += (i ? ",\n" : "\n") + jsonItem(document.entries[i]);
  return json + "\n]}\n";
}

}  // namespace zorvqi
