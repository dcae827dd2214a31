/*
 * Moves one property group between memory and its binary block: a header of five ints, then a data
 * section with a context and a run of typed values. ParseBlock reads just the header and checks
 * its counts against the section; ReadBlockData loads the section later and hands it to
 * ReadValues, so parsing has to come first. WritePropertyGroup goes the other way, for a group
 * passed in by the caller rather than the one the block holds. Both directions rest on the same
 * type codes and byte sizes, so a change to one size function, one case of the reader or one case
 * of the writer must be matched in the others. ASCII files are refused in both directions.
 */
#include "writer/blocks/qlmpropertiesblock.h"

#include <cstring>
#include <new>
#include <string>

#include "writer/blocks/qlmparser.h"
#include "writer/foundation/qldebug.h"

// A macro rather than a function, so that __LINE__ gives the place where the error is raised.
#define QLM_BLOCK_LOC QLString::Formatted("%%%s\n%s\n%d", "QLOQLMBlocks", "N/A", __LINE__)

namespace {

// Five 4-byte ints: record size, data length, class type, number of values and context size.
constexpr int kRecordSize = 20;
// Four 4-byte ints: record size, value size, property ID and file type.
constexpr int kValueRecordSize = 16;
const char* const kReadError = "Error reading data section of a block into memory";
const char* const kAscii = "ASCII Settings not supported";

// File value types.
enum : int {
  // These numbers are stored in files and are separate from the QL_PT_ values in memory.
  // Renumbering one would make existing files read as another type.
  kFileInt = 1,
  kFileFloat = 2,
  kFileBool = 3,
  kFileVector = 4,
  kFileMatrix = 5,
  kFileString = 6,
  kFileByteColor = 7,
  kFileResultID = 8,
  kFileRaw = 9,
  kFileRGBA = 10,
  kFilePartItem = 11,
  // Written for a data type without a file counterpart. Its record has value size 0, so ReadValues
  // takes the default case, skips 0 bytes and adds nothing.
  kFileNone = -1,
};

// The six part-item fields in file order: state, model, geometry, part, item, sub index.
void part_item_to_file(const QLPartItem& p, QLint* ai) {
  // The state goes before the model here, while the QLPartItem constructor takes the model first.
  ai[0] = p.iStateID;
  ai[1] = p.iModelID;
  ai[2] = p.iGeometryID;
  ai[3] = p.iPartID;
  ai[4] = p.iItemIndex;
  ai[5] = p.ubItemSubIndex;
}

QLPartItem part_item_from_file(const QLint* ai) {
  // Indices 1 and 0 are swapped on purpose, to undo the file's state-before-model order. The cast
  // keeps the low 8 bits of the sub index.
  return QLPartItem(ai[1], ai[0], ai[2], ai[3], ai[4], static_cast<QLubyte>(ai[5]));
}

}  // namespace

// If the group can't be allocated, the object still exists with a null m_pProperties and the
// allocation error set. ParseBlock and ReadBlockData therefore test the pointer before they use
// it.
QLMPropertiesBlock::QLMPropertiesBlock(QLMParser* pParser, int iBlockID)
    : QLMBlock(pParser, iBlockID), m_iNumProperties(0), m_iFileClassType(-1), m_pProperties(nullptr) {
  SetClassName("QLMPropertiesBlock");
  m_iBlockType = QLM_PROPERTIES;
  m_pProperties = new (std::nothrow) QLPropertyGroupAPI();
  if (!m_pProperties) {
    QLReportAllocError("QLMPropertiesBlock", __FILE__, __LINE__);
    SetAllocError(QLM_BLOCK_LOC);
    return;
  }
  // The block's own reference, given up in the destructor or when ClearData replaces the group.
  m_pProperties->AddRef();
}

QLMPropertiesBlock::~QLMPropertiesBlock() { QLRefCountClass::Release(m_pProperties); }

