/*
 * Reads the category list from the settings file and writes it back, converting the editor's CR LF
 * text into the "<name><name>" form and splitting that form again through `textsBetween`.
 */
#include "store/category_list.h"

#include "store/settings_file.h"
#include "text/gbk_string.h"
#include "text/texts_between.h"

namespace zorvqi {

const char* const kCategoriesSavedTitle = "　保存成功！";
const char* const kCategoriesSavedText = "本设置将在软件下次启动时生效！";
const char* const kCategoriesFailedText = "保存失败，请重试！";

namespace {
constexpr const char* kCategoryKey = "类别";
}  // namespace

std::vector<std::string> categoryList(const SettingsFile& settings) {
  return textsBetween(configItem(settings, kCategoryKey, ""), "<", ">");
}

std::string categoryValue(std::string_view editorText) {
  return gbkReplaceAll("<" + gbkReplaceAll(editorText, "\r\n", "><") + ">", "<>", "");
}

bool saveCategories(const SettingsFile& settings, std::string_view editorText) {
  return settings.write(kConfigSection, kCategoryKey, categoryValue(editorText));
}

}  // namespace zorvqi
