// A real feed reader for the feed tests: Debian's python3-feedparser, run by /usr/bin/python3
// from tests/support/feed_reader.py.
//
// Contract: `readFeed` has feedparser read a feed from an http:// address (with `etag` sent as
// If-None-Match when given) or from a file, and gives what it understood: the HTTP status and
// ETag, whether it found the document malformed (`bozo`, with its words), the format it
// recognised ("atom10"), the feed's title and link, and each entry with its times in UTC
// ("2024-12-31T23:58:00Z"). Debian's feedparser (6.0) reads no JSON Feed: `readJsonFeed` reads
// one with Python's json module by the JSON Feed 1.1 names into the same form (version
// "json11"; home_page_url as link). `readOpml` has feedparser check the OPML document and
// Python's XML parser list its plan outlines. Texts are UTF-8. `ran` is false when Python
// could not be run or printed nothing. Thread safety: any thread; each call is one process.
#pragma once

#include <string>
#include <vector>

namespace zorvqi::testing {

struct ReadEntry {
  std::string id;
  std::string title;
  std::string link;
  std::string published;
  std::string updated;
  std::string summary;
  std::string author;
  std::vector<std::string> tags;
};

struct ReadFeed {
  bool ran = false;
  std::string status;
  std::string etag;
  bool bozo = false;
  std::string bozoWords;
  std::string version;
  std::string title;
  std::string link;
  std::vector<ReadEntry> entries;
};

struct ReadOutline {
  std::string group;
  std::string text;
  std::string xmlUrl;
  std::string htmlUrl;
};

struct ReadOpml {
  bool ran = false;
  bool bozo = false;
  std::string bozoWords;
  std::vector<ReadOutline> outlines;
};

ReadFeed readFeed(const std::string& source, const std::string& etag = {});
ReadFeed readJsonFeed(const std::string& source);
ReadOpml readOpml(const std::string& file);

}  // namespace zorvqi::testing
