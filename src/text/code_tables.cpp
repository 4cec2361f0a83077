#include "text/code_tables.h"

#include <iconv.h>

namespace zorvqi {
namespace {

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The bytes `cd` writes for one character; empty when it cannot write it.
std::string encodeOne(iconv_t cd, char32_t c) {
  char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF), static_cast<char>(c >> 16), 0};
  char out[8];
  char* inPtr = in;
  char* outPtr = out;
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
  return std::string(out, sizeof out - outLeft);
}

// The one character `cd` reads from all of `size` bytes; 0 when it reads none or more.
char32_t decodeOne(iconv_t cd, const char* bytes, std::size_t size) {
  char in[2] = {bytes[0], size > 1 ? bytes[1] : '\0'};
  unsigned char out[8];
  char* inPtr = in;
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t inLeft = size, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return 0;
  if (sizeof out - outLeft != 4 || inLeft != 0) return 0;
  return char32_t{out[0]} | char32_t{out[1]} << 8 | char32_t{out[2]} << 16 | char32_t{out[3]} << 24;
}

std::uint16_t pairCode(const std::string& bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                    static_cast<unsigned char>(bytes[1]));
}

bool isLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool isDigit(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x39;
}

bool hasFourByteShape(const std::string& bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  return bytes.size() == 4 && isLead(b[0]) && isDigit(b[1]) && isLead(b[2]) && isDigit(b[3]);
}

void fillCodePage936(CodeTables& t) {
  iconv_t encoder = iconv_open("CP936", "UTF-32LE");
  iconv_t decoder = iconv_open("UTF-32LE", "CP936");
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (isSurrogate(c)) continue;
    const std::string code = encodeOne(encoder, c);
    if (code.size() == 1) t.toShortCode[c] = static_cast<unsigned char>(code[0]);
    if (code.size() == 2) t.toShortCode[c] = pairCode(code);
  }
  const char euro = '\x80';
  t.fromShortCode[0x80] = static_cast<char16_t>(decodeOne(decoder, &euro, 1));
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t c = decodeOne(decoder, pair, 2);
      if (c < 0x10000) t.fromShortCode[lead << 8 | trail] = static_cast<char16_t>(c);
    }
  }
  iconv_close(encoder);
  iconv_close(decoder);
}

// Every character code page 936 lacks gets GB18030's code for it, when that is a four-byte
// code or a pair code page 936 leaves free; pairs still free read as GB18030 reads them.
void fillGb18030(CodeTables& t) {
  iconv_t encoder = iconv_open("GB18030", "UTF-32LE");
  iconv_t decoder = iconv_open("UTF-32LE", "GB18030");
  for (char32_t c = 0x80; c < 0x10000; ++c) {
    if (isSurrogate(c) || t.toShortCode[c] != 0) continue;
    const std::string code = encodeOne(encoder, c);
    if (hasFourByteShape(code)) {
      const std::uint32_t index = fourByteIndex(reinterpret_cast<const unsigned char*>(code.data()));
      if (index >= kBmpFourByteEnd) continue;
      t.toFourByteIndex[c] = static_cast<std::uint16_t>(index + 1);
      t.fromFourByteIndex[index] = static_cast<char16_t>(c);
    } else if (code.size() == 2 && isLead(static_cast<unsigned char>(code[0])) &&
               t.fromShortCode[pairCode(code)] == 0) {
      t.toShortCode[c] = pairCode(code);
      t.fromShortCode[pairCode(code)] = static_cast<char16_t>(c);
      t.gb18030Pair[pairCode(code)] = true;
    }
  }
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (t.fromShortCode[lead << 8 | trail] != 0) continue;
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const char32_t c = decodeOne(decoder, pair, 2);
      if (c == 0) continue;
      t.gb18030Pair[lead << 8 | trail] = true;
      if (c < 0x10000)
        t.fromShortCode[lead << 8 | trail] = static_cast<char16_t>(c);
      else
        t.beyondBmpPairs.emplace_back(static_cast<std::uint16_t>(lead << 8 | trail), c);
    }
  }
  iconv_close(encoder);
  iconv_close(decoder);
}

}  // namespace

const CodeTables& codeTables() {
  static const CodeTables tables = [] {
    CodeTables t;
    fillCodePage936(t);
    fillGb18030(t);
    return t;
  }();
  return tables;
}

void appendFourByteCode(std::string& out, std::uint32_t index) {
  const char fourth = static_cast<char>(0x30 + index % 10);
  index /= 10;
  const char third = static_cast<char>(0x81 + index % 126);
  index /= 126;
  const char second = static_cast<char>(0x30 + index % 10);
  const char first = static_cast<char>(0x81 + index / 10);
  out += first;
  out += second;
  out += third;
  out += fourth;
}

}  // namespace zorvqi
