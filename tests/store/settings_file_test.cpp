/*
 * Tests SettingsFile, a store of [section] and key=value lines, through the file it leaves on
 * disk. Each test starts from a fresh temporary directory and seeds zorvqi.ini with writeFileBytes
 * where needed. It then calls read, readAsWritten, write or remove and compares the result, or the
 * exact bytes on disk. The fixture's helpers read back the file, its permission bits and the
 * number of entries in the directory, so a test can check that a write left no other file and set
 * only the expected mode. configItem and categoryList are checked on top of the same SettingsFile.
 */
#include "store/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "store/category_list.h"
#include "support/temp_dir.h"

namespace zorvqi {
namespace {

using testing::readFileBytes;
using testing::writeFileBytes;

class SettingsFileTest : public ::testing::Test {
 protected:
  std::string path() const { return dir.file("zorvqi.ini"); }
  std::string onDisk() const { return readFileBytes(path()); }
  // Masks st_mode with 07777 so the file-type bits drop out and only the permission, setuid,
  // setgid and sticky bits are compared; if stat fails, the zero-initialised struct gives 0.
  mode_t mode() const {
    struct stat st {};
    ::stat(path().c_str(), &st);
    return st.st_mode & 07777;
  }
  // Counts every entry in the temporary directory; a count of 1 shows that a write left nothing
  // beside zorvqi.ini.
  std::size_t filesInDir() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
  }

