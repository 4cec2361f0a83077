/*
 * Computes the DingTalk and Feishu robot signatures on one HMAC-SHA256 helper that returns the raw
 * digest bytes, which each signature then Base64-encodes.
 */
#include "notify/hmac_signature.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "notify/base64.h"
#include "text/url_encode.h"

namespace zorvqi {

std::string hmacSha256(std::string_view key, std::string_view message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string dingtalkSignature(std::int64_t timestampMs, std::string_view secret) {
  const std::string signed_ = std::to_string(timestampMs) + "\n" + std::string(secret);
  // Base64 output may hold '+', '/' and '=', which mean something else in a query, so the result
  // is percent-encoded.
  return urlEncode(base64Encode(hmacSha256(secret, signed_)), {.keepUnreserved = true});
}

std::string feishuSignature(std::int64_t timestampSeconds, std::string_view secret) {
  const std::string key = std::to_string(timestampSeconds) + "\n" + std::string(secret);
  return base64Encode(hmacSha256(key, ""));
}

}  // namespace zorvqi
