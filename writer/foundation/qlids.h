// Result and part identifiers: plain values stored as raw bytes by property values
// (QLResultID 8 bytes, QLPartKey 16, QLPartItem 24). -1 means "not given".
#pragma once

#include "writer/foundation/qltypes.h"

// The default constructor is only declared inside the class, because it copies a constant of this
// same type, and that constant cannot exist until the class is complete.
class QLResultID {
 public:
  QLint iID;
  QLint iSectionID;

  constexpr QLResultID();  // QL_UNDEFINED_RESULT_ID
  constexpr QLResultID(QLint iResultID, QLint iResultSectionID)
      : iID(iResultID), iSectionID(iResultSectionID) {}
  constexpr QLResultID(const QLResultID& r) = default;
  constexpr QLResultID& operator=(const QLResultID& r) = default;
  void SetUndefined();
  bool operator==(const QLResultID& r) const { return iID == r.iID && iSectionID == r.iSectionID; }
  bool operator!=(const QLResultID& r) const { return !(*this == r); }
};
// The objects are stored as raw bytes, so a new or widened member would change the stored form.
// This stops the build before that happens unnoticed.
static_assert(sizeof(QLResultID) == 8);

// Inline gives one shared object across all sources that include this header.
inline constexpr QLResultID QL_UNDEFINED_RESULT_ID(-1, -1);
// Has to stay below the constant it copies.
constexpr QLResultID::QLResultID() : QLResultID(QL_UNDEFINED_RESULT_ID) {}
inline void QLResultID::SetUndefined() { *this = QL_UNDEFINED_RESULT_ID; }

// A plain pair with no wildcard matching. Order matters to the comparison: (1, 2) and (2, 1)
// differ.
class QLIDPair {
 public:
  QLint iFirstID;
  QLint iSecondID;

  QLIDPair() : iFirstID(-1), iSecondID(-1) {}
  QLIDPair(QLint iFirst, QLint iSecond) : iFirstID(iFirst), iSecondID(iSecond) {}
  QLIDPair(const QLIDPair& p) = default;
  QLIDPair& operator=(const QLIDPair& p) = default;
  void Set(QLint iFirst, QLint iSecond) { iFirstID = iFirst; iSecondID = iSecond; }
  bool operator==(const QLIDPair& p) const {
    return iFirstID == p.iFirstID && iSecondID == p.iSecondID;
  }
  bool operator!=(const QLIDPair& p) const { return !(*this == p); }
  // bBoth: both members given; otherwise at least one.
  bool IsValid(bool bBoth) const;
};

// The base of QLPartKey and QLPartItem, whose stored bytes therefore begin with geometry and part.
// Reordering these two members would change the stored form of all three classes.
class QLGeometryPartID {
 public:
  QLint iGeometryID;
  QLint iPartID;

  QLGeometryPartID() : iGeometryID(-1), iPartID(-1) {}
  QLGeometryPartID(QLint iGeometry, QLint iPart) : iGeometryID(iGeometry), iPartID(iPart) {}
  QLGeometryPartID(const QLGeometryPartID& id) = default;
  QLGeometryPartID& operator=(const QLGeometryPartID& id) = default;
  void Reset() { iGeometryID = -1; iPartID = -1; }
  void Set(QLint iGeometry, QLint iPart) { iGeometryID = iGeometry; iPartID = iPart; }
  bool operator==(const QLGeometryPartID& id) const {
    return iGeometryID == id.iGeometryID && iPartID == id.iPartID;
  }
  bool operator!=(const QLGeometryPartID& id) const { return !(*this == id); }
  bool IsValid() const { return iGeometryID >= 0 && iPartID >= 0; }
  // bWildcard: a member that is negative on either side matches anything.
  bool Match(const QLGeometryPartID& other, bool bWildcard) const;
};

// Stored as geometry, part, model, state; constructed as model, state, geometry, part.
class QLPartKey : public QLGeometryPartID {
 public:
  QLint iModelID;
  QLint iStateID;

