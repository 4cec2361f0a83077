#include "text/code_tables.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace zorvqi {
namespace {

bool isSurrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// The bytes `cd` (from glibc's WCHAR_T: UCS-4 in host order) writes for one character; empty
// when it cannot write it.
// One character's code, held in place: the tables ask for 65,000 of them.
struct Code {
  std::array<char, 4> bytes{};
  std::uint8_t length = 0;  // 0: no code

  static Code of(std::string_view text) {
    Code code;
    if (text.size() > code.bytes.size()) return code;  // no character of ours takes more
    std::copy(text.begin(), text.end(), code.bytes.begin());
    code.length = static_cast<std::uint8_t>(text.size());
    return code;
  }
  std::string_view view() const { return {bytes.data(), length}; }
};

Code encodeOne(iconv_t cd, char32_t c) {
  auto wide = static_cast<std::uint32_t>(c);
  char out[8];
  char* inPtr = reinterpret_cast<char*>(&wide);
  char* outPtr = out;
  std::size_t inLeft = sizeof wide, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) return {};
  return Code::of(std::string_view(out, sizeof out - outLeft));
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

char32_t utf32At(const char* bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return char32_t{b[0]} | char32_t{b[1]} << 8 | char32_t{b[2]} << 16 | char32_t{b[3]} << 24;
}

// The length of the GBK or GB18030 code that starts `bytes` (at most `size` long).
std::size_t codeLengthAt(const unsigned char* bytes, std::size_t size) {
  if (bytes[0] <= 0x80) return 1;
  if (size >= 4 && bytes[1] >= 0x30 && bytes[1] <= 0x39) return 4;
  return 2;
}

// Converting one character at a time costs iconv's set-up for each of the 65,000; these
// convert windows of characters in one call and step over what `cd` refuses. A run whose
// output cannot be split into one result per input (never seen with glibc's converters) is
// converted again one at a time, so the tables are those of the one-at-a-time functions above.
class BulkConverter {
 public:
  BulkConverter(iconv_t cd, std::size_t unitSize) : cd_(cd), unitSize_(unitSize) {}

  // Calls `run(firstUnit, units, output)` for each run of input units converted in one call.
  template <typename Run>
  void convert(const std::string& input, Run run) {
    const std::size_t totalUnits = input.size() / unitSize_;
    std::string output(kWindowUnits * 8, '\0');
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    for (std::size_t next = 0; next < totalUnits;) {
      char* const runStart = const_cast<char*>(input.data()) + next * unitSize_;
      char* in = runStart;
      std::size_t inLeft = std::min(kWindowUnits, totalUnits - next) * unitSize_;
      char* out = output.data();
      std::size_t outLeft = output.size();
      const bool stopped = iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1);
      const std::size_t units = static_cast<std::size_t>(in - runStart) / unitSize_;
      run(next, units, std::string_view(output.data(), static_cast<std::size_t>(out - output.data())));
      // The unit it stopped at has no result. The converters keep no state between
      // characters, so the next call needs no reset.
      next += units + (stopped ? 1 : 0);
    }
  }

 private:
  // A converter of several steps converts all it is given in its first step before a later
  // one refuses a character; a window keeps that work small.
  static constexpr std::size_t kWindowUnits = 256;
  iconv_t cd_;
  std::size_t unitSize_;
};

// The code `cd` writes for each of `chars` (empty when it cannot write one).
std::vector<Code> encodeAll(iconv_t cd, const std::vector<char32_t>& chars) {
  std::string input;
  input.reserve(chars.size() * 4);
  for (char32_t c : chars) {
    const auto wide = static_cast<std::uint32_t>(c);
    input.append(reinterpret_cast<const char*>(&wide), sizeof wide);
  }
  std::vector<Code> codes(chars.size());
  BulkConverter(cd, 4).convert(input, [&](std::size_t first, std::size_t units, std::string_view output) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(output.data());
    std::size_t at = 0, unit = 0;
    for (; unit < units && at < output.size(); ++unit) {
      const std::size_t length = std::min(codeLengthAt(bytes + at, output.size() - at), output.size() - at);
      codes[first + unit] = Code::of(output.substr(at, length));
      at += length;
    }
    if (unit == units && at == output.size()) return;
    for (unit = 0; unit < units; ++unit) codes[first + unit] = encodeOne(cd, chars[first + unit]);
  });
  return codes;
}

// The character `cd` reads from each two-byte code of `pairs` (0 for none).
std::vector<char32_t> decodeAllPairs(iconv_t cd, const std::vector<std::uint16_t>& pairs) {
  std::string input;
  input.reserve(pairs.size() * 2);
  for (std::uint16_t pair : pairs) {
    input += static_cast<char>(pair >> 8);
    input += static_cast<char>(pair & 0xFF);
  }
  std::vector<char32_t> chars(pairs.size(), 0);
  BulkConverter(cd, 2).convert(input, [&](std::size_t first, std::size_t units, std::string_view output) {
    const bool onePerPair = output.size() == units * 4;
    for (std::size_t i = 0; i < units; ++i)
      chars[first + i] =
          onePerPair ? utf32At(output.data() + i * 4) : decodeOne(cd, input.data() + (first + i) * 2, 2);
  });
  return chars;
}

