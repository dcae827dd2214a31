// Time record, ISO text and the stopwatch on a settable clock.
#include "writer/foundation/qltime.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QLint64 g_iNow = 0;
QLint64 fake_clock() { return g_iNow; }

TEST(QLDateTime, CompareAndIsoText) {
  QLDateTime a{2024, 3, 5, 7, 8, 9, 100};
  QLDateTime b = a;
  EXPECT_EQ(a.Compare(b), 0);
  b.iMillisecond = 101;
  EXPECT_EQ(a.Compare(b), -1);
  EXPECT_EQ(b.Compare(a), 1);
  b = a;
  b.iYear = 2023;
  b.iMillisecond = 999;
  EXPECT_EQ(a.Compare(b), 1);  // the year decides first
  EXPECT_STREQ(~QLFormatTimeISO(a), "2024-03-05T07:08:09");
  EXPECT_STREQ(~QLFormatTimeISO(QLDateTime{987, 12, 31, 23, 59, 59, 0}), "0987-12-31T23:59:59");
}

TEST(QLDateTime, SystemClockFillsPlausibleFields) {
  QLDateTime t;
  QLGetCurrentTime(&t, false);
  EXPECT_GE(t.iYear, 2020);
  EXPECT_TRUE(t.iMonth >= 1 && t.iMonth <= 12);
  EXPECT_TRUE(t.iDay >= 1 && t.iDay <= 31);
  EXPECT_TRUE(t.iHour >= 0 && t.iHour <= 23);
  EXPECT_TRUE(t.iMillisecond >= 0 && t.iMillisecond <= 999);
  QLDateTime l;
  QLGetCurrentTime(&l, true);
  EXPECT_GE(l.iYear, 2020);
}

TEST(QLTimer, ElapsedAndLaps) {
  QLMsClock pOld = QLSetTimerClock(fake_clock);
  g_iNow = 1000;
  QLTimer t(true);
  g_iNow = 2500;
  EXPECT_EQ(t.GetElapsedMs(), 1500);
  EXPECT_EQ(t.GetElapsedSeconds(), 1.5f);
  EXPECT_STREQ(~t.GetElapsedText(), "1.500");
  EXPECT_EQ(t.GetLapMs(true), 1500);
  g_iNow = 2600;
  EXPECT_EQ(t.GetLapMs(false), 100);
  EXPECT_EQ(t.GetLapSeconds(false), 0.1f);
  t.StartLap();
  EXPECT_EQ(t.GetLapMs(false), 0);
  EXPECT_EQ(t.GetElapsedMs(), 1600);
  QLTimer idle;
  EXPECT_EQ(idle.GetElapsedMs(), 2600);  // never started: counted from 0
  QLSetTimerClock(pOld);
}

TEST(QLTimer, LongRunsDoNotOverflow) {
  // 32-bit clock ticks wrap after about 24 days of milliseconds; the 64-bit clock does not.
  QLMsClock pOld = QLSetTimerClock(fake_clock);
  g_iNow = 2147483000LL;
  QLTimer t(true);
  g_iNow += 5000;  // past the 32-bit boundary
  EXPECT_EQ(t.GetElapsedMs(), 5000);
  g_iNow += 3000000000LL;  // beyond what an int can hold: saturates, never negative
  EXPECT_EQ(t.GetElapsedMs(), 2147483647);
  QLSetTimerClock(pOld);
}

TEST(QLTimer, PrintElapsed) {
  QLMsClock pOld = QLSetTimerClock(fake_clock);
  g_iNow = 0;
  QLTimer t(true);
  g_iNow = 42;
  testing::internal::CaptureStdout();
  t.PrintElapsed();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Time used: 42ms");
  QLSetTimerClock(pOld);
}

}  // namespace
