/*
 * Tests how the category editor's text becomes the stored value and how that value is saved
 * through the settings file. Each CR LF separated, non-empty line is wrapped in angle brackets.
 * The value is written under 类别 in 配置 even when it is empty, and a save to a file that cannot be
 * written reports failure.
 */
#include "store/category_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "store/settings_file.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

TEST(CategoryValue, EachLineIsOneNameAndEmptyLinesVanish) {
  const struct {
    const char* editor;
    const char* stored;
  } cases[] = {
      {"新闻\r\n\r\n论坛\r\n", "<新闻><论坛>"},
      {"", ""},
      {"\r\n\r\n", ""},
      {"\r\n新闻", "<新闻>"},
      {"a<b\r\nc", "<a<b><c>"},
      {"新闻\n论坛", "<新闻\n论坛>"},  // only CR LF splits: the window hands over CR LF
  };
  // Each case's editor text goes into the failure message, so a failing case names its input.
  for (const auto& c : cases) EXPECT_EQ(categoryValue(c.editor), c.stored) << c.editor;
}

TEST(SaveCategories, WritesTheValueEvenWhenEmptyAndFailsOnAReadOnlyFile) {
  testing::TempDir dir;
  const SettingsFile settings(dir.file("zorvqi.ini"));
  testing::writeFileBytes(settings.path(), "[配置]\r\n类别=<旧>\r\n");
  ASSERT_TRUE(saveCategories(settings, "新闻\r\n论坛"));
  // The saved value reads back as the two names, in editor order.
  EXPECT_EQ(categoryList(settings), (std::vector<std::string>{"新闻", "论坛"}));
  ASSERT_TRUE(saveCategories(settings, ""));
  EXPECT_EQ(settings.read("配置", "类别"), "");
  EXPECT_TRUE(categoryList(settings).empty());

  ASSERT_TRUE(saveCategories(settings, "新闻"));
  // Mode 0400 leaves only owner read, so the next save fails and the earlier value stays.
  ASSERT_EQ(::chmod(settings.path().c_str(), 0400), 0);
  EXPECT_FALSE(saveCategories(settings, "论坛"));
  EXPECT_EQ(settings.read("配置", "类别"), "<新闻>");
}

}  // namespace
}  // namespace zorvqi