// The new group is made before the old one is released, so a failed allocation still leaves a
// group to empty. The header values m_iNumProperties and m_iFileClassType are kept, which lets
// ReadBlockData load the values again without a new parse.
void QLMPropertiesBlock::ClearData() {
  QLPropertyGroupAPI* pNew = new (std::nothrow) QLPropertyGroupAPI();
  if (pNew) {
    pNew->AddRef();
    QLRefCountClass::Release(m_pProperties);
    m_pProperties = pNew;
  } else if (m_pProperties) {
    // The group stays, emptied, so that the block never holds none.
    SetAllocError(QLM_BLOCK_LOC);
    m_pProperties->RemoveAllValues();
    m_pProperties->RemoveAllGroups();
    m_pProperties->SetClassType(-1);
  }
  m_bRead = false;
}

int QLMPropertiesBlock::PropertyTypeToFileType(int iDataType) {
  switch (iDataType) {
    case QL_PT_INT: return kFileInt;
    case QL_PT_FLOAT: return kFileFloat;
    case QL_PT_BOOL: return kFileBool;
    case QL_PT_VECTOR: return kFileVector;
    case QL_PT_MATRIX4: return kFileMatrix;
    case QL_PT_STRING: return kFileString;
    case QL_PT_BYTE_COLOR: return kFileByteColor;
    case QL_PT_RESULT_ID: return kFileResultID;
    case QL_PT_RAW: return kFileRaw;
    case QL_PT_RGBA_COLOR: return kFileRGBA;
    case QL_PT_PART_ITEM: return kFilePartItem;
    default: return kFileNone;
  }
}

// The size stored in a value's record. Bool and byte color take more room in the file than their
// content needs: a bool is one 4-byte int, and a color is three of them, hence 12. ReadValues
// accepts a fixed-size type only with exactly the size given here.
int QLMPropertiesBlock::GetValueDataSize(const QLPropertyValue& value) {
  switch (value.GetDataType()) {
    case QL_PT_INT: case QL_PT_FLOAT: case QL_PT_BOOL: return 4;
    case QL_PT_VECTOR: return 12;
    case QL_PT_MATRIX4: return 64;
    case QL_PT_BYTE_COLOR: return 12;
    case QL_PT_RESULT_ID: return 8;
    case QL_PT_RGBA_COLOR: return 16;
    case QL_PT_PART_ITEM: return 24;
    case QL_PT_STRING: case QL_PT_RAW: return value.GetDataSize();
    default: return 0;
  }
}

// The bytes that really follow the record. This differs from GetValueDataSize for raw values: one
// of 100 bytes has 100 in its record but adds 0 here, as its bytes are not written.
int QLMPropertiesBlock::GetValuePayloadSize(const QLPropertyValue& value) {
  const int iType = value.GetDataType();
  return (iType == QL_PT_RAW || PropertyTypeToFileType(iType) == kFileNone) ? 0 : GetValueDataSize(value);
}

// Records and payloads only; the context is added by the caller. An int and a vector give (16 + 4)
// + (16 + 12) = 48 bytes. The sum is 64-bit so that a large group can be compared with the int
// limit before it is narrowed.
QLint64 QLMPropertiesBlock::GetPropertyGroupDataSize(const QLPropertyGroup* pGroup) {
  if (!pGroup) return 0;
  QLint64 n = 0;
  for (int i = 0; i < pGroup->GetNumValues(); ++i) {
    const QLPropertyValue* p = pGroup->GetValue(i);
    n += kValueRecordSize + (p ? GetValuePayloadSize(*p) : 0);
  }
  return n;
}

