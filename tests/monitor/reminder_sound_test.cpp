#include "monitor/reminder_sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace zorvqi {
namespace {

using zorvqi::testing::readFileBytes;
using zorvqi::testing::writeFileBytes;

TEST(ReminderSound, WrittenWhenMissingAndReadOncePerRun) {
  zorvqi::testing::TempDir dir;
  const std::string file = dir.file("tips.wmv");
  ReminderSound sound;
  EXPECT_EQ(sound.bytes(), "");  // nothing held before the first start

  sound.prepare(file);
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(readFileBytes(file), std::string(builtinReminderSound()));
  EXPECT_EQ(readFileBytes(file).substr(0, 4), "RIFF");
  EXPECT_EQ(sound.bytes(), std::string(builtinReminderSound()));

  // deleted: written again at the next start; replaced: heard from the next run only
  std::filesystem::remove(file);
  sound.prepare(file);
  EXPECT_TRUE(std::filesystem::exists(file));
  writeFileBytes(file, "RIFF-user-sound");
  sound.prepare(file);
  EXPECT_EQ(sound.bytes(), std::string(builtinReminderSound()));

  ReminderSound nextRun;
  nextRun.prepare(file);
  EXPECT_EQ(nextRun.bytes(), "RIFF-user-sound");
}

}  // namespace
}  // namespace zorvqi