  QLPartKey() : iModelID(-1), iStateID(-1) {}
  // QLPartKey(1, 2, 3, 4) is model 1, state 2, geometry 3, part 4, but lies in memory as 3, 4, 1,
  // 2. Keep this in mind when reading stored bytes or adding an initializer.
  QLPartKey(QLint iModel, QLint iState, QLint iGeometry, QLint iPart)
      : QLGeometryPartID(iGeometry, iPart), iModelID(iModel), iStateID(iState) {}
  QLPartKey(const QLGeometryPartID& id, QLint iModel, QLint iState)
      : QLGeometryPartID(id), iModelID(iModel), iStateID(iState) {}
  QLPartKey(const QLPartKey& k) = default;
  QLPartKey& operator=(const QLPartKey& k) = default;
  void Reset() { QLGeometryPartID::Reset(); iModelID = -1; iStateID = -1; }
  void Set(QLint iModel, QLint iState, QLint iGeometry, QLint iPart) {
    QLGeometryPartID::Set(iGeometry, iPart);
    iModelID = iModel;
    iStateID = iState;
  }
  void Set(const QLGeometryPartID& id, QLint iModel, QLint iState) {
    QLGeometryPartID::Set(id.iGeometryID, id.iPartID);
    iModelID = iModel;
    iStateID = iState;
  }
  // Replaces geometry and part and keeps the current model and state, unlike the overload above,
  // which sets all four.
  void Set(const QLGeometryPartID& id) { QLGeometryPartID::Set(id.iGeometryID, id.iPartID); }
  bool operator==(const QLPartKey& k) const {
    // The qualified call compares just the base part; a plain == on two keys would call this
    // operator again without end.
    return QLGeometryPartID::operator==(k) && iModelID == k.iModelID && iStateID == k.iStateID;
  }
  bool operator!=(const QLPartKey& k) const { return !(*this == k); }
  // Hides the parameterless IsValid of the base, so a key has to say which of model and state must
  // be given. The base form is reachable as QLGeometryPartID::IsValid.
  bool IsValid(bool bCheckModel, bool bCheckState) const;
  bool Match(const QLPartKey& other, bool bCompareModel, bool bCompareState, bool bWildcard) const;
};
static_assert(sizeof(QLPartKey) == 16);

// Anchor type codes of the viewer's annotation settings, read by QLPartItem::IsValid.
enum : QLint {
  QL_ANCHOR_NONE = 0,
  QL_ANCHOR_NODE = 1,
  QL_ANCHOR_POLYGON = 2,
  QL_ANCHOR_ELEMENT = 4,
  QL_ANCHOR_ELEMENT_NODE = 5,
  QL_ANCHOR_PART = 9,
  QL_ANCHOR_3D_COORDINATE = 11,
  QL_ANCHOR_2D_COORDINATE = 12,
};

// The three bytes after the sub index carry no information; they are kept zero by every
// constructor and setter, so that equal items have equal bytes when stored.
class QLPartItem : public QLPartKey {
 public:
  QLint iItemIndex;
  QLubyte ubItemSubIndex;  // 255: not given

  QLPartItem() : iItemIndex(-1), ubItemSubIndex(255), m_aubPad{0, 0, 0} {}
  QLPartItem(QLint iModel, QLint iState, QLint iGeometry, QLint iPart, QLint iItem, QLubyte ubSub)
      : QLPartKey(iModel, iState, iGeometry, iPart), iItemIndex(iItem), ubItemSubIndex(ubSub),
        m_aubPad{0, 0, 0} {}
  QLPartItem(const QLPartKey& key, QLint iItem, QLubyte ubSub)
      : QLPartKey(key), iItemIndex(iItem), ubItemSubIndex(ubSub), m_aubPad{0, 0, 0} {}
  // Written out so that the filler bytes are set to zero and not taken from the source object.
  QLPartItem(const QLPartItem& p)
      : QLPartKey(p), iItemIndex(p.iItemIndex), ubItemSubIndex(p.ubItemSubIndex),
        m_aubPad{0, 0, 0} {}
  QLPartItem& operator=(const QLPartItem& p);
  void Reset();
  void Set(QLint iModel, QLint iState, QLint iGeometry, QLint iPart, QLint iItem, QLubyte ubSub);
  void Set(const QLPartKey& key, QLint iItem, QLubyte ubSub);
  // Leaves the filler bytes out. They are zero in both items, so this agrees with a comparison of
  // the stored bytes.
  bool operator==(const QLPartItem& p) const {
    return QLPartKey::operator==(p) && iItemIndex == p.iItemIndex &&
           ubItemSubIndex == p.ubItemSubIndex;
  }
  bool operator!=(const QLPartItem& p) const { return !(*this == p); }
  bool Match(const QLPartItem& other, bool bCompareModel, bool bCompareState, bool bWildcard) const;
  bool IsValid(QLint iAnchorType) const;

 private:
  // Declared explicitly because compiler padding has no guaranteed content. The sizes add up
  // without further padding: 16 for the key, 4 for the item index, 1 for the sub index and 3 here
  // make 24.
  QLubyte m_aubPad[3];
};
static_assert(sizeof(QLPartItem) == 24);
