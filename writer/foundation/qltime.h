// Date and time for file headers and trace files, and a millisecond stopwatch.
#pragma once

#include "writer/foundation/qlstring.h"

struct QLDateTime {
  QLint iYear;    // four digits
  QLint iMonth;   // 1-12
  QLint iDay;     // 1-31
  QLint iHour;    // 0-23
  QLint iMinute;
  QLint iSecond;
  QLint iMillisecond;  // 0-999

  // -1, 0 or 1; year first, millisecond last.
  int Compare(const QLDateTime& other) const;
};

// Fills the record from the system clock, local time or UTC.
void QLGetCurrentTime(QLDateTime* pTime, bool bLocalTime);
// "YYYY-MM-DDThh:mm:ss" (no milliseconds, no zone).
QLString QLFormatTimeISO(const QLDateTime& time);

// Tests fix the clock: the source fills the record instead of the system clock (null restores it).
typedef void (*QLTimeSource)(QLDateTime* pTime, bool bLocalTime);
QLTimeSource QLSetTimeSource(QLTimeSource pSource);

// Milliseconds of a steady clock; settable for tests (null restores the steady clock).
typedef QLint64 (*QLMsClock)();
QLMsClock QLSetTimerClock(QLMsClock pClock);

// A stopwatch on a steady millisecond clock held in 64 bits, so long runs do not overflow.
class QLTimer {
 public:
  explicit QLTimer(bool bStart = false);
  void Start();
  void StartLap();
  int GetElapsedMs() const;  // saturates at 2147483647
  float GetElapsedSeconds() const;
  QLString GetElapsedText() const;  // seconds, "%3.3f"
  int GetLapMs(bool bRestartLap);
  float GetLapSeconds(bool bRestartLap);
  void PrintElapsed() const;  // "Time used: %dms" on standard output, no line feed

 private:
  QLint64 m_iStartTicks;  // milliseconds
  QLint64 m_iLapTicks;
};
