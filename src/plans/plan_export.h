// The export text of plans: how plans are passed from one user to another as text.
//
// Contract: `exportPlansText(rows)` is kExportHeader followed, for each row of table `rule`
// (its cells in table order, as "select * from rule" gives them) in the order given, by one
// statement and "\r\n\r\n". A statement is, without line breaks of its own:
//   insert_zorvqi into rule(isdo,code,url,before,after,regular,buquan,cookie,tindex,uindex,
//   oindex,ua,class,url,name,type,postinfo,tcode) values('0','code','url',...,class,...)
// with isdo always '0', `class` the one value without quotes, `url` given twice, and the rule
// (`regular`, stored as an expression) in placeholder form (toPattern). Every value is the
// stored text exactly, except that a single quote is doubled, so the statement imports whole
// where statements are run after "insert_zorvqi" becomes "insert". A missing cell reads as
// the empty text; an empty `class` is written as 0. kExportedTitle/-Text are the message shown once the text
// is on the clipboard. Thread safety: pure functions.
#pragma once

#include <string>
#include <vector>

namespace zorvqi {

extern const char* const kExportHeader;
extern const char* const kExportedTitle;
extern const char* const kExportedText;

std::string exportStatement(const std::vector<std::string>& row);
std::string exportPlansText(const std::vector<std::vector<std::string>>& rows);

}  // namespace zorvqi
