/*
 * Converts UTF-8 text to GB18030 with glibc's iconv in one call, writing into a buffer sized in
 * advance and then cut down to the bytes iconv wrote.
 */
#include "support/gb18030_bytes.h"

#include <iconv.h>

#include <stdexcept>

namespace zorvqi::testing {

std::string gb18030Bytes(const std::string& utf8) {
  iconv_t cd = iconv_open("GB18030", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GB18030 converter");
  std::string in = utf8;
  std::string out(in.size() * 2 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not UTF-8: " + utf8);
  // outLeft is the unused tail of the buffer, so this keeps only what iconv wrote.
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace zorvqi::testing
