/*
 * Builds an Atom XML document by string concatenation. atomFeed writes the feed head, a fixed
 * author and generator, then one line per entry from atomEntry, in the order document.entries
 * holds them. element, textElement and link wrap escaped text in tags.
 */
#include "companion/atom_feed.h"

#include "companion/html_escape.h"
#include "text/charset.h"

namespace zorvqi {

namespace {

std::string element(std::string_view name, std::string_view text) {
  // Only the text is escaped. The element name goes in as given, and every call here passes a
  // fixed name.
  return "<" + std::string(name) + ">" + escapeHtml(text) + "</" + std::string(name) + ">";
}

std::string textElement(std::string_view name, std::string_view text) {
  return "<" + std::string(name) + " type=\"text\">" + escapeHtml(text) + "</" + std::string(name) + ">";
}

std::string link(std::string_view rel, std::string_view href) {
  // rel goes in unescaped and is a fixed value in every call; href is escaped.
  return "<link rel=\"" + std::string(rel) + "\" href=\"" + escapeHtml(href) + "\"/>";
}

std::string atomEntry(const FeedEntry& entry) {
  std::string xml = "<entry>" + element("id", entry.id) + textElement("title", entry.title);
  if (!entry.link.empty()) xml += link("alternate", entry.link);
  // The entry's single time fills both published and updated.
  xml += element("published", entry.time) + element("updated", entry.time);
  if (!entry.author.empty()) xml += "<author>" + element("name", entry.author) + "</author>";
  for (const std::string& category : entry.categories)
    xml += "<category term=\"" + escapeHtml(category) + "\"/>";
  if (!entry.summary.empty()) xml += textElement("summary", entry.summary);
  // An entry with no link must carry its content.
  if (entry.link.empty()) xml += textElement("content", entry.summary.empty() ? entry.title : entry.summary);
  return xml + "</entry>\n";
}

}  // namespace

std::string atomFeed(const FeedDocument& document) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\" "
      "xml:lang=\"zh-CN\">\n";
  // The feed's updated time comes from document.updated, not from its entries.
  xml += element("id", document.id) + textElement("title", document.title) +
         element("updated", document.updated);
  if (!document.selfAddress.empty()) xml += link("self", document.selfAddress);
  if (!document.link.empty()) xml += link("alternate", document.link);
  // The author name literal is converted from GBK to UTF-8 to match the encoding the XML
  // declaration states.
  xml += "<author>" + element("name", gbkToUtf8("汐昙")) + "</author><generator>zorvqi</generator>\n";
  for (const FeedEntry& entry : document.entries) xml += atomEntry(entry);
  return xml + "</feed>\n";
}

}  // namespace zorvqi
