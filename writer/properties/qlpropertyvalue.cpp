#include "writer/properties/qlpropertyvalue.h"

#include "writer/foundation/qldebug.h"

QLPropertyValue& QLPropertyValue::operator=(const QLPropertyValue& other) {
  if (this == &other) return *this;
  m_iID = other.m_iID;
  m_dataType = other.m_dataType;
  m_aubData = other.m_aubData;
  return *this;
}

void QLPropertyValue::SetID(int iID) {
  QLASSERT(iID >= 0);
  m_iID = iID;
}

bool QLPropertyValue::SetRaw(int iDataType, const unsigned char* pData, int iNumBytes) {
  m_aubData.Free();
  m_dataType = 0;
  if (iNumBytes < 0 || (iNumBytes > 0 && !pData)) return false;
  if (iNumBytes > 0 && !m_aubData.SetValues(pData, iNumBytes, 0)) return false;
  m_dataType = iDataType;
  return true;
}

bool QLPropertyValue::operator==(const QLPropertyValue& other) const {
  if (m_iID != other.m_iID) return false;
  if (m_dataType != other.m_dataType) return false;
  return m_aubData == other.m_aubData;
}
