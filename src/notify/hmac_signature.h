// The request signatures of the DingTalk and Feishu group robots.
//
// Contract: `hmacSha256` is HMAC-SHA256 (OpenSSL) of `message` under `key`, the 32 raw bytes.
// `dingtalkSignature` is Base64 of HMAC-SHA256 keyed by the secret over timestamp + "\n" +
// secret (the timestamp in milliseconds), percent-encoded for the query; `feishuSignature` is
// Base64 of HMAC-SHA256 keyed by timestamp + "\n" + secret (seconds) over an empty message.
// Thread safety: pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvqi {

std::string hmacSha256(std::string_view key, std::string_view message);
std::string dingtalkSignature(std::int64_t timestampMs, std::string_view secret);
std::string feishuSignature(std::int64_t timestampSeconds, std::string_view secret);

}  // namespace zorvqi
