/*
 * Turns one run's command-line arguments and its input text into `RenderOptions`.
 * `renderOptionsOf` reads the arguments in one pass, and `addInput` then fills in the request
 * fields line by line from `protocolLines`.
 */
#include "render/render_options.h"

#include <charconv>

#include "base/netscape_cookies.h"
#include "fetch/render_protocol.h"

namespace zorvqi::render {
namespace {

// Accepts only text that `from_chars` reads completely as a non-negative int: "250" gives 250 and
// 0 is accepted, while "25ms", "" and "-5" give nothing, as does a value out of int range.
std::optional<int> countOf(std::string_view text) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (failure != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<HeaderLine> headerOf(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  HeaderLine header{std::string(trimmed(line.substr(0, colon))),
                    std::string(trimmed(line.substr(colon + 1)))};
  if (header.name.empty()) return std::nullopt;
  return header;
}

}  // namespace

std::optional<RenderOptions> renderOptionsOf(const std::vector<std::string>& args, std::string& error) {
  RenderOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--quiet" || arg == "--settle" || arg == "--report-fd") {
      // Each of the three options takes the next argument; if there is none, or it is not a count,
      // parsing fails.
      const std::optional<int> count = i + 1 < args.size() ? countOf(args[i + 1]) : std::nullopt;
      if (!count) {
        error = arg + " needs a number";
        return std::nullopt;
      }
      ++i;
      (arg == "--quiet" ? options.quietMs : arg == "--settle" ? options.settleMs : options.reportFd) = *count;
    } else if (arg.starts_with("--") || !options.url.empty()) {
      error = "unexpected argument: " + arg;
      return std::nullopt;
    } else {
      options.url = arg;
    }
  }
  if (options.url.empty()) {
    error = "no address given";
    return std::nullopt;
  }
  return options;
}

void addInput(RenderOptions& options, std::string_view input) {
  for (ProtocolLine& line : protocolLines(input)) {
    if (line.key == "header") {
      if (std::optional<HeaderLine> header = headerOf(line.value))
        options.headers.push_back(std::move(*header));
    } else if (line.key == "cookie") {
      // Several cookie lines are joined with "; " so that `planCookies` splits them again into one
      // list.
      if (!options.cookie.empty()) options.cookie += "; ";
      options.cookie += line.value;
    } else if (line.key == "post") {
      // When there are several post lines, the last one wins. Jar lines that fail to parse are
      // dropped.
      options.postData = std::move(line.value);
    } else if (line.key == "jar") {
      if (std::optional<JarCookie> cookie = parseNetscapeCookieLine(line.value))
        options.jar.push_back(std::move(*cookie));
    } else if (line.key == "trust") {
      options.trustedHosts.push_back(std::move(line.value));
    }
  }
}

}  // namespace zorvqi::render
