// QLPropertyValue: one property of a writer object (identifier, data type code, value bytes).
// Only what the foundation needs is here: the fields, their raw setter and the comparison;
// the typed setters belong with the property values proper.
#pragma once

#include "writer/foundation/qlunsignedarray.h"

class QLPropertyValue {
 public:
  explicit QLPropertyValue(int iID = 0) : m_iID(iID), m_dataType(0) {}
  QLPropertyValue(const QLPropertyValue& other) : m_iID(0), m_dataType(0) { *this = other; }
  virtual ~QLPropertyValue() {}
  QLPropertyValue& operator=(const QLPropertyValue& other);

  int GetID() const { return m_iID; }
  void SetID(int iID);
  int GetDataType() const { return m_dataType; }
  const QLUbyteArray& GetData() const { return m_aubData; }
  // Stores the bytes with their type code; on failure the type becomes 0 (undefined).
  bool SetRaw(int iDataType, const unsigned char* pData, int iNumBytes);

  // Same identifier, same type code and the same stored bytes; the bytes are never
  // interpreted (0.0 and -0.0 differ, identical NaN bits are equal).
  bool operator==(const QLPropertyValue& other) const;
  bool operator!=(const QLPropertyValue& other) const { return !(*this == other); }

 private:
  int m_iID;
  int m_dataType;
  QLUbyteArray m_aubData;
};
