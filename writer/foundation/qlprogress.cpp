/*
 * Turns the progress of nested operations into one overall percentage and passes it to a
 * reporter's virtual hooks, whose base versions do nothing. The static functions check for null,
 * map through the current range and then call the hook. The object holds just the current range
 * and a depth count, so each caller of PushRange must keep the returned range and hand it to
 * PopRange, innermost first.
 */
#include "writer/foundation/qlprogress.h"

#include <cstdarg>

#include "writer/foundation/qldebug.h"

QLProgress::QLProgress() : m_Range(0, 100), m_iDepth(0) { SetClassName("QLProgress"); }
QLProgress::~QLProgress() {}

void QLProgress::OnProgress(int) {}
bool QLProgress::IsAborted() { return false; }
void QLProgress::OnMessage(const QLString&) {}

int QLProgress::MapValue(int iValue) const {
  QLASSERT(iValue >= 0 && iValue <= 100);
  if (m_Range.min == 0 && m_Range.max == 100) return iValue;
  // The cast truncates, so 0.5 is added first. In the range 20..60, 25 gives 0.25 * 40 + 0.5 =
  // 10.5, cut to 10, plus 20 is 30.
  const float t =
      static_cast<float>(iValue) / 100.0f * static_cast<float>(m_Range.max - m_Range.min) + 0.5f;
  const int iMappedValue = static_cast<int>(t) + m_Range.min;
  QLASSERT(iMappedValue >= 0 && iMappedValue <= 100);
  return iMappedValue;
}

void QLProgress::SetProgress(QLProgress* pProgress, int iPctCompl) {
  if (!pProgress) return;
  QLASSERT(iPctCompl >= 0 && iPctCompl <= 100);
  pProgress->OnProgress(pProgress->MapValue(iPctCompl));
}

void QLProgress::SetProgress(QLProgress* pProgress, int iNum, int iTotalNum) {
  if (!pProgress) return;
  QLASSERT(iNum >= 0 && iNum <= iTotalNum);
  // The product is formed in 64 bits because iNum * 100 would overflow an int above about 21
  // million. A total of zero counts as finished.
  const int iPct =
      iTotalNum == 0 ? 100 : static_cast<int>(static_cast<long long>(iNum) * 100 / iTotalNum);
  SetProgress(pProgress, iPct);
}

bool QLProgress::SetProgressCheckAbort(QLProgress* pProgress, int iPctCompl) {
  if (!pProgress) return false;
  QLASSERT(iPctCompl >= 0 && iPctCompl <= 100);
  // Asked first, so an aborted operation sends no further OnProgress.
  if (pProgress->IsAborted()) return true;
  SetProgress(pProgress, iPctCompl);
  return false;
}

bool QLProgress::CheckAbort(QLProgress* pProgress) { return pProgress && pProgress->IsAborted(); }

void QLProgress::SetMessage(QLProgress* pProgress, const char* pszFormat, ...) {
  if (!pProgress) return;
  va_list args;
  va_start(args, pszFormat);
  const QLString sText = QLString::FormattedV(pszFormat, args);
  va_end(args);
  pProgress->OnMessage(sText);
}

void QLProgress::SetMessage(QLProgress* pProgress, const QLString& sMessage) {
  if (pProgress) pProgress->OnMessage(sMessage);
}

QLIntRange QLProgress::PushRange(QLProgress* pProgress, int iFromPct, int iToPct) {
  if (!pProgress) return QLIntRange(0, 100);
  QLASSERT(iFromPct >= 0 && iFromPct <= 100);
  QLASSERT(iToPct >= 0 && iToPct <= 100);
  QLASSERT(iFromPct <= iToPct);
  const QLIntRange saved = pProgress->m_Range;
  // Both ends are mapped while the outer range is still in force: 50..100 inside 20..60 becomes
  // 40..60.
  const int iNewMax = pProgress->MapValue(iToPct);
  const int iNewMin = pProgress->MapValue(iFromPct);
  pProgress->m_Range.Set(iNewMin, iNewMax);
  ++pProgress->m_iDepth;
  return saved;
}

QLIntRange QLProgress::PushRange(QLProgress* pProgress, const QLIntRange& range) {
  return PushRange(pProgress, range.min, range.max);
}

int QLProgress::PopRange(QLProgress* pProgress, const QLIntRange& savedRange) {
  if (!pProgress) return 0;
  pProgress->m_Range = savedRange;
  --pProgress->m_iDepth;
  return pProgress->m_iDepth;
}

int QLProgress::GetDepth(QLProgress* pProgress) { return pProgress ? pProgress->m_iDepth : 0; }
