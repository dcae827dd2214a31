// QLProgress: the progress reporter. A derived class overrides the three notifications; the
// static reporting functions accept a null reporter, so library code reports unconditionally.
// A long operation hands a slice of its span to a sub-operation with PushRange / PopRange;
// the sub-operation again reports 0..100 and the reporter maps that into the slice.
#pragma once

#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltypes.h"

class QLProgress : public QLObject {
 public:
  QLProgress();
  ~QLProgress() override;

  virtual void OnProgress(int iPctCompl);
  virtual bool IsAborted();
  virtual void OnMessage(const QLString& sMessage);

  // Maps a percentage of the current operation into the overall span (rounding half up).
  int MapValue(int iValue) const;
  const QLIntRange& GetRange() const { return m_Range; }

  static void SetProgress(QLProgress* pProgress, int iPctCompl);
  static void SetProgress(QLProgress* pProgress, int iNum, int iTotalNum);
  static bool SetProgressCheckAbort(QLProgress* pProgress, int iPctCompl);
  static bool CheckAbort(QLProgress* pProgress);
  static void SetMessage(QLProgress* pProgress, const char* pszFormat, ...)
      __attribute__((format(printf, 2, 3)));
  static void SetMessage(QLProgress* pProgress, const QLString& sMessage);
  // Starts a nested slice; returns the range in force before, to be handed to PopRange.
  static QLIntRange PushRange(QLProgress* pProgress, int iFromPct, int iToPct);
  static QLIntRange PushRange(QLProgress* pProgress, const QLIntRange& range);
  static int PopRange(QLProgress* pProgress, const QLIntRange& savedRange);
  static int GetDepth(QLProgress* pProgress);

 private:
  QLIntRange m_Range;
  int m_iDepth;
};
