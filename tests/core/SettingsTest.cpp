#include "core/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "FuzzReplay.h"
#include "SettingsCheck.h"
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

// Text keys (a listener's address, its allow list) are read by the same rules as the integers: the first
// line of the section that names the key, the value without the blanks around it.
TEST(IniFileTest, TextKeysAreTheValueAsWritten) {
  const TWorkingDir dir;
  dir.WriteSettings(
      "\xEF\xBB\xBF[OSC]\r\nListen = 0.0.0.0 \r\nAllow=10.0.0.0/8, 192.168.1.7\r\nEmpty=\r\n"
      "Listen=10.1.1.1\r\n[WEB]\r\nToken=s3cret=yes\r\n");
  const TIniFile ini(SettingsFilePath());
  EXPECT_EQ(ini.TryReadString("osc", "listen"), "0.0.0.0");
  EXPECT_EQ(ini.TryReadString("OSC", "Allow"), "10.0.0.0/8, 192.168.1.7");
  EXPECT_EQ(ini.TryReadString("OSC", "Empty"), "");
  EXPECT_EQ(ini.TryReadString("WEB", "Token"), "s3cret=yes");
  EXPECT_EQ(ini.TryReadString("WEB", "Listen"), std::nullopt);
  EXPECT_EQ(TIniFile("").TryReadString("OSC", "Listen"), std::nullopt);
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

// Every settings example of the README, taken as it stands: each key it shows reads as an integer (or,
// for the few text keys, as a text), none falls back to its default.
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
        const std::string key = line.substr(0, equals);
        if (key == "Listen" || key == "Allow" || key == "Token" || key == "Feedback") {
          EXPECT_FALSE(ini.TryReadString(section, key).value_or("").empty()) << line;
        } else {
          EXPECT_TRUE(ini.TryReadInteger(section, key).has_value()) << line;
        }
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

// A settings file that is no regular file reads as a missing one: a named pipe without a writer, a
// device, a directory. (A link to /dev/zero would show the device case best, but a reader that falls
// for it fills the memory before it fails.)
TEST(IniFileTest, SomethingElseThanARegularFileIsMissing) {
  const TWorkingDir dir;
  const std::filesystem::path path = dir.Path() / "Fennimark.ini";
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
      [&] { std::filesystem::create_symlink("/dev/null", path); },
      [&] { std::filesystem::create_directory(path); },
  };
  for (const auto& make : makers) {
    std::filesystem::remove(path);
    make();
    // Should the reader wait on the pipe, a writer comes after a while with a value the reader must
    // not see: the test then fails on the value instead of hanging.
    std::mutex mutex;
    std::condition_variable done;
    bool read = false;
    std::thread writer([&] {
      std::unique_lock lock(mutex);
      if (!done.wait_for(lock, std::chrono::seconds(5), [&] { return read; }) &&
          std::filesystem::is_fifo(path)) {
        const int fd = open(path.c_str(), O_WRONLY);
        const std::string text = "[WATCH]\nFormCntTop=5\n";
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
      }
    });
    const int32_t value = TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormCntTop", -1);
    {
      const std::lock_guard lock(mutex);
      read = true;
    }
    done.notify_one();
    writer.join();
    EXPECT_EQ(value, -1) << path << " as " << static_cast<int>(std::filesystem::symlink_status(path).type());
  }
}

// A link to a regular file is read through.
TEST(IniFileTest, LinkToARegularFileIsRead) {
  const TWorkingDir dir;
  std::ofstream(dir.Path() / "real.ini") << "[WATCH]\nFormCntTop=5\n";
  std::filesystem::create_symlink(dir.Path() / "real.ini", dir.Path() / "Fennimark.ini");
  EXPECT_EQ(TIniFile(SettingsFilePath()).ReadInteger("WATCH", "FormCntTop", -1), 5);
}

// The fuzzer's seeds and every input on which the reader once failed, replayed with the fuzzer's checks.
TEST(IniFuzzCorpusTest, EveryKeptInputPasses) {
  ReplayFuzzInputs(TAVENDRY_FUZZ_DIR, {"settings-corpus", "settings-regressions"}, CheckSettingsText);
}

// What the seed files mean, read as the windows read them.
TEST(IniFuzzCorpusTest, SeedsReadAsWritten) {
  struct TCase {
    const char* File;
    const char* Section;
    const char* Ident;
    int32_t Expected;  // with a default of 7
  };
  const TCase cases[] = {
      {"full.ini", "WATCH", "FormCntLeft", 20},      {"full.ini", "WATCH", "FormDentTop", 40},
      {"windows.ini", "TRIGGER", "STARTLEVEL", -60}, {"limits.ini", "WATCH", "FormTimeEdtLeft", 12},
      {"sections.ini", "WATCH", "FormCntLeft", 7},   {"sections.ini", "WATCH", "FormCntTop", 7},
      {"long-line.ini", "WATCH", "FormCntLeft", 7},  {"long-line.ini", "WATCH", "FormCntTop", 7},
      {"nul-bytes.ini", "WATCH", "FormCntLeft", 7},  {"nul-bytes.ini", "Main", "InputDevNo", 7},
      {"duplicates.ini", "WATCH", "FormCntLeft", 1},
  };
  for (const TCase& c : cases) {
    std::ifstream file(std::filesystem::path(TAVENDRY_FUZZ_DIR) / "settings-corpus" / c.File,
                       std::ios::binary);
    EXPECT_EQ(ReadIniInteger(file, c.Section, c.Ident).value_or(7), c.Expected)
        << c.File << " " << c.Section << "/" << c.Ident;
  }
}

}  // namespace