QLString QLMPropertiesBlock::GetInfoString() {
  QLString s = QLMBlock::GetInfoString();
  const int iClass = m_pProperties ? m_pProperties->GetClassType() : -1;
  s += QLString::Formatted("\nID: %d", m_iBlockID);
  s += QLString::Formatted("\nNum properties: %d", m_iNumProperties);
  s += QLString::Formatted("\nClass Type: %s (ID: %d)", ~QLAPIProperties::GetClassName(iClass), iClass);
  // Before the data section is read there are only header facts to show.
  if (!m_bRead || !m_pProperties) return s;
  std::string sText;  // one growing text: a group may hold many values
  if (m_pProperties->GetNumContextIDs() > 0) {
    sText += "\nContext: ";
    for (int i = 0; i < m_pProperties->GetNumContextIDs(); ++i)
      sText += ~QLString::Formatted("[%d]:%d  ", i, m_pProperties->GetContextID(i));
  }
  for (int i = 0; i < m_pProperties->GetNumValues(); ++i) {
    const QLPropertyValue* p = m_pProperties->GetValue(i);
    sText += ~QLString::Formatted("\n%s (%d) = %s", ~QLAPIProperties::GetPropertyName(p->GetID()), p->GetID(),
                                  ~p->GetValueAsString());
  }
  s += sText.c_str();
  return s;
}

bool QLMPropertiesBlock::ParseBlock() {
  if (!StoreFilePosition()) return false;
  if (m_pParser->IsAsciiFile()) return SetError(QLM_BLOCK_LOC, QL_ERR_QLM, "%s", kAscii);
  m_pParser->ResetByteCount();
  const QLint iRecordSize = m_pParser->ReadInt();
  const QLint iDataLength = m_pParser->ReadInt();
  if (!CheckHeaderSize(iRecordSize, kRecordSize)) return false;
  const QLint iClassType = m_pParser->ReadInt();
  const QLint iNumValues = m_pParser->ReadInt();
  const QLint iContextSize = m_pParser->ReadInt();
  // A header longer than the five known ints is accepted and its extra bytes are passed over: a
  // record size of 28 skips 8.
  if (!m_pParser->Skip(iRecordSize - kRecordSize))
    return SetParseError("End of block marker not found at expected position.");
  if (!m_pProperties || !m_pProperties->SetClassType(iClassType)) return SetAllocError(QLM_BLOCK_LOC);
  // Kept apart from the group's own class type, since ClearData replaces the group and
  // ReadBlockData must then restore the class.
  m_iFileClassType = iClassType;
  if (iNumValues < 0) return SetParseError(QLString::Formatted("Negative number of property values found: %d.", iNumValues));
  m_iNumProperties = iNumValues;
  const int n = QLAPIProperties::GetNumContextIDs(iClassType);
  // The context is one count int plus the IDs, so a class with 3 context IDs needs a size of 16. A
  // class without a fixed number (-1) has nothing to compare with.
  if (n != -1 && iContextSize != (n + 1) * 4) return SetBlockError("Illegal context size specified");
  // The least the section must hold: with 3 context IDs and 5 values, 16 + 80 = 96 bytes. Payloads
  // are not known yet and are checked value by value in ReadValues. The 64-bit product keeps a
  // huge count from overflowing.
  const QLint64 iClaimed = n == -1 ? 0 : (n + 1) * 4 + static_cast<QLint64>(kValueRecordSize) * iNumValues;
  if (!SkipToBlockEnd(iDataLength, iClaimed)) return false;
  if (iClaimed > m_iSectionBytes)
    return SetParseError(QLString::Formatted("The block's data section of %lld bytes cannot hold %d property values.",
                                             static_cast<long long>(m_iSectionBytes), iNumValues));
  m_bParsed = true;
  return true;
}

