// libFuzzer target: gunzipBody through gzip.dll's decompress loop. The first byte picks a
// check, the second is its parameter, the rest is the data:
//   0  the data as a body: never more than the cap, nothing from what is not gzip or zlib;
//   1  the data gzipped: it comes back whole, or cut at a cap taken from the parameter;
//   2  the data in a zlib stream: it comes back whole;
//   3  the data gzipped and the stream cut short: what comes back begins the data;
//   4  the data split at the parameter into two gzip members: both come back in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/gzip_module.h"
#include "fetch/gunzip_body.h"
#include "support/gzip_bytes.h"

namespace {

constexpr std::size_t kBodyCap = std::size_t{1} << 20;

bool begins(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

void checkBody(std::string_view body) {
  const std::string out = zorvqi::gunzipBody(body, kBodyCap);
  if (out.size() > kBodyCap) std::abort();
  if (!zorvqi::startsLikeGzip(body) && !zorvqi::startsLikeZlib(body) && !out.empty()) std::abort();
}

void checkCappedRoundTrip(std::string_view data, std::size_t cap) {
  const std::string packed = zorvqi::testing::gzipBytes(data);
  if (zorvqi::gunzipBody(packed, cap) != data.substr(0, cap)) std::abort();
}

void checkZlibRoundTrip(std::string_view data) {
  if (zorvqi::gunzipBody(zorvqi::testing::gzipBytes(data, true)) != data) std::abort();
}

void checkTruncated(std::string_view data, unsigned parameter) {
  std::string packed = zorvqi::testing::gzipBytes(data);
  packed.resize(packed.size() * parameter / 256);
  if (!begins(data, zorvqi::gunzipBody(packed))) std::abort();
}

void checkMembers(std::string_view data, unsigned parameter) {
  const std::size_t split = parameter % (data.size() + 1);
  const std::string packed =
      zorvqi::testing::gzipBytes(data.substr(0, split)) + zorvqi::testing::gzipBytes(data.substr(split));
  if (zorvqi::gunzipBody(packed) != data) std::abort();
}

}  // namespace

// gunzipBody loads gzip.dll on every call; holding it loaded for the whole run makes each of
// those loads a reference count instead of a fresh mapping of the library.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const zorvqi::GzipModule held;
  if (!held.usable()) {
    std::fprintf(stderr, "gzip.dll beside the fuzz target does not load\n");
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned parameter = data[1];
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  switch (data[0] % 5) {
    case 0:
      checkBody(rest);
      break;
    case 1:
      checkCappedRoundTrip(rest, parameter == 0 ? zorvqi::kMaxBodyBytes : parameter * std::size_t{97});
      break;
    case 2:
      checkZlibRoundTrip(rest);
      break;
    case 3:
      checkTruncated(rest, parameter);
      break;
    default:
      checkMembers(rest, parameter);
      break;
  }
  return 0;
}
