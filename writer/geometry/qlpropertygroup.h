// Property groups: reference-counted containers of property values (owned) and of nested
// groups (one reference each), and the two pointer arrays that hold them. Look-ups are linear
// scans in index order; the lists keep the order of appending.
#pragma once

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlpairarray.h"
#include "writer/foundation/qlstringarray.h"
#include "writer/foundation/qltemplatearray.h"
#include "writer/geometry/qlpropertyvalue.h"

// ---- pointer arrays with a reference policy
// Parent type of the arrays: nothing in the library sets a parent.
struct QLADP {};

// No parent: appending asserts that the array has none.
template <class T, class TParent>
struct QLANP {
  static void SetParent(T*, const TParent* pParent) {
    QLASSERT(!pParent);
    (void)pParent;
  }
};

// Not reference-counted: storing takes nothing, removal deletes the element.
template <class T>
struct QLANRC {
  static void Take(T*) {}
  static void Give(T* p) { delete p; }
};

// Reference-counted: storing takes a reference, removal gives it back.
template <class T>
struct QLARC {
  static void Take(T* p) { QLRefCountClass::AddRef(p); }
  static void Give(T* p) { QLRefCountClass::Release(p); }
};

template <class T, class TRef, class TParent, class TParentPolicy>
class QLAEX : public QLTemplateArray<T*> {
  using Storage = QLTemplateArray<T*>;

 public:
  QLAEX() : m_pParent(nullptr) {}
  virtual ~QLAEX() { SetSize(0, -1); }
  QLAEX(const QLAEX&) = delete;
  QLAEX& operator=(const QLAEX&) = delete;

  // The new element's index, or -1 when the storage cannot grow (nothing is taken then).
  int Add(T* pObj) {
    const int i = Storage::Add(pObj);
    if (i < 0) return -1;
    TRef::Take(pObj);
    TParentPolicy::SetParent(pObj, m_pParent);
    return i;
  }
  int RemoveAt(int nIndex, int nCount, bool bRelease) {
    QLASSERT(nIndex >= 0);
    QLASSERT(nCount >= 0);
    QLASSERT(nIndex + nCount <= Storage::GetSize());
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > Storage::GetSize()) return Storage::GetSize();
    if (bRelease) {
      for (int k = 0; k < nCount; ++k) TRef::Give(Storage::ElementAt(nIndex + k));
    }
    return Storage::RemoveAt(nIndex, nCount);
  }
  bool SetSize(int nNewSize, int nGrowBy) {
    QLASSERT(nNewSize >= 0);
    if (nNewSize < 0) return false;
    for (int i = nNewSize; i < Storage::GetSize(); ++i) {
      T* p = Storage::ElementAt(i);
      Storage::ElementAt(i) = nullptr;
      TRef::Give(p);
    }
    return Storage::SetSize(nNewSize, nGrowBy);
  }

 protected:
  const TParent* m_pParent;
};

template <class T, class TRef, class TParent, class TParentPolicy>
class QLAIP : public QLAEX<T, TRef, TParent, TParentPolicy> {
  using Ext = QLAEX<T, TRef, TParent, TParentPolicy>;

 public:
  T* operator[](int nIndex) const {
    QLASSERT(nIndex >= 0 && nIndex < Ext::GetSize());
    return (nIndex >= 0 && nIndex < Ext::GetSize()) ? Ext::GetAt(nIndex) : nullptr;
  }
  int Add(T* pObj) {
    QLASSERT(CheckID(pObj));
    return Ext::Add(pObj);
  }
  // A list never holds an object with the ID -1.
  static bool CheckID(const T* pObj) { return !pObj || !pObj->HasID(-1); }
};

template <class T>
class QLTemplateIPArray_NRP : public QLAIP<T, QLANRC<T>, QLADP, QLANP<T, QLADP>> {};

template <class T, class TRef>
class QLTemplateIPArray_NP : public QLAIP<T, TRef, QLADP, QLANP<T, QLADP>> {};

class QLPropertyGroup;
class QLPropertyValueIPArray : public QLTemplateIPArray_NRP<QLPropertyValue> {};
class QLPropertyGroupIPArray
    : public QLTemplateIPArray_NP<QLPropertyGroup, QLARC<QLPropertyGroup>> {};

// ---- the group
class QLPropertyGroup : public QLRefCountClass {
 public:
  QLPropertyGroup(int iID, int iGroupType);
  ~QLPropertyGroup() override;
  // Deep copy of the other group: type, ID, new copies of its sub-groups and values.
  virtual bool Copy(const QLPropertyGroup& other);