bool QLMPropertiesBlock::ReadBlockData() {
  if (m_pParser && m_pParser->IsAsciiFile()) return SetError(QLM_BLOCK_LOC, QL_ERR_QLM, "%s", kAscii);
  if (m_bRead) return true;
  if (!SeekToBlock()) return false;
  if (!SkipHeader()) return SetParseError("Error skipping header");
  if (!m_pProperties) return SetAllocError(QLM_BLOCK_LOC);
  // The class decides how many context IDs ReadValues expects, so it must be in place before the
  // section is read.
  if (m_pProperties->GetClassType() != m_iFileClassType && !m_pProperties->SetClassType(m_iFileClassType))
    return SetAllocError(QLM_BLOCK_LOC);
  if (QLAPIProperties::GetNumContextIDs(m_pProperties->GetClassType()) == -1) {
    // The values of a class without a fixed context are not loaded.
    if (!SkipToBlockEnd(m_iDataLength)) return false;
    m_bRead = true;
    return true;
  }
  QLMSectionGuard guard(m_pParser);
  if (!LoadSection(1, 4, kReadError)) return false;
  if (!ReadValues()) return false;
  m_pParser->EndReadDataSection();
  // Set only after everything succeeded. After a failure the next call starts over, and ReadValues
  // drops the values left from the broken attempt.
  m_bRead = true;
  return true;
}

