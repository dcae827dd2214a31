// The properties block ("*PROPERTIES", type 29, and "*PROPERTIES_NEW", type 35; binary files
// only): one property group of viewer settings, its class (QL_CT_...), the class's context IDs
// and a list of typed values. Classes up to 124 are written as type 29, the others as 35; in
// memory the block is always of type 29.
#pragma once

#include "writer/blocks/qlmblock.h"
#include "writer/properties/qlpropertygroupapi.h"

class QLMPropertiesBlock : public QLMBlock {
 public:
  QLMPropertiesBlock(QLMParser* pParser, int iBlockID);
  ~QLMPropertiesBlock() override;

  QLString GetInfoString() override;
  bool ParseBlock() override;
  bool ReadBlockData() override;
  bool WriteBlock() override { return WritePropertyGroup(m_pProperties); }
  // The number of values the file's record gives (0 for a block made in memory).
  int GetNumItems() override { return m_iNumProperties; }
  // The group is replaced by an empty one (class -1, no context, no values); a later read
  // reads the file's group again.
  void ClearData() override;

  // Never null; the block holds one reference on it.
  QLPropertyGroupAPI* GetPropertyGroup() { return m_pProperties; }
  const QLPropertyGroupAPI* GetPropertyGroup() const { return m_pProperties; }
  // Writes the group as this block (type word, ID, record, data section, end marker).
  bool WritePropertyGroup(const QLPropertyGroupAPI* pPropertyGroup);

  // The bytes the values take in the data section: per value its record and its payload.
  static QLint64 GetPropertyGroupDataSize(const QLPropertyGroup* pGroup);
  // The value size of a value's record (a raw value: its byte count, carried without bytes).
  static int GetValueDataSize(const QLPropertyValue& value);
  // The bytes that stand behind a value's record.
  static int GetValuePayloadSize(const QLPropertyValue& value);
  // The file's value type of a data type (-1 for the undefined and the reference types).
  static int PropertyTypeToFileType(int iDataType);

 private:
  bool ReadValues();

  int m_iNumProperties;
  // The class of the file's block: a read after ClearData reads the same group again.
  int m_iFileClassType;
  QLPropertyGroupAPI* m_pProperties;
};
