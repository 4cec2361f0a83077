// The group robots' signatures, against RFC 4231 and against Python's hmac module.
#include "notify/hmac_signature.h"

#include <gtest/gtest.h>

#include "notify/base64.h"
#include "support/python_checks.h"

namespace zorvqi {
namespace {

// Each byte becomes two lowercase digits, high half first. The unsigned char keeps bytes from 0x80
// up from going negative before the shift.
std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += std::string{digits[c >> 4], digits[c & 15]};
  return out;
}

// The key and the message are those of RFC 4231 test case 2, and the expected value is its
// HMAC-SHA-256.
TEST(HmacSignature, Rfc4231TestCaseTwo) {
  EXPECT_EQ(hex(hmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(HmacSignature, DingtalkSignsTimestampAndSecretWithTheSecretAndEncodesForTheQuery) {
  // Base64 "jcUpW0QmtKduN03n4JqQ0PBosVjqnM8gU7fIIvsDmCM=": its "+", "/" and "=" are encoded.
  EXPECT_EQ(dingtalkSignature(1700000000000, "SECabc"), "jcUpW0QmtKduN03n4JqQ0PBosVjqnM8gU7fIIvsDmCM%3D");
  // The expected value comes from Python's hmac, keyed with the secret over "timestamp\nsecret".
  // Its "+", "/" and "=" are then percent-encoded as the query needs.
  EXPECT_EQ(dingtalkSignature(1700000000001, "SEC+/x"), [] {
    std::string sign = testing::pythonHmacBase64("SEC+/x", "1700000000001\nSEC+/x");
    std::string encoded;
    for (char c : sign) encoded += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
    return encoded;
  }());
}

// The key is "timestamp\nsecret" and the message is empty, the reverse of DingTalk's. The result
// stays plain Base64, with no percent-encoding.
TEST(HmacSignature, FeishuSignsAnEmptyMessageWithTimestampAndSecret) {
  EXPECT_EQ(feishuSignature(1700000000, "abc"), "VIS10b0EBvzzSdFnuk4tznEmK5wHaruvf/WnViv2yR4=");
  EXPECT_EQ(feishuSignature(1700000123, "s3cret"), testing::pythonHmacBase64("1700000123\ns3cret", ""));
}

}  // namespace
}  // namespace zorvqi