bool QLMPropertiesBlock::ReadValues() {
  // Most reads below don't test their own result. Comparing the failure count with this mark
  // catches any that failed since, so the mark must be taken before the first read.
  const int iMark = m_pParser->GetFailureCount();
  if (m_pParser->ReadInt() != 1 || m_pParser->GetFailureCount() != iMark)
    return SetBlockError("One and only one context per group supported.");
  const int n = m_pProperties->GetNumContextIDs();
  if (n <= 0) return SetBlockError("Illegal class type specified");
  QLIntArray aiContext;
  if (!aiContext.Alloc(n, -1, true)) return SetAllocError(QLM_BLOCK_LOC);
  if (!m_pParser->ReadInts(aiContext.GetDataMutable(), n)) return SetParseError(kReadError);
  m_pProperties->RemoveAllValues();
  m_pProperties->SetID(m_iBlockID);
  m_pProperties->SetContextIDs(aiContext);
  // Rejects a count whose records alone would not fit, before the loop adds anything.
  if (!CheckSectionBytes(m_iNumProperties, kValueRecordSize)) return SetParseError(kReadError);
  QLPropertyGroupAPI* g = m_pProperties;
  for (int i = 0; i < m_iNumProperties; ++i) {
    const QLint iRecordSize = m_pParser->ReadInt();
    const QLint iValueSize = m_pParser->ReadInt();
    const QLint iID = m_pParser->ReadInt();
    const QLint iFileType = m_pParser->ReadInt();
    if (m_pParser->GetFailureCount() != iMark) return SetParseError(kReadError);
    if (!CheckHeaderSize(iRecordSize, kValueRecordSize)) return false;
    // Longer value records are allowed too; the bytes past the four known ints are skipped.
    if (!m_pParser->Skip(iRecordSize - kValueRecordSize)) return SetParseError(kReadError);
    // A raw value's record carries no bytes; every other value's bytes follow its record.
    if (iFileType == kFileRaw) continue;
    if (iValueSize < 0 || !CheckSectionBytes(iValueSize, 1)) return SetParseError(kReadError);
    QLint ai[16];
    // bKnown false means that the payload is still unread and must be skipped below; bAdded false
    // means that the group could not take the value.
    bool bAdded = true, bKnown = true;
    switch (iFileType) {
      case kFileInt:
      case kFileFloat:
      case kFileBool:
        bKnown = iValueSize == 4;
        if (!bKnown) break;
        m_pParser->ReadInts(ai, 1);
        if (iFileType == kFileInt) {
          bAdded = g->AddInt(iID, ai[0], false);
        } else if (iFileType == kFileBool) {
          bAdded = g->AddBool(iID, ai[0] != 0, false);
        } else {
          float f;
          // The four bytes were read as an int; copying them keeps the bit pattern, where a cast
          // would convert the number.
          std::memcpy(&f, &ai[0], 4);
          bAdded = g->AddFloat(iID, f, false);
        }
        break;
      case kFileVector: {
        bKnown = iValueSize == 12;
        if (!bKnown) break;
        QLVector v(0, 0, 0);
        m_pParser->ReadVector(&v);
        bAdded = g->AddVector(iID, v, false);
        break;
      }
      case kFileMatrix: {
        bKnown = iValueSize == 64;
        if (!bKnown) break;
        QLMatrix4 m(0.0f);
        m_pParser->ReadFloats(m.v, 16);
        bAdded = g->AddMatrix4(iID, m, false);
        break;
      }
      case kFileString: {
        // The file holds no terminator that could be relied on, so one extra byte is reserved for
        // it. Widening to size_t before adding 1 avoids int overflow at the largest size. The text
        // ends at the first zero byte, if the payload contains one.
        char* psz = new (std::nothrow) char[static_cast<size_t>(iValueSize) + 1];
        if (!psz) return SetError(QLM_BLOCK_LOC, QL_ERR_ALLOC, "%s", "");
        m_pParser->ReadBytes(psz, iValueSize);
        psz[iValueSize] = '\0';
        bAdded = g->AddString(iID, QLString(psz), false);
        delete[] psz;
        break;
      }
      case kFileByteColor:
        bKnown = iValueSize == 12;
        if (!bKnown) break;
        m_pParser->ReadInts(ai, 3);
        // Each channel is a full int in the file and only its low 8 bits are kept, so 256 would
        // become 0.
        bAdded = g->AddByteColor(iID, QLByteColor(static_cast<uint8_t>(ai[0]), static_cast<uint8_t>(ai[1]),
                                                  static_cast<uint8_t>(ai[2])),
                                 false);
        break;
      case kFileResultID:
        bKnown = iValueSize == 8;
        if (!bKnown) break;
        m_pParser->ReadInts(ai, 2);
        bAdded = g->AddResultID(iID, QLResultID(ai[0], ai[1]), false);
        break;
      case kFileRGBA: {
        bKnown = iValueSize == 16;
        if (!bKnown) break;
        float af[4];
        m_pParser->ReadFloats(af, 4);
        bAdded = g->AddRGBAColor(iID, QLRGBAColor(af[0], af[1], af[2], af[3]), false);
        break;
      }
      case kFilePartItem:
        bKnown = iValueSize == 24;
        if (!bKnown) break;
        m_pParser->ReadInts(ai, 6);
        bAdded = g->AddPartItem(iID, part_item_from_file(ai), false);
        break;
      default:
        bKnown = false;
        break;
    }
    // A value of an unknown type or a size that does not fit its type is passed over whole.
    if (!bKnown && !m_pParser->Skip(iValueSize)) return SetParseError(kReadError);
    // Tested before bAdded, so that a short read is reported as a read error and not as an
    // allocation error.
    if (m_pParser->GetFailureCount() != iMark) return SetParseError(kReadError);
    if (!bAdded) return SetAllocError(QLM_BLOCK_LOC);
  }
  return true;
}

