/*
 * Holds the validity and matching rules of the identifier classes. Each class tests its base part
 * first and then its own members, so a part item passes through the geometry/part, model/state and
 * item checks in that order. The member comparisons go through match_member, which defines what a
 * wildcard means; the item sub index is the exception. The setters of QLPartItem also rewrite its
 * filler bytes.
 */
#include "writer/foundation/qlids.h"

namespace {
// With bWildcard, 7 matches -1; without it, -1 matches only -1. Wildcard matching is not
// transitive: 7 and 8 both match -1 but not each other, so it cannot serve as an equality for
// grouping.
bool match_member(QLint a, QLint b, bool bWildcard) {
  if (bWildcard && (a < 0 || b < 0)) return true;
  return a == b;
}
}  // namespace

bool QLIDPair::IsValid(bool bBoth) const {
  if (bBoth) return iFirstID >= 0 && iSecondID >= 0;
  return iFirstID >= 0 || iSecondID >= 0;
}

bool QLGeometryPartID::Match(const QLGeometryPartID& other, bool bWildcard) const {
  return match_member(iGeometryID, other.iGeometryID, bWildcard) &&
         match_member(iPartID, other.iPartID, bWildcard);
}

bool QLPartKey::IsValid(bool bCheckModel, bool bCheckState) const {
  if (!QLGeometryPartID::IsValid()) return false;
  if (bCheckModel && iModelID < 0) return false;
  if (bCheckState && iStateID < 0) return false;
  return true;
}

// Geometry and part are compared in every case; the flags decide whether model and state count
// too.
bool QLPartKey::Match(const QLPartKey& other, bool bCompareModel, bool bCompareState,
                      bool bWildcard) const {
  if (!QLGeometryPartID::Match(other, bWildcard)) return false;
  if (bCompareModel && !match_member(iModelID, other.iModelID, bWildcard)) return false;
  if (bCompareState && !match_member(iStateID, other.iStateID, bWildcard)) return false;
  return true;
}

QLPartItem& QLPartItem::operator=(const QLPartItem& p) {
  QLPartKey::operator=(p);
  iItemIndex = p.iItemIndex;
  ubItemSubIndex = p.ubItemSubIndex;
  m_aubPad[0] = m_aubPad[1] = m_aubPad[2] = 0;
  return *this;
}

void QLPartItem::Reset() {
  QLPartKey::Reset();
  iItemIndex = -1;
  ubItemSubIndex = 255;
  m_aubPad[0] = m_aubPad[1] = m_aubPad[2] = 0;
}

void QLPartItem::Set(QLint iModel, QLint iState, QLint iGeometry, QLint iPart, QLint iItem,
                     QLubyte ubSub) {
  QLPartKey::Set(iModel, iState, iGeometry, iPart);
  iItemIndex = iItem;
  ubItemSubIndex = ubSub;
  m_aubPad[0] = m_aubPad[1] = m_aubPad[2] = 0;
}

void QLPartItem::Set(const QLPartKey& key, QLint iItem, QLubyte ubSub) {
  QLPartKey::operator=(key);
  iItemIndex = iItem;
  ubItemSubIndex = ubSub;
  m_aubPad[0] = m_aubPad[1] = m_aubPad[2] = 0;
}

bool QLPartItem::Match(const QLPartItem& other, bool bCompareModel, bool bCompareState,
                       bool bWildcard) const {
  if (!QLPartKey::Match(other, bCompareModel, bCompareState, bWildcard)) return false;
  if (!match_member(iItemIndex, other.iItemIndex, bWildcard)) return false;
  // With bWildcard the sub index is not compared at all, so items with sub indices 2 and 3 match
  // even though both are given.
  if (!bWildcard && ubItemSubIndex != other.ubItemSubIndex) return false;
  return true;
}

// Codes 1 to 4 need an item on a part, 5 to 8 also a sub index, and 9 just the part. Codes not
// listed, such as 11 and 12, need no identifiers and are accepted.
bool QLPartItem::IsValid(QLint iAnchorType) const {
  bool bItem = iItemIndex >= 0 && iGeometryID >= 0 && iPartID >= 0;
  switch (iAnchorType) {
    case 0:
      return false;
    case 1: case 2: case 3: case 4:
      return bItem;
    case 5: case 6: case 7: case 8:
      return ubItemSubIndex != 255 && bItem;
    case 9:
      return iGeometryID >= 0 && iPartID >= 0;
    default:
      return true;
  }
}
