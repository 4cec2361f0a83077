// Where the feeds and the plan list are served, and what a request path asks for.
//
// Contract: the paths are "/feed/all.xml", "/feed/plan/ID.xml", "/feed/category/N.xml" (Atom),
// the same ending ".json" (JSON Feed) and "/plans.opml". With sharing on, each lives under
// "/s/TOKEN" (`sharedPrefix`). `parseFeedPath` reads a path (without its query) into what it
// asks for, or nothing for any other path; ids are decimal numbers without sign, up to
// 9 digits. `feedCount` reads the "n" parameter: absent or empty gives kDefaultFeedCount, a
// number above kMaxFeedCount gives that limit, anything but a number from 1 up gives nothing.
// `feedBaseAddress` is the address a reader on this machine uses: "http://127.0.0.1:PORT",
// followed by the shared prefix when sharing is on (then only those paths answer).
// `networkBaseAddresses` gives the same for each IPv4 address of this machine's network
// interfaces other than loopback, for a phone on the same network.
// Thread safety: pure functions, except `networkBaseAddresses`, which reads the interfaces
// (getifaddrs) and may be called from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/feed_articles.h"

namespace zorvqi {

struct FeedSettings;

inline constexpr int kDefaultFeedCount = 100;
inline constexpr int kMaxFeedCount = 1000;

enum class FeedFormat { Atom, Json, Opml };

struct FeedRequest {
  FeedFormat format = FeedFormat::Atom;
  FeedScope scope;  // not used for the plan list
};

std::string sharedPrefix(std::string_view token);
std::string feedPath(const FeedScope& scope, FeedFormat format);
std::string plansOpmlPath();
std::optional<FeedRequest> parseFeedPath(std::string_view path);
std::optional<int> feedCount(std::string_view parameter);

std::string feedBaseAddress(const FeedSettings& settings);
std::vector<std::string> networkBaseAddresses(const FeedSettings& settings);

}  // namespace zorvqi