bool QLMPropertiesBlock::WritePropertyGroup(const QLPropertyGroupAPI* pGroup) {
  QLASSERT_TEXT(m_pParser && pGroup, "(m_pParser && pPropertyGroup)");
  if (!m_pParser || !pGroup) return false;
  if (m_pParser->IsAsciiFile()) return SetError(QLM_BLOCK_LOC, QL_ERR_QLM, "%s", kAscii);
  const int iClass = pGroup->GetClassType();
  // Checked before the first byte goes out, so a refused group leaves no partial block.
  if (!pGroup->IsContextValid())
    return SetError(QLM_BLOCK_LOC, QL_ERR_QLM, "Property block (class: %d) has an illegal context", iClass);
  const int nContext = pGroup->GetNumContextIDs();
  // Must equal exactly what the code below writes: the count int, the context IDs, then each
  // record with its payload. With 3 context IDs and the 48 bytes of an int and a vector, that is
  // 16 + 48 = 64.
  const QLint64 iBytes = static_cast<QLint64>(nContext + 1) * 4 + GetPropertyGroupDataSize(pGroup);
  if (iBytes > 0x7fffffff) return SetAllocError(QLM_BLOCK_LOC);
  // Classes above 124 go out under the newer block type: 124 still uses QLM_PROPERTIES, 125 uses
  // QLM_PROPERTIES_NEW.
  const int iType = iClass > 124 ? QLM_PROPERTIES_NEW : QLM_PROPERTIES;
  bool bOk = m_pParser->WriteInt(QLMBlockTypeWord(iType));
  if (!m_pParser->WriteInt(m_iBlockID) || !bOk) return SetBlockError("Error writing the header");
  if (!m_pParser->BeginDataSection(static_cast<int>(iBytes))) return SetAllocError(QLM_BLOCK_LOC);
  // The number of contexts; ReadValues refuses anything but 1.
  m_pParser->WriteInt(1);
  m_pParser->WriteInts(pGroup->GetContextIDs().GetData(), nContext);
  for (int i = 0; i < pGroup->GetNumValues(); ++i) {
    const QLPropertyValue* p = pGroup->GetValue(i);
    const QLint aiRecord[4] = {kValueRecordSize, GetValueDataSize(*p), p->GetID(),
                               PropertyTypeToFileType(p->GetDataType())};
    m_pParser->WriteInts(aiRecord, 4);
    QLint ai[6];
    switch (p->GetDataType()) {
      case QL_PT_INT: m_pParser->WriteInt(p->GetInt()); break;
      case QL_PT_FLOAT: m_pParser->WriteFloat(p->GetFloat()); break;
      case QL_PT_BOOL: {
        int n = 0;
        const unsigned char* pub = p->GetRawData(&n);
        // Only the first stored byte counts, and an empty value is written as 0. The reader takes
        // any nonzero int as true.
        m_pParser->WriteInt(n > 0 ? pub[0] : 0);
        break;
      }
      case QL_PT_VECTOR: m_pParser->WriteVector(p->GetVector()); break;
      case QL_PT_MATRIX4: m_pParser->WriteFloats(p->GetMatrix4().v, 16); break;
      case QL_PT_STRING: {
        int n = 0;
        const unsigned char* pub = p->GetRawData(&n);
        // The length written has to match the size in the record, since the reader finds the next
        // record by it.
        m_pParser->WriteBytes(pub, n);
        break;
      }
      case QL_PT_BYTE_COLOR: {
        const QLByteColor c = p->GetByteColor();
        ai[0] = c.r;
        ai[1] = c.g;
        ai[2] = c.b;
        m_pParser->WriteInts(ai, 3);
        break;
      }
      case QL_PT_RESULT_ID: {
        const QLResultID r = p->GetResultID();
        ai[0] = r.iID;
        ai[1] = r.iSectionID;
        m_pParser->WriteInts(ai, 2);
        break;
      }
      case QL_PT_RGBA_COLOR: {
        const QLRGBAColor c = p->GetRGBAColor();
        const float af[4] = {c.r, c.g, c.b, c.a};
        m_pParser->WriteFloats(af, 4);
        break;
      }
      case QL_PT_PART_ITEM:
        part_item_to_file(p->GetPartItem(), ai);
        m_pParser->WriteInts(ai, 6);
        break;
      default:
        break;  // raw and reference values: the record alone
    }
  }
  return FinishBinaryBlock([&](int iDataLength) {
    // The header needs the final data length, so it is written through this callback, which
    // receives it. The order of the five ints is the one ParseBlock reads.
    const QLint ai[5] = {kRecordSize, iDataLength, iClass, pGroup->GetNumValues(), (nContext + 1) * 4};
    return m_pParser->WriteInts(ai, 5);
  });
}
