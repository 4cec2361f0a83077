# Reads a feed or an OPML list the way a feed reader does, with Debian's python3-feedparser
# (Debian's 6.0 reads no JSON Feed: that one is read by Python's json module, to the JSON Feed
# 1.1 field names), and prints what it understood as escaped TSV lines
# (tests/support/feed_reader.h).
#   feed_reader.py feed SOURCE [ETAG]   SOURCE: an http:// address or a file
#   feed_reader.py json SOURCE
#   feed_reader.py opml FILE
import datetime
import json
import os
import sys
import time
import urllib.request
import xml.etree.ElementTree as ElementTree

import feedparser


def cell(value):
    text = "" if value is None else str(value)
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def line(*cells):
    print("\t".join(cell(c) for c in cells))


def utc_text(parsed):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", parsed) if parsed else ""


def read_feed(source, etag):
    # Loopback only: no proxy of the environment stands between the reader and the service.
    direct = urllib.request.ProxyHandler({})
    result = feedparser.parse(source, etag=etag or None, handlers=[direct])
    line("status", result.get("status", ""))
    line("etag", result.get("etag", ""))
    line("bozo", 1 if result.bozo else 0, result.get("bozo_exception", ""))
    line("version", result.version)
    line("title", result.feed.get("title", ""))
    line("link", result.feed.get("link", ""))
    for entry in result.entries:
        line("entry", entry.get("id", ""), entry.get("title", ""), entry.get("link", ""),
             utc_text(entry.get("published_parsed")), utc_text(entry.get("updated_parsed")),
             entry.get("summary", ""), entry.get("author", ""))
        for tag in entry.get("tags", []):
            line("tag", tag.get("term", ""))


def json_time(text):
    if not text:
        return ""
    moment = datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))
    return moment.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


def read_json(source):
    if source.startswith("http"):
        opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
        with opener.open(source) as reply:
            line("status", reply.status)
            line("etag", reply.headers.get("ETag", ""))
            data = reply.read()
    else:
        data = open(source, "rb").read()
    try:
        feed = json.loads(data.decode("utf-8"))
    except ValueError as error:
        line("bozo", 1, error)
        return
    line("bozo", 0, "")
    line("version", "json11" if feed.get("version") == "https://jsonfeed.org/version/1.1" else "")
    line("title", feed.get("title", ""))
    line("link", feed.get("home_page_url", ""))
    for item in feed.get("items", []):
        authors = item.get("authors") or [{}]
        line("entry", item.get("id", ""), item.get("title", ""), item.get("url", ""),
             json_time(item.get("date_published")), json_time(item.get("date_modified")),
             item.get("summary", ""), authors[0].get("name", ""))
        for tag in item.get("tags", []):
            line("tag", tag)


def read_opml(path):
    data = open(path, "rb").read()
    result = feedparser.parse(data)
    line("bozo", 1 if result.bozo else 0, result.get("bozo_exception", ""))
    body = ElementTree.fromstring(data).find("body")
    for group in body.findall("outline"):
        for plan in group.findall("outline"):
            line("outline", group.get("text"), plan.get("text"), plan.get("xmlUrl"), plan.get("htmlUrl", ""))


if __name__ == "__main__":
    for name in ("http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"):
        os.environ.pop(name, None)
    if sys.argv[1] == "feed":
        read_feed(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "")
    elif sys.argv[1] == "json":
        read_json(sys.argv[2])
    else:
        read_opml(sys.argv[2])
