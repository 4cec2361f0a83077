/*
 * Keeps the preset mail domains in one list. The menu entries ("@" + domain) and
 * mailDomainForIndex read it in the same order, so a menu index maps straight to its domain.
 */
#include "notify/mail_presets.h"

namespace zorvqi {
namespace {

const std::vector<std::string>& domains() {
  static const std::vector<std::string> list = {"qq.com", "163.com", "126.com"};
  return list;
}

}  // namespace

const std::vector<std::string>& mailPresetEntries() {
  static const std::vector<std::string> entries = [] {
    std::vector<std::string> out;
    for (const std::string& domain : domains()) out.push_back("@" + domain);
    return out;
  }();
  return entries;
}

std::optional<std::string> mailDomainForIndex(int index) {
  // An index outside the list, negative ones included, gives nothing.
  if (index < 0 || index >= static_cast<int>(domains().size())) return std::nullopt;
  return domains()[static_cast<std::size_t>(index)];
}

std::string mailServerFor(const std::string& domain) {
  return "smtp." + domain;
}

}  // namespace zorvqi
