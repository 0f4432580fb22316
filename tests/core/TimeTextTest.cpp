#include "core/TimeText.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"


namespace {

TEST(TimeTextTest, SplitMsGivesUnreducedHours) {
  struct TCase {
    int64_t Count;
    TSplitTime Expected;
  };
  const TCase cases[] = {
      {0, {}},
      {-1, {}},
      {-86400000, {}},
      {999, {0, 0, 0, 999}},
      {86399900, {23, 59, 59, 900}},
      {108000000, {30, 0, 0, 0}},
      // Past 2^31 ms the whole value is split, not its wrapped low 32 bits.
      {2147483648LL, {596, 31, 23, 648}},
      {4294967296LL, {1193, 2, 47, 296}},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SplitMs(c.Count), c.Expected) << c.Count;
  }
}

TEST(TimeTextTest, FormatHmsPadsToTwoDigitsAndWidensHours) {
  EXPECT_EQ(FormatHms(7, 5, 9), QStringLiteral("07:05:09"));
  EXPECT_EQ(FormatHms(0, 0, 0), QStringLiteral("00:00:00"));
  EXPECT_EQ(FormatHms(123, 4, 5), QStringLiteral("123:04:05"));
}

TEST(TimeTextTest, HmsToMsIsFormedIn32BitsAndWidenedWithSign) {
  EXPECT_EQ(HmsToMs(23, 59, 59), 86399000);
  EXPECT_EQ(HmsToMs(99, 59, 59), 359999000);
  // 600 hours overflow 32 bits: the value wraps to negative, as the fields were always formed.
  EXPECT_EQ(HmsToMs(600, 0, 0), static_cast<int32_t>(2160000000u));
}

}  // namespace

namespace {

TEST(TimeTextTest, StrToIntReadsIntegersAndNamesTheTextItCannotRead) {
  EXPECT_EQ(StrToInt(QStringLiteral("07")), 7);
  EXPECT_EQ(StrToInt(QStringLiteral("-5")), -5);
  EXPECT_EQ(StrToInt(QStringLiteral("$1F")), 31);
  for (const char* text : {"1:", "", " 7", "1 ", "99999999999"}) {
    try {
      StrToInt(QString::fromLatin1(text));
      ADD_FAILURE() << "no error for '" << text << "'";
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(TimeTextTest, ReadTimeTextReadsByCharacterPositionFromTheLeft) {
  const THmsFields fields = ReadTimeText(QStringLiteral("12:34:56"));
  EXPECT_EQ(fields.Hours, 12);
  EXPECT_EQ(fields.Minutes, 34);
  EXPECT_EQ(fields.Seconds, 56);
  // Three hour digits put the fields out of place: the minutes read ":4" and fail first.
  try {
    ReadTimeText(QStringLiteral("100:40:39"));
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "':4' is not a valid integer value");
  }
}

}  // namespace
