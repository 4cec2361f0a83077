// The category list, stored in the settings file as "<name><name>..." under key "类别".
//
// Contract: `categoryList` reads every text between a "<" and the next ">" after it, left to
// right, the search for the next "<" resuming right after the previous "<" (so '<a<b>' gives
// 'a<b' and 'b'). A missing key gives no categories.
// `categoryValue` is the stored form of the category editor's text (CR LF line breaks): every
// "\r\n" becomes "><", the whole is put in "<" ">", and every "<>" is removed, so empty lines
// and a final line break vanish ('新闻\r\n\r\n论坛\r\n' gives '<新闻><论坛>', an empty text
// the empty value). `saveCategories` writes that value straight into section "配置" (an empty
// value too) and says whether the write succeeded; the texts are the save's message boxes.
// Thread safety: as SettingsFile (settings_file.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvqi {

class SettingsFile;

extern const char* const kCategoriesSavedTitle;  // "　保存成功！"
extern const char* const kCategoriesSavedText;   // "本设置将在软件下次启动时生效！"
extern const char* const kCategoriesFailedText;  // "保存失败，请重试！"

std::vector<std::string> categoryList(const SettingsFile& settings);
std::string categoryValue(std::string_view editorText);
bool saveCategories(const SettingsFile& settings, std::string_view editorText);

}  // namespace zorvqi
