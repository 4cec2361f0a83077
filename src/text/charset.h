// Conversion between the program's text, UTF-8 and UTF-16.
//
// Contract: the program's text is GBK (code page 936, the euro sign at 0x80 included) extended
// by GB18030 for the characters code page 936 lacks (code_tables.h): a GBK text is byte for byte
// what code page 936 makes of it, and every other character, U+10000 to U+10FFFF included, has a
// two- or four-byte code, so text goes through the program and back without loss. Reading
// program text takes a four-byte sequence (first and third bytes 0x81-0xFE, second and fourth
// 0x30-0x39) as one character and every other byte the way code page 936 reads it. What cannot be
// read (an invalid UTF-8 sequence, its maximal valid prefix as the WHATWG decoder takes it; a
// lone surrogate; a byte pair or four-byte code that holds no character) reads as U+FFFD in
// UTF-8 and UTF-16 and becomes "?" in program text, one per sequence; a real U+FFFD is a
// character like any other. Only the few private-use characters that GB18030 cannot write
// become "?" as well. Zero bytes and U+0000 pass through unchanged.
// Thread safety: all functions may be called from any thread.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

std::string gbkToUtf8(std::string_view gbk);
std::string utf8ToGbk(std::string_view utf8);

std::u16string gbkToUtf16(std::string_view gbk);
std::u16string utf8ToUtf16(std::string_view utf8);
// Surrogate pairs are read as one code point.
std::string utf16ToGbk(std::u16string_view utf16);
std::string utf16ToUtf8(std::u16string_view utf16);

// Whether the text holds a character code page 936 lacks (which then has a code of GB18030's).
bool holdsBeyondGbk(std::string_view text);

// Appends the program-text form of one code point ("?" past U+10FFFF, for a surrogate, or for a
// private-use character GB18030 cannot write).
void appendGbk(std::string& out, char32_t codePoint);
// Appends the UTF-8 form of one code point (U+FFFD for a surrogate or a value past U+10FFFF).
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace zorvqi
