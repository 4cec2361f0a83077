/*
 * Decides a page's charset from a byte-order mark, a declared label and the bytes themselves.
 * Labels come from the Content-Type value or, failing that, the head of the document, lowered and
 * cut by labelAt, and charsetOfLabel sorts them into UTF-8, GB family or other. The non-ASCII
 * bytes are counted as UTF-8 sequences and, when needed, as GBK characters, and mostlyWellFormed
 * weighs each count. detectPageEncoding combines declaration and counts into a PageEncoding
 * through encodingOf, which alone sets the GBK switch.
 */
#include "propose/page_encoding.h"

#include <cstddef>

#include "text/gbk_string.h"

namespace zorvqi {
namespace {

// Only the first 8192 bytes are searched for an XML or meta declaration, so a declaration further
// down is never seen.
constexpr std::size_t kDeclarationScan = 8192;
// Stray bytes tolerated in a page that is otherwise well-formed (one in fifty sequences).
constexpr std::size_t kStrayShare = 50;

// Only lower-case letters are accepted because labels are read from lowered text; any other byte,
// such as a closing quote, ';' or a blank, ends the label.
bool isLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ':' || c == '.';
}

// The label after "charset=" (or "encoding=") at `from`: blanks and one quote skipped.
std::string labelAt(std::string_view lowered, std::size_t from) {
  // Any run of spaces and quote marks is skipped here, so charset="gbk" and charset= 'gbk' both
  // give gbk.
  while (from < lowered.size() && (lowered[from] == ' ' || lowered[from] == '"' || lowered[from] == '\''))
    ++from;
  std::size_t end = from;
  while (end < lowered.size() && isLabelChar(lowered[end])) ++end;
  return std::string(lowered.substr(from, end - from));
}

bool isGbFamily(std::string_view label) {
  for (const char* name : {"gb2312", "gbk", "gb18030", "x-gbk", "cp936", "windows-936", "ms936", "gb_2312",
                           "gb_2312-80", "csgb2312", "chinese", "iso-ir-58", "csiso58gb231280", "euc-cn"}) {
    if (label == name) return true;
  }
  return false;
}

bool isUtf8Label(std::string_view label) {
  return label == "utf-8" || label == "utf8" || label == "unicode-1-1-utf-8";
}

struct ByteCounts {
  std::size_t valid = 0;    // well-formed non-ASCII sequences
  std::size_t invalid = 0;  // sequences that are not
};

// Returns the length of the well-formed sequence at p, or 0. Lead bytes C0, C1, F5 and above and
// lone continuation bytes fail; the narrowed second-byte range rejects overlong forms (E0, F0),
// surrogates (ED) and values past U+10FFFF (F4); a sequence cut off by the end of input fails too.
std::size_t utf8SequenceLength(const unsigned char* p, std::size_t left) {
  const unsigned char lead = p[0];
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (left < length || p[1] < low || p[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF) return 0;
  }
  return length;
}

ByteCounts utf8Counts(std::string_view bytes) {
  ByteCounts counts;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8SequenceLength(p + i, bytes.size() - i);
    // A bad byte counts once and the scan moves on by a single byte, so one broken sequence can
    // add several to invalid.
    if (length == 0) {
      ++counts.invalid;
      ++i;
    } else {
      ++counts.valid;
      i += length;
    }
  }
  return counts;
}

ByteCounts gbkCounts(std::string_view bytes) {
  ByteCounts counts;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    if (p[i] < 0x80) {
      ++i;
      continue;
    }
    // Four-byte characters are tried first so their bytes are not taken as two-byte pairs; a lead
    // byte needs a second byte from 0x40 to 0xFE other than 0x7F, so a lead byte at the very end
    // counts as invalid.
    if (isFourByteCharAt(bytes, i)) {
      ++counts.valid;
      i += 4;
    } else if (isGbkLeadByte(p[i]) && i + 1 < bytes.size() && p[i + 1] >= 0x40 && p[i + 1] <= 0xFE &&
               p[i + 1] != 0x7F) {
      ++counts.valid;
      i += 2;
    } else {
      ++counts.invalid;
      ++i;
    }
  }
  return counts;
}