std::uint16_t pairCode(std::string_view bytes) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                    static_cast<unsigned char>(bytes[1]));
}

bool isLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}
bool isDigit(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x39;
}

bool hasFourByteShape(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  return bytes.size() == 4 && isLead(b[0]) && isDigit(b[1]) && isLead(b[2]) && isDigit(b[3]);
}

// Every character below U+10000 but the surrogates, from `first` on.
std::vector<char32_t> charactersFrom(char32_t first) {
  std::vector<char32_t> chars;
  chars.reserve(0x10000);
  for (char32_t c = first; c < 0x10000; ++c) {
    if (!isSurrogate(c)) chars.push_back(c);
  }
  return chars;
}

// Every pair of a lead byte and a trail byte from 0x40 on.
std::vector<std::uint16_t> allPairs() {
  std::vector<std::uint16_t> pairs;
  pairs.reserve(126 * 191);
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
      pairs.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
  }
  return pairs;
}

std::vector<Code> encodeOneByOne(iconv_t cd, const std::vector<char32_t>& chars) {
  std::vector<Code> codes;
  codes.reserve(chars.size());
  for (char32_t c : chars) codes.push_back(encodeOne(cd, c));
  return codes;
}

// The codes `charset` gives each of `chars`.
std::vector<Code> encodeEach(const char* charset, const std::vector<char32_t>& chars, TableBuild how) {
  // WCHAR_T is glibc's own form: its converters from it take one step, from UTF-32 two.
  iconv_t cd = iconv_open(charset, "WCHAR_T");
  std::vector<Code> codes = how == TableBuild::InRuns ? encodeAll(cd, chars) : encodeOneByOne(cd, chars);
  iconv_close(cd);
  return codes;
}

std::vector<char32_t> decodeEachPair(iconv_t cd, const std::vector<std::uint16_t>& pairs, TableBuild how) {
  if (how == TableBuild::InRuns) return decodeAllPairs(cd, pairs);
  std::vector<char32_t> chars;
  chars.reserve(pairs.size());
  for (std::uint16_t pair : pairs) {
    const char bytes[2] = {static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
    chars.push_back(decodeOne(cd, bytes, 2));
  }
  return chars;
}

void fillCodePage936(CodeTables& t, TableBuild how) {
  iconv_t decoder = iconv_open("UTF-32LE", "CP936");
  const std::vector<char32_t> chars = charactersFrom(1);
  const std::vector<Code> codes = encodeEach("CP936", chars, how);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string_view code = codes[i].view();
    if (code.size() == 1) t.toShortCode[chars[i]] = static_cast<unsigned char>(code[0]);
    if (code.size() == 2) t.toShortCode[chars[i]] = pairCode(code);
  }
  const char euro = '\x80';
  t.fromShortCode[0x80] = static_cast<char16_t>(decodeOne(decoder, &euro, 1));
  const std::vector<std::uint16_t> pairs = allPairs();
  const std::vector<char32_t> read = decodeEachPair(decoder, pairs, how);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (read[i] < 0x10000) t.fromShortCode[pairs[i]] = static_cast<char16_t>(read[i]);
  }
  iconv_close(decoder);
}

// Every character code page 936 lacks gets GB18030's code for it, when that is a four-byte
// code or a pair code page 936 leaves free; pairs still free read as GB18030 reads them.
void fillGb18030(CodeTables& t, TableBuild how) {
  iconv_t decoder = iconv_open("UTF-32LE", "GB18030");
  std::vector<char32_t> lacking;
  for (char32_t c : charactersFrom(0x80)) {
    if (t.toShortCode[c] == 0) lacking.push_back(c);
  }
  const std::vector<Code> codes = encodeEach("GB18030", lacking, how);
  for (std::size_t i = 0; i < lacking.size(); ++i) {
    const char32_t c = lacking[i];
    const std::string_view code = codes[i].view();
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
  std::vector<std::uint16_t> freePairs;
  for (std::uint16_t pair : allPairs()) {
    if (t.fromShortCode[pair] == 0) freePairs.push_back(pair);
  }
  const std::vector<char32_t> read = decodeEachPair(decoder, freePairs, how);
  for (std::size_t i = 0; i < freePairs.size(); ++i) {
    const char32_t c = read[i];
    if (c == 0) continue;
    t.gb18030Pair[freePairs[i]] = true;
    if (c < 0x10000)
      t.fromShortCode[freePairs[i]] = static_cast<char16_t>(c);
    else
      t.beyondBmpPairs.emplace_back(freePairs[i], c);
  }
  iconv_close(decoder);
}

}  // namespace

CodeTables buildCodeTables(TableBuild how) {
  CodeTables t;
  fillCodePage936(t, how);
  fillGb18030(t, how);
  return t;
}

const CodeTables& codeTables() {
  static const CodeTables tables = buildCodeTables(TableBuild::InRuns);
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