  void SetID(int iID);
  int GetID() const { return m_iID; }
  bool HasID(int iID) const { return m_iID == iID; }
  void SetGroupType(int iGroupType) { m_iGroupType = iGroupType; }
  int GetGroupType() const { return m_iGroupType; }

  // ---- values (borrowed pointers)
  int GetNumValues() const { return m_apValues.GetSize(); }
  QLPropertyValue* GetValue(int iIndex);
  const QLPropertyValue* GetValue(int iIndex) const;
  int FindValueIndex(int iID, int iStartIndex) const;
  QLPropertyValue* GetValueByID(int iID);
  const QLPropertyValue* GetValueByID(int iID) const;
  int GetNumValuesByID(int iID) const;
  // bReuse: the first value with the ID when there is one; else a new value appended.
  QLPropertyValue* GetOrCreateValue(int iPropertyID, bool bReuse);
  int RemoveValue(int iIndex);
  bool RemoveValues(int iID);
  void RemoveAllValues();

  bool AddInt(int iPropertyID, int iValue, bool bReuse);
  bool AddFloat(int iPropertyID, float fValue, bool bReuse);
  bool AddBool(int iPropertyID, bool bValue, bool bReuse);
  bool AddVector(int iPropertyID, const QLVector& vValue, bool bReuse);
  bool AddMatrix4(int iPropertyID, const QLMatrix4& mValue, bool bReuse);
  bool AddString(int iPropertyID, const QLString& sValue, bool bReuse);
  bool AddByteColor(int iPropertyID, const QLByteColor& color, bool bReuse);
  bool AddColor(int iPropertyID, const float* pfColor, bool bReuse);  // r, g, b in 0..1
  bool AddResultID(int iPropertyID, const QLResultID& resultID, bool bReuse);
  bool AddRefPointer(int iPropertyID, QLRefCountClass* pObject, bool bReuse);
  bool AddRGBAColor(int iPropertyID, const QLRGBAColor& color, bool bReuse);
  bool AddPartItem(int iPropertyID, const QLPartItem& item, bool bReuse);
  bool AddIntArray(int iPropertyID, const QLIntArray* paiValues);
  bool AddStringArray(int iPropertyID, const QLStringArray* pasValues);
  bool AddResArray(int iPropertyID, const QLResultIDArray* paValues);

  int GetInt(int iID, int iDefault) const;
  float GetFloat(int iID, float fDefault) const;
  bool GetBool(int iID, bool bDefault) const;
  QLVector GetVector(int iID, const QLVector& vDefault) const;
  QLMatrix4 GetMatrix4(int iID, const QLMatrix4& mDefault) const;
  QLString GetString(int iID, const QLString& sDefault) const;
  QLByteColor GetByteColor(int iID, const QLByteColor& cDefault) const;
  QLResultID GetResultID(int iID, const QLResultID& rDefault) const;
  QLPartItem GetPartItem(int iID, const QLPartItem& pDefault) const;
  bool GetIntArray(int iID, QLIntArray* paiValues) const;
  bool GetResArray(int iID, QLResultIDArray* paValues) const;

  // ---- sub-groups (borrowed pointers; the reference belongs to this group's list)
  int GetNumGroups() const { return m_papGroups ? m_papGroups->GetSize() : 0; }
  QLPropertyGroup* GetGroup(int iIndex);
  const QLPropertyGroup* GetGroup(int iIndex) const;
  bool AddGroup(QLPropertyGroup* pGroup);
  QLPropertyGroup* CreateGroup(int iID, int iGroupType);
  // -1 for the ID or the type matches anything (not both).
  int FindGroupIndex(int iID, int iGroupType, int iStartIndex) const;
  QLPropertyGroup* GetGroupByID(int iID, int iGroupType);
  const QLPropertyGroup* GetGroupByID(int iID, int iGroupType) const;
  bool GetGroupsByType(QLPropertyGroupIPArray* papGroups, int iGroupType) const;
  int GetNextFreeGroupID() const;
  int RemoveGroup(int iIndex);
  bool RemoveGroups(int iID, int iGroupType);
  void RemoveAllGroups();

 private:
  int m_iGroupType;
  int m_iID;
  QLPropertyValueIPArray m_apValues;
  QLPropertyGroupIPArray* m_papGroups;
};
