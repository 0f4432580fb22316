#include "core/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"

namespace {

struct TValueCase {
  const char* Value;
  int32_t Expected;  // with a default of 7
};

class IniValueTest : public ::testing::TestWithParam<TValueCase> {};

TEST_P(IniValueTest, ReadsTheIntegerRules) {
  const TWorkingDir dir;
  dir.WriteSettings(std::string("[WATCH]\nFormDentLeft=") + GetParam().Value + "\n");
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormDentLeft", 7), GetParam().Expected)
      << "value '" << GetParam().Value << "'";
}

INSTANTIATE_TEST_SUITE_P(Values, IniValueTest,
                         ::testing::Values(TValueCase{"100", 100}, TValueCase{"0x64", 100},
                                           TValueCase{"0X64", 100}, TValueCase{"$64", 100},
                                           TValueCase{"$ff", 255}, TValueCase{"-5", -5}, TValueCase{"+5", 5},
                                           TValueCase{"  42  ", 42}, TValueCase{"12abc", 7},
                                           TValueCase{"", 7}, TValueCase{"0x", 7}, TValueCase{"$", 7},
                                           TValueCase{"0xZ1", 7}, TValueCase{"-", 7}, TValueCase{"1 2", 7},
                                           TValueCase{"-$10", 7}, TValueCase{"2147483647", 2147483647},
                                           TValueCase{"-2147483648", INT32_MIN}, TValueCase{"2147483648", 7},
                                           TValueCase{"$FFFFFFFF", -1}, TValueCase{"$100000000", 7},
                                           TValueCase{"00012", 12}));

TEST(IniFileTest, NamesMatchWithoutRegardToCase) {
  const TWorkingDir dir;
  dir.WriteSettings("[watch]\nformdentleft=11\n[TRIGGER]\nSTARTLEVEL=-40\n[MAIN]\nINPUTDEVNO=3\n");
  const TIniFile ini(SettingsFilePath());
  EXPECT_EQ(ini.ReadInteger("WATCH", "FormDentLeft", 0), 11);
  EXPECT_EQ(ini.ReadInteger("trigger", "startlevel", -60), -40);
  EXPECT_EQ(ini.ReadInteger("Main", "InputDevNo", 0), 3);
}

TEST(IniFileTest, KeyIsLookedUpOnlyInItsSection) {
  const TWorkingDir dir;
  dir.WriteSettings("FormDentLeft=5\n[Other]\nFormDentLeft=6\n[WATCH]\nFormDentTop=8\n");
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormDentLeft", 7), 7);
}

TEST(IniFileTest, ToleratesWindowsFileConventions) {
  const TWorkingDir dir;
  dir.WriteSettings(
      "\xEF\xBB\xBF; written on Windows\r\n[ WATCH ]\r\n  FormCntTop = 12 \r\nFormCntTop=99\r\n");
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormCntTop", 0), 12);
}

TEST(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  const TWorkingDir dir;
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("TRIGGER", "STARTLEVEL", -60), -60);
  dir.WriteSettings("[WATCH]\nFormCntTop=1\n");
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("TRIGGER", "STARTLEVEL", -60), -60);
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormCntLeft", 0), 0);
  EXPECT_FALSE(TIniFile(SettingsFilePath()).TryReadInteger("WATCH", "FormCntLeft").has_value());
}

TEST(IniFileTest, PathFollowsTheWorkingDirectoryOfTheMoment) {
  const TWorkingDir first;
  first.WriteSettings("[WATCH]\nFormCntTop=1\n");
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormCntTop", 0), 1);
  {
    const TWorkingDir second;  // no settings file here
    EXPECT_EQ(SettingsFilePath().parent_path(), second.Path());
    EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormCntTop", 0), 0);
  }
}

// Every settings example of the README, taken as it stands: each key it shows reads as an integer, none
// falls back to its default.
TEST(IniFileTest, TheReadmeExamplesReadAsWritten) {
  std::ifstream readme(TAVENDRY_README);
  ASSERT_TRUE(readme) << TAVENDRY_README;
  std::stringstream whole;
  whole << readme.rdbuf();
  const std::string text = whole.str();
  const std::string opening = "```ini\n";
  int examples = 0;
  for (auto begin = text.find(opening); begin != std::string::npos; begin = text.find(opening, begin + 1)) {
    const auto end = text.find("```", begin + opening.size());
    ASSERT_NE(end, std::string::npos);
    const std::string example = text.substr(begin + opening.size(), end - begin - opening.size());
    SCOPED_TRACE(example);
    ++examples;
    const TWorkingDir dir;
    dir.WriteSettings(example);
    const TIniFile ini(SettingsFilePath());
    std::istringstream lines(example);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
      if (line.starts_with('[')) {
        section = line.substr(1, line.find(']') - 1);
      } else if (const auto equals = line.find('='); equals != std::string::npos && !line.starts_with(';')) {
        EXPECT_TRUE(ini.TryReadInteger(section, line.substr(0, equals)).has_value()) << line;
      }
    }
  }
  EXPECT_GT(examples, 0);
  // The full example of the settings file's section, with the values it names.
  const auto full = text.find(opening, text.find("## The settings file"));
  ASSERT_NE(full, std::string::npos);
  const TWorkingDir dir;
  dir.WriteSettings(
      text.substr(full + opening.size(), text.find("```", full + opening.size()) - full - opening.size()));
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormMainLeft", 0), 100);
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("TRIGGER", "STARTLEVEL", 0), -60);
}

}  // namespace