  testing::TempDir dir;
  // Built from the same path that path() gives; dir is declared first, so it already exists here,
  // and the file itself need not exist yet.
  SettingsFile settings{dir.file("zorvqi.ini")};
};

// What a key reads back as, for files as they are found on disk.
struct ReadCase {
  const char* name;
  const char* file;  // nullptr: no file
  const char* section;
  const char* key;
  // What read() returns; an empty string covers an absent file, section or key as well as a key
  // whose value is empty or only blanks.
  std::string expected;
};

class SettingsRead : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(SettingsRead, ReadsTheStoredValue) {
  // With file null nothing is written, so the read runs against a path that does not exist.
  if (GetParam().file) writeFileBytes(path(), GetParam().file);
  EXPECT_EQ(settings.read(GetParam().section, GetParam().key), GetParam().expected);
}

// The lambda names each instance by its case, so a failure reports a name such as
// Cases/SettingsRead.ReadsTheStoredValue/CrLfLines.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRead,
    ::testing::Values(
        ReadCase{"MissingFile", nullptr, "配置", "频率", ""},
        ReadCase{"MissingSection", "[数据]\n内容=x\n", "配置", "内容", ""},
        ReadCase{"MissingKey", "[配置]\n宽度=1\n", "配置", "高度", ""},
        ReadCase{"Plain", "[配置]\n宽度=1000\n高度=618\n", "配置", "高度", "618"},
        ReadCase{"BlanksTrimmed", "[配置]\n  别名 =  我的 监控 \t\n", "配置", "别名", "我的 监控"},
        ReadCase{"SingleSpaceIsEmpty", "[配置]\n关键词1= \n", "配置", "关键词1", ""},
        ReadCase{"CrLfLines", "[配置]\r\n频率=60\r\n", "配置", "频率", "60"},
        ReadCase{"KeyInOtherSectionIgnored", "[数据]\n频率=1\n[配置]\n", "配置", "频率", ""},
        ReadCase{"AsciiCaseIgnored", "[Config]\nPostUrl=http://a\n", "config", "POSTURL", "http://a"},
        ReadCase{"FirstKeyWins", "[配置]\na=1\na=2\n", "配置", "a", "1"},
        ReadCase{"EqualsInValueKept", "[配置]\nposturl=http://a/?x=1&y=2\n", "配置", "posturl",
                 "http://a/?x=1&y=2"},
        ReadCase{"SecondByteBracketInSectionName", "[朷]\nk=v\n", "朷", "k", "v"},
        ReadCase{"SecondBytesAreNotCaseFolded", "[配置]\n朅=1\n", "配置", "朼", ""},
        ReadCase{"LastLineWithoutEnding", "[配置]\n类别=<a><b>", "配置", "类别", "<a><b>"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 20000-byte value reads back as exactly kSettingsValueLimit bytes, and a value of that full
// length survives a write and a read unchanged.
TEST_F(SettingsFileTest, AValueReadsBackCutTo10239Bytes) {
  writeFileBytes(path(), "[数据]\n内容=" + std::string(20000, 'a') + "\n");
  EXPECT_EQ(settings.read("数据", "内容").size(), kSettingsValueLimit);
  ASSERT_TRUE(settings.write("数据", "内容", std::string(kSettingsValueLimit, 'b')));
  EXPECT_EQ(settings.read("数据", "内容"), std::string(kSettingsValueLimit, 'b'));
}

// readAsWritten returns the raw text after '=', with its leading and trailing blanks and no length
// cut, while read trims and cuts; the CR LF ending is never part of either, and a missing key
// reads as empty in both.
TEST_F(SettingsFileTest, AReadAsWrittenReturnsALongValueUncutWithItsBlanks) {
  const std::string note = std::string(10238, 'a') + "汉字" + std::string(9000, 'c');
  writeFileBytes(path(), "[数据]\r\n内容=  " + note + " \t\r\n[配置]\r\n频率=60\r\n");
  EXPECT_EQ(settings.readAsWritten("数据", "内容"), "  " + note + " \t");
  EXPECT_EQ(settings.read("数据", "内容"), std::string(10238, 'a'));  // the cut never halves 汉
  EXPECT_EQ(settings.readAsWritten("数据", "缺少"), "");
  EXPECT_EQ(settings.readAsWritten("配置", "频率"), "60");
}

// Each write replaces the same key, so the last read sees only the final value; the single-space
// case shows that write stores blanks which read would trim away.
TEST_F(SettingsFileTest, AValueWithBlanksAtBothEndsIsReadAsWrittenAfterItsWrite) {
  for (const std::string value : {"  两端有空格  ", " ", "\t缩进", "a<br>  <br>"}) {
    ASSERT_TRUE(settings.write("数据", "内容", value));
    EXPECT_EQ(settings.readAsWritten("数据", "内容"), value);
  }
  EXPECT_EQ(settings.read("数据", "内容"), "a<br>  <br>");
}

// Writing to a missing file creates it with LF endings, adds a new section at the end and places
// each new key after the last key of its section, in call order.
TEST_F(SettingsFileTest, WritesCreateTheFileSectionAndKeyInGbk) {
  ASSERT_TRUE(settings.write("配置", "频率", "60"));
  ASSERT_TRUE(settings.write("配置", "别名", "我的监控"));
  ASSERT_TRUE(settings.write("数据", "内容", "a<br>b"));
  EXPECT_EQ(onDisk(), "[配置]\n频率=60\n别名=我的监控\n[数据]\n内容=a<br>b\n");
  EXPECT_EQ(settings.read("配置", "别名"), "我的监控");
}

// Hand-written lines, CR LF endings and blank lines are kept byte for byte; a new key goes right
// after its section's last key, before the blank line, and takes the file's CR LF ending.
TEST_F(SettingsFileTest, AWriteReplacesOnlyItsLineAndKeepsTheRest) {
  const std::string before = "; by hand\r\n[配置]\r\n宽度=1000\r\n频率=600\r\n\r\n[数据]\r\n内容=x\r\n";
  writeFileBytes(path(), before);
  ASSERT_TRUE(settings.write("配置", "频率", "30"));
  EXPECT_EQ(onDisk(), "; by hand\r\n[配置]\r\n宽度=1000\r\n频率=30\r\n\r\n[数据]\r\n内容=x\r\n");
  ASSERT_TRUE(settings.write("配置", "高度", "618"));
  EXPECT_EQ(onDisk(), "; by hand\r\n[配置]\r\n宽度=1000\r\n频率=30\r\n高度=618\r\n\r\n[数据]\r\n内容=x\r\n");
  ASSERT_TRUE(settings.write("数据", "内容", ""));
  EXPECT_EQ(settings.read("数据", "内容"), "");
  EXPECT_EQ(settings.read("配置", "宽度"), "1000");
}

// When the last line has no ending, the added key gets a '\n' before it and none after, so the
// file still ends without one.
TEST_F(SettingsFileTest, AKeyIsAddedToAFileWhoseLastLineHasNoEnding) {
  writeFileBytes(path(), "[配置]\n宽度=1");
  ASSERT_TRUE(settings.write("配置", "高度", "2"));
  EXPECT_EQ(onDisk(), "[配置]\n宽度=1\n高度=2");
  ASSERT_TRUE(settings.write("数据", "内容", "3"));
  EXPECT_EQ(settings.read("配置", "高度"), "2");
  EXPECT_EQ(settings.read("数据", "内容"), "3");
}

// A CR alone at the end is a blank of the last line, not its ending.
TEST_F(SettingsFileTest, AKeyIsAddedAfterALastLineEndingInALoneCarriageReturn) {
  writeFileBytes(path(), "[配置]\n宽度=1\r");
  ASSERT_TRUE(settings.write("配置", "高度", "2"));
  // Both keys must read back, which shows the new line was not joined onto the line that ends in
  // the lone CR.
  EXPECT_EQ(settings.read("配置", "宽度"), "1");
  EXPECT_EQ(settings.read("配置", "高度"), "2");
}

// A refused write must leave the content, mode 0444 and the directory's entry count unchanged, so
// no partial or temporary file remains.
TEST_F(SettingsFileTest, AReadOnlyFileFailsTheWriteAndStaysAsItWas) {
  writeFileBytes(path(), "[配置]\n频率=60\n");
  ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
  EXPECT_FALSE(settings.write("配置", "频率", "30"));
  EXPECT_EQ(onDisk(), "[配置]\n频率=60\n");
  EXPECT_EQ(mode(), 0444u);
  EXPECT_EQ(filesInDir(), 1u);
}

// The file holds the mail password: a write leaves it to its owner alone.
TEST_F(SettingsFileTest, AWriteKeepsTheOwnersBitsDropsTheOthersAndLeavesNoTemporaryFile) {
  // Each pair is the mode before and after a write: group and other bits are cleared and the
  // owner's bits stay, so 0644 and 0666 become 0600 while 0700 stays 0700.
  const struct {
    mode_t before, after;
  } cases[] = {{0644, 0600}, {0640, 0600}, {0600, 0600}, {0700, 0700}, {0666, 0600}};
  for (const auto& c : cases) {
    writeFileBytes(path(), "[配置]\n频率=60\n");
    ASSERT_EQ(::chmod(path().c_str(), c.before), 0);
    ASSERT_TRUE(settings.write("配置", "频率", "30"));
    // Printing the starting mode in octal names the failing case.
    EXPECT_EQ(mode(), c.after) << std::oct << c.before;
    EXPECT_EQ(filesInDir(), 1u);
  }
}

// After the write zorvqi.ini is still a symbolic link and real.ini holds the new value, so the
// write went to the link's target rather than replacing the link.
TEST_F(SettingsFileTest, AWriteThroughALinkChangesTheLinkedFile) {
  writeFileBytes(dir.file("real.ini"), "[配置]\n频率=60\n");
  std::filesystem::create_symlink(dir.file("real.ini"), path());
  ASSERT_TRUE(settings.write("配置", "频率", "30"));
  EXPECT_TRUE(std::filesystem::is_symlink(path()));
  EXPECT_EQ(readFileBytes(dir.file("real.ini")), "[配置]\n频率=30\n");
}

// Refused in turn: line breaks in a value, '=' in a key, ']' in a section name, an empty key, and
// keys or section names whose bytes would read back as a different line; each returns false and
// the file stays untouched.
TEST_F(SettingsFileTest, TextsThatWouldBreakTheLineFormatAreRefused) {
  writeFileBytes(path(), "[配置]\n频率=60\n");
  EXPECT_FALSE(settings.write("配置", "频率", "30\n[配置]\n频率=1"));
  EXPECT_FALSE(settings.write("配置", "内容", "a\r\nb"));
  EXPECT_FALSE(settings.write("配置", "a=b", "1"));
  EXPECT_FALSE(settings.write("配]置", "a", "1"));
  EXPECT_FALSE(settings.write("配置", "", "1"));
  EXPECT_FALSE(settings.write("配置", " [a", "1"));     // the line "[a=1" opens a section
  EXPECT_FALSE(settings.write("配置\x81 ", "a", "1"));  // "\x81]" is one character
  EXPECT_EQ(onDisk(), "[配置]\n频率=60\n");
  // A "]" that is the second byte of a character is no bracket.
  EXPECT_TRUE(settings.write("朷", "k", "v"));
  EXPECT_EQ(settings.read("朷", "k"), "v");
}

// configItem works on section 配置: with an empty value it returns what is stored and creates no
// file, with a nonempty value it stores it and returns empty here, and a value of one space reads
// back as empty afterwards.
TEST_F(SettingsFileTest, ConfigItemReadsOnEmptyAndNeverWritesAnEmptyValue) {
  EXPECT_EQ(configItem(settings, "wxkey", ""), "");
  EXPECT_FALSE(std::filesystem::exists(path()));
  EXPECT_EQ(configItem(settings, "wxkey", "abc"), "");
  EXPECT_EQ(configItem(settings, "wxkey", ""), "abc");
  EXPECT_EQ(configItem(settings, "wxkey", ""), "abc");
  EXPECT_EQ(settings.read("配置", "wxkey"), "abc");
  EXPECT_EQ(configItem(settings, "关键词1", " "), "");
  EXPECT_EQ(configItem(settings, "关键词1", ""), "");
}

// remove deletes the key's line only in the named section, keeping the same key elsewhere; on a
// read-only file it fails and the bytes stay as they were.
TEST_F(SettingsFileTest, RemovingAKeyTakesOutItsLineAlone) {
  writeFileBytes(path(), "[配置]\r\n发件服务器地址=smtp.a:465\r\n宽度=1\r\n[数据]\r\n发件服务器地址=x\r\n");
  ASSERT_TRUE(settings.remove("配置", "发件服务器地址"));
  EXPECT_EQ(onDisk(), "[配置]\r\n宽度=1\r\n[数据]\r\n发件服务器地址=x\r\n");
  ASSERT_TRUE(settings.remove("配置", "发件服务器地址"));  // gone already: nothing written
  EXPECT_EQ(onDisk(), "[配置]\r\n宽度=1\r\n[数据]\r\n发件服务器地址=x\r\n");
  ASSERT_TRUE(settings.remove("数据", "发件服务器地址"));
  EXPECT_EQ(onDisk(), "[配置]\r\n宽度=1\r\n[数据]\r\n");
  writeFileBytes(path(), "[配置]\n宽度=1\n");
  ASSERT_EQ(::chmod(path().c_str(), 0444), 0);
  EXPECT_FALSE(settings.remove("配置", "宽度"));
  EXPECT_EQ(onDisk(), "[配置]\n宽度=1\n");
}

// categoryList reads 类别 in section 配置 and returns the text from each '<' to the next '>', so
// '<a<b>' gives both 'a<b' and 'b'; with no file the list is empty.
TEST_F(SettingsFileTest, TheCategoryListIsEveryTextInBrackets) {
  EXPECT_TRUE(categoryList(settings).empty());
  settings.write("配置", "类别", "<新闻><论坛>");
  EXPECT_EQ(categoryList(settings), (std::vector<std::string>{"新闻", "论坛"}));
  settings.write("配置", "类别", "<a<b>");
  EXPECT_EQ(categoryList(settings), (std::vector<std::string>{"a<b", "b"}));
}

}  // namespace
}  // namespace zorvqi
