// QLPropertyValue: one typed datum under a property ID (types QL_PT_UNDEFINED 0 to
// QL_PT_PART_ITEM 12), held as the value type's bytes, with a text form for display and a
// reader of that text. A value of type QL_PT_REF_POINTER holds one reference on its object.
// Values live in property groups (writer/geometry/qlpropertygroup.h).
#pragma once

#include "writer/foundation/qlcolor.h"
#include "writer/foundation/qlids.h"
#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qlunsignedarray.h"
#include "writer/foundation/qlvector.h"

enum : int {
  QL_PT_UNDEFINED = 0,
  QL_PT_INT = 1,
  QL_PT_FLOAT = 2,
  QL_PT_BOOL = 3,
  QL_PT_VECTOR = 4,
  QL_PT_MATRIX4 = 5,
  QL_PT_STRING = 6,
  QL_PT_BYTE_COLOR = 7,
  QL_PT_RESULT_ID = 8,
  QL_PT_REF_POINTER = 9,
  QL_PT_RAW = 10,
  QL_PT_RGBA_COLOR = 11,
  QL_PT_PART_ITEM = 12,
};

class QLPropertyValue {
 public:
  explicit QLPropertyValue(int iID = 0) : m_iID(iID), m_dataType(QL_PT_UNDEFINED) {}
  QLPropertyValue(const QLPropertyValue& other) : m_iID(0), m_dataType(QL_PT_UNDEFINED) {
    *this = other;
  }
  virtual ~QLPropertyValue();
  // Gives back a reference this value holds; a copied reference value takes its own.
  QLPropertyValue& operator=(const QLPropertyValue& other);

  int GetID() const { return m_iID; }
  void SetID(int iID);
  bool HasID(int iID) const { return m_iID == iID; }
  int GetDataType() const { return m_dataType; }
  const QLUbyteArray& GetData() const { return m_aubData; }

  // Setters: true with the type stored; on failure the type becomes QL_PT_UNDEFINED.
  bool SetInt(int iValue);
  bool SetFloat(float fValue);
  bool SetBool(bool bValue);
  bool SetVector(const QLVector& vValue);
  bool SetMatrix4(const QLMatrix4& mValue);
  bool SetString(const QLString& sValue);  // the characters and a zero byte
  bool SetByteColor(const QLByteColor& color);
  bool SetResultID(const QLResultID& resultID);
  bool SetRefPointer(QLRefCountClass* pObject);  // takes a reference (null takes none)
  bool SetRGBAColor(const QLRGBAColor& color);
  bool SetPartItem(const QLPartItem& item);
  // Exactly the given bytes under the given type code. The reference type is refused: raw
  // bytes carry no reference, and the value would give one back that it never took.
  bool SetRawData(const unsigned char* pubData, int iNumDataBytes, int iDataType);
  // The same with the arguments in the other order (also refuses the reference type).
  bool SetRaw(int iDataType, const unsigned char* pData, int iNumBytes);

  // Getters: the value's type must be the getter's (checked in the debug build); a value of
  // another type or size gives the type's zero value.
  int GetInt() const;
  float GetFloat() const;
  bool GetBool() const;
  QLVector GetVector() const;
  QLMatrix4 GetMatrix4() const;
  QLString GetString() const;  // a null string when no bytes are held
  QLByteColor GetByteColor() const;
  QLResultID GetResultID() const;
  QLRefCountClass* GetRefPointer() const;
  QLRGBAColor GetRGBAColor() const;
  QLPartItem GetPartItem() const;

  int GetDataSize() const { return m_aubData.GetNumItems(); }
  const unsigned char* GetRawData(int* piNumBytes) const;
  // Gives back the reference of a reference value; type and bytes stay for the caller to
  // overwrite or discard.
  void ReleaseReference();

  QLString GetValueAsString() const;
  bool SetFromString(QLString sText, int iDataType);

  // Same identifier, same type code and the same stored bytes; the bytes are never
  // interpreted (0.0 and -0.0 differ, identical NaN bits are equal).
  bool operator==(const QLPropertyValue& other) const;
  bool operator!=(const QLPropertyValue& other) const { return !(*this == other); }

 private:
  bool store(int iType, const void* pData, int iNumBytes);
  bool has(int iType, int iSize) const;

  int m_iID;
  int m_dataType;
  QLUbyteArray m_aubData;
};
