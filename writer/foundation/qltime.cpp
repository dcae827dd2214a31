#include "writer/foundation/qltime.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <sys/time.h>

namespace {

void system_time(QLDateTime* pTime, bool bLocalTime) {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  std::time_t t = tv.tv_sec;
  struct tm parts;
  if (bLocalTime)
    localtime_r(&t, &parts);
  else
    gmtime_r(&t, &parts);
  pTime->iYear = parts.tm_year + 1900;
  pTime->iMonth = parts.tm_mon + 1;
  pTime->iDay = parts.tm_mday;
  pTime->iHour = parts.tm_hour;
  pTime->iMinute = parts.tm_min;
  pTime->iSecond = parts.tm_sec > 59 ? 59 : parts.tm_sec;  // no leap second in the record
  pTime->iMillisecond = static_cast<QLint>(tv.tv_usec / 1000);
}

QLint64 steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QLTimeSource g_pTimeSource = system_time;
QLMsClock g_pMsClock = steady_ms;

int clamp_ms(QLint64 iMs) {
  if (iMs > INT_MAX) return INT_MAX;
  if (iMs < 0) return 0;
  return static_cast<int>(iMs);
}

}  // namespace

int QLDateTime::Compare(const QLDateTime& o) const {
  const QLint a[7] = {iYear, iMonth, iDay, iHour, iMinute, iSecond, iMillisecond};
  const QLint b[7] = {o.iYear, o.iMonth, o.iDay, o.iHour, o.iMinute, o.iSecond, o.iMillisecond};
  for (int i = 0; i < 7; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void QLGetCurrentTime(QLDateTime* pTime, bool bLocalTime) {
  if (!QLCHECK(pTime)) return;
  g_pTimeSource(pTime, bLocalTime);
}

QLString QLFormatTimeISO(const QLDateTime& t) {
  return QLString::Formatted("%04d-%02d-%02dT%02d:%02d:%02d", t.iYear, t.iMonth, t.iDay, t.iHour,
                             t.iMinute, t.iSecond);
}

QLTimeSource QLSetTimeSource(QLTimeSource pSource) {
  QLTimeSource pOld = g_pTimeSource;
  g_pTimeSource = pSource ? pSource : system_time;
  return pOld;
}

QLMsClock QLSetTimerClock(QLMsClock pClock) {
  QLMsClock pOld = g_pMsClock;
  g_pMsClock = pClock ? pClock : steady_ms;
  return pOld;
}

QLTimer::QLTimer(bool bStart) : m_iStartTicks(0), m_iLapTicks(0) {
  if (bStart) Start();
}

void QLTimer::Start() {
  m_iStartTicks = g_pMsClock();
  m_iLapTicks = m_iStartTicks;
}

void QLTimer::StartLap() { m_iLapTicks = g_pMsClock(); }

int QLTimer::GetElapsedMs() const { return clamp_ms(g_pMsClock() - m_iStartTicks); }

float QLTimer::GetElapsedSeconds() const {
  return static_cast<float>(static_cast<QLuint>(GetElapsedMs())) / 1000.0f;
}

QLString QLTimer::GetElapsedText() const {
  return QLString::Formatted("%3.3f", static_cast<double>(GetElapsedSeconds()));
}

int QLTimer::GetLapMs(bool bRestartLap) {
  QLint64 iNow = g_pMsClock();
  int iMs = clamp_ms(iNow - m_iLapTicks);
  if (bRestartLap) m_iLapTicks = iNow;
  return iMs;
}

float QLTimer::GetLapSeconds(bool bRestartLap) {
  return static_cast<float>(GetLapMs(bRestartLap)) / 1000.0f;
}

void QLTimer::PrintElapsed() const {
  std::printf("Time used: %dms", GetElapsedMs());
  std::fflush(stdout);
}