bool mostlyWellFormed(const ByteCounts& counts) {
  // 100 valid with 2 invalid passes (100 <= 100); with 3 invalid it fails (150 > 100). Input with
  // no non-ASCII bytes never passes.
  return counts.valid > 0 && counts.invalid * kStrayShare <= counts.valid;
}

PageEncoding encodingOf(PageCharset charset, std::string name, CharsetSource source, std::string declared) {
  PageEncoding encoding;
  encoding.charset = charset;
  encoding.gbkSwitch = charset == PageCharset::Gbk || charset == PageCharset::Other;
  encoding.name = std::move(name);
  encoding.decidedBy = source;
  encoding.declared = std::move(declared);
  return encoding;
}

PageCharset charsetOfLabel(std::string_view label) {
  if (isGbFamily(label)) return PageCharset::Gbk;
  // No declaration at all counts as UTF-8.
  if (label.empty() || isUtf8Label(label)) return PageCharset::Utf8;
  return PageCharset::Other;
}

std::string nameOf(PageCharset charset, const std::string& label) {
  if (charset == PageCharset::Utf8) return "utf-8";
  // GBK chosen from the bytes under a non-GB label is named gbk; Other with no label is named
  // unknown.
  if (charset == PageCharset::Gbk) return isGbFamily(label) ? label : "gbk";
  return label.empty() ? std::string("unknown") : label;
}

}  // namespace

std::string charsetOfContentType(std::string_view contentType) {
  const std::string lowered = asciiLowered(contentType);
  const std::size_t at = lowered.find("charset=");
  return at == std::string::npos ? std::string() : labelAt(lowered, at + 8);
}

std::string declaredInDocument(std::string_view bytes) {
  const std::string head = asciiLowered(bytes.substr(0, kDeclarationScan));
  // The XML declaration counts only at the very start, and only when encoding= falls before its
  // closing ?>.
  if (head.rfind("<?xml", 0) == 0) {
    const std::size_t end = head.find("?>");
    const std::size_t at = head.find("encoding=");
    if (at != std::string::npos && at < end) return labelAt(head, at + 9);
  }
  for (std::size_t meta = head.find("<meta"); meta != std::string::npos;
       meta = head.find("<meta", meta + 5)) {
    const std::size_t end = head.find('>', meta);
    const std::size_t at = head.find("charset=", meta);
    if (at != std::string::npos && at < end) return labelAt(head, at + 8);
  }
  return {};
}

PageEncoding detectPageEncoding(std::string_view bytes, std::string_view contentType) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    return encodingOf(PageCharset::Utf8, "utf-8", CharsetSource::ByteOrderMark, {});
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF")
    return encodingOf(PageCharset::Unreadable, "utf-16", CharsetSource::ByteOrderMark, {});

  // The header label wins; the document is searched only when the header gives none.
  std::string declared = charsetOfContentType(contentType);
  CharsetSource source = declared.empty() ? CharsetSource::Default : CharsetSource::HttpHeader;
  if (declared.empty()) {
    declared = declaredInDocument(bytes);
    if (!declared.empty()) source = CharsetSource::MetaTag;
  }
  const PageCharset said = charsetOfLabel(declared);

  const ByteCounts utf8 = utf8Counts(bytes);
  if (utf8.valid == 0 && utf8.invalid == 0) return encodingOf(said, nameOf(said, declared), source, declared);
  if (mostlyWellFormed(utf8)) {
    // UTF-8 bytes override the declaration: a gb2312 label over UTF-8 bytes gives UTF-8 decided by
    // Bytes, while a UTF-8 label keeps its own source.
    const CharsetSource by = said == PageCharset::Utf8 ? source : CharsetSource::Bytes;
    return encodingOf(PageCharset::Utf8, "utf-8", by, declared);
  }
  if (said == PageCharset::Gbk) return encodingOf(PageCharset::Gbk, nameOf(said, declared), source, declared);
  // Under a UTF-8 label or none, bytes that pair up as GBK make the page GBK by the bytes;
  // everything left is Other.
  if (said == PageCharset::Utf8 && mostlyWellFormed(gbkCounts(bytes)))
    return encodingOf(PageCharset::Gbk, "gbk", CharsetSource::Bytes, declared);
  return encodingOf(PageCharset::Other, nameOf(PageCharset::Other, declared),
                    said == PageCharset::Other ? source : CharsetSource::Bytes, declared);
}

}  // namespace zorvqi
