// Which encoding a page's bytes are in, and so the GBK switch of a plan that reads it.
//
// Contract: `detectPageEncoding` looks, in this order, at a byte-order mark, the charset of
// the HTTP Content-Type value (may be empty), and the first `<meta charset>`,
// `<meta http-equiv="Content-Type" content="...charset=...">` or `<?xml encoding=...?>` in
// the first 8 KiB; that is the declaration. Labels of the GB family (gb2312, gbk, gb18030,
// x-gbk, cp936, ...) read as GBK. Then the bytes are read: a page whose non-ASCII bytes are
// (almost all) well-formed UTF-8 is UTF-8, one whose non-ASCII bytes are not but pair up as
// GBK characters is GBK, whatever was declared, since real pages declare gb2312 and send
// UTF-8. A page of ASCII alone keeps its declaration. A byte-order mark is never overruled.
// UTF-16 (by its mark) is `Unreadable`: the program reads pages as UTF-8 or GBK only. Any
// other declared encoding whose bytes are not UTF-8 reads with the GBK switch on, which keeps
// the bytes as they are. `gbkSwitch` is what the plan stores; `name` and `decidedBy` say what
// was found, for the user. Thread safety: pure functions.
#pragma once

#include <string>
#include <string_view>

namespace zorvqi {

enum class PageCharset { Utf8, Gbk, Other, Unreadable };
enum class CharsetSource { Default, ByteOrderMark, HttpHeader, MetaTag, Bytes };

struct PageEncoding {
  PageCharset charset = PageCharset::Utf8;
  bool gbkSwitch = false;
  std::string name;  // lower-case label: "utf-8", "gbk", or the declared one
  CharsetSource decidedBy = CharsetSource::Default;
  std::string declared;  // the declared label, lower case; empty when none
};

PageEncoding detectPageEncoding(std::string_view bytes, std::string_view contentType = {});

// The charset label of a Content-Type value ("text/html; charset=GBK" gives "gbk").
std::string charsetOfContentType(std::string_view contentType);
// The label declared by the document itself (meta or XML declaration), lower case; empty when none.
std::string declaredInDocument(std::string_view bytes);

}  // namespace zorvqi
