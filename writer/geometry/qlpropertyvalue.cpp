/*
 * Keeps one typed value as a flat byte image and turns it into text and back. Most setters build
 * the image in a local buffer and pass it to store(), which replaces the old bytes and type; most
 * getters ask has() whether type and size fit before they decode. A value of type
 * QL_PT_REF_POINTER also owns one reference on its object, so code that replaces the contents
 * calls ReleaseReference() first, while the old type and bytes still describe the pointer.
 * SetFromString() parses text and hands the result to the same setters.
 */
#include "writer/geometry/qlpropertyvalue.h"

#include <cstdint>
#include <cstring>

#include "writer/foundation/qldebug.h"

namespace {

// The stored images, written and read field by field.
void put_i32(unsigned char* p, QLint i) { std::memcpy(p, &i, 4); }
// The bytes are copied rather than read through a cast pointer, because p may stand at an offset
// with no alignment for an integer. The image is in the byte order of the machine.
QLint get_i32(const unsigned char* p) {
  QLint i;
  std::memcpy(&i, p, 4);
  return i;
}
void put_f32(unsigned char* p, float f) { std::memcpy(p, &f, 4); }
float get_f32(const unsigned char* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

}  // namespace

// The reference has to go back before the bytes are freed, since the pointer is read from them.
QLPropertyValue::~QLPropertyValue() {
  ReleaseReference();
  m_aubData.Free();
}

// Copies ID, type and bytes. If both values refer to the same object, the release cannot destroy
// it, because the other value still holds its own reference.
QLPropertyValue& QLPropertyValue::operator=(const QLPropertyValue& other) {
  QLASSERT(this != &other);
  // Self-assignment must end here: the release below could give back the last reference and
  // destroy the object before AddRef is reached.
  if (this == &other) return *this;
  ReleaseReference();
  m_iID = other.m_iID;
  m_dataType = other.m_dataType;
  if (other.m_aubData.GetNumAllocated() > 0)
    m_aubData = other.m_aubData;
  else
    m_aubData.Free();
  // The copied bytes contain the pointer but no reference, so this value takes one of its own.
  // GetRefPointer() depends on the type and bytes set above.
  if (m_dataType == QL_PT_REF_POINTER) {
    if (m_aubData.GetNumItems() == static_cast<int>(sizeof(void*)))
      QLRefCountClass::AddRef(GetRefPointer());
    else
      m_dataType = QL_PT_UNDEFINED;  // the copy failed: hold no pointer without a reference
  }
  return *this;
}

void QLPropertyValue::SetID(int iID) {
  // The assertion only reports a negative ID; the ID is stored all the same.
  QLASSERT(iID >= 0);
  m_iID = iID;
}

// Leaves type and pointer bytes in place, so a second call would give back a second reference. A
// caller that keeps the value must therefore set a new type or new bytes afterwards, as the
// setters here do.
void QLPropertyValue::ReleaseReference() {
  if (m_dataType != QL_PT_REF_POINTER) return;
  QLRefCountClass* p = GetRefPointer();
  if (p) QLRefCountClass::Release(p);
}

// Common path of the fixed-size setters and SetString(). Both ways out overwrite the type, so a
// reference given back on entry is not given back again later.
bool QLPropertyValue::store(int iType, const void* pData, int iNumBytes) {
  ReleaseReference();
  // A block of the right size is reused: SetFloat() after SetInt() writes its 4 bytes in place. A
  // shared block is replaced instead, because writing into it would also change the bytes seen by
  // its other holder.
  if (iNumBytes != m_aubData.GetNumAllocated() || m_aubData.IsSharedData()) {
    m_aubData.Free();
    if (!m_aubData.Alloc(iNumBytes, -1, true)) {
      m_dataType = QL_PT_UNDEFINED;
      return false;
    }
  }
  m_aubData.SetNumItems(iNumBytes);
  std::memcpy(m_aubData.GetDataMutable(), pData, static_cast<size_t>(iNumBytes));
  m_dataType = iType;
  return true;
}

bool QLPropertyValue::SetInt(int iValue) {
  unsigned char b[4];
  put_i32(b, iValue);
  return store(QL_PT_INT, b, 4);
}

bool QLPropertyValue::SetFloat(float fValue) {
  unsigned char b[4];
  put_f32(b, fValue);
  return store(QL_PT_FLOAT, b, 4);
}

bool QLPropertyValue::SetBool(bool bValue) {
  const unsigned char b = bValue ? 1 : 0;
  return store(QL_PT_BOOL, &b, 1);
}

bool QLPropertyValue::SetVector(const QLVector& v) {
  unsigned char b[12];
  put_f32(b, v.x);
  put_f32(b + 4, v.y);
  put_f32(b + 8, v.z);
  return store(QL_PT_VECTOR, b, 12);
}

bool QLPropertyValue::SetMatrix4(const QLMatrix4& m) {
  unsigned char b[64];
  for (int i = 0; i < 16; ++i) put_f32(b + 4 * i, m.v[i]);
  return store(QL_PT_MATRIX4, b, 64);
}

bool QLPropertyValue::SetString(const QLString& sValue) {
  // An empty string is stored as a single zero byte, without touching the text pointer. It thus
  // still differs from a value that holds no bytes.
  if (sValue.IsEmpty()) {
    const unsigned char zero = 0;
    return store(QL_PT_STRING, &zero, 1);
  }
  // The zero byte is part of the image: "abc" takes 4 bytes.
  return store(QL_PT_STRING, ~sValue, sValue.Length() + 1);
}

bool QLPropertyValue::SetByteColor(const QLByteColor& c) {
  const unsigned char b[3] = {c.r, c.g, c.b};
  return store(QL_PT_BYTE_COLOR, b, 3);
}

bool QLPropertyValue::SetResultID(const QLResultID& r) {
  unsigned char b[8];
  put_i32(b, r.iID);
  put_i32(b + 4, r.iSectionID);
  return store(QL_PT_RESULT_ID, b, 8);
}

bool QLPropertyValue::SetRefPointer(QLRefCountClass* pObject) {
  // Setting the same object again keeps the reference already held. Going on would release it
  // first, and if it were the last one the object would be destroyed before being stored again.
  if (m_dataType == QL_PT_REF_POINTER && GetDataSize() == static_cast<int>(sizeof(void*)) &&
      GetRefPointer() == pObject)
    return true;
  ReleaseReference();
  // The type is cleared before the allocation and set to QL_PT_REF_POINTER only after AddRef, so a
  // failure in between leaves no value that claims a reference it does not hold.
  m_dataType = QL_PT_UNDEFINED;  // the old reference is given back
  m_aubData.Free();
  if (!m_aubData.Alloc(static_cast<int>(sizeof(void*)), -1, true)) return false;
  std::memcpy(m_aubData.GetDataMutable(), &pObject, sizeof(void*));
  QLRefCountClass::AddRef(pObject);
  m_dataType = QL_PT_REF_POINTER;
  return true;
}

bool QLPropertyValue::SetRGBAColor(const QLRGBAColor& c) {
  unsigned char b[16];
  put_f32(b, c.r);
  put_f32(b + 4, c.g);
  put_f32(b + 8, c.b);
  put_f32(b + 12, c.a);
  return store(QL_PT_RGBA_COLOR, b, 16);
}

bool QLPropertyValue::SetPartItem(const QLPartItem& item) {
  // Five integers take bytes 0 to 19 and the sub index byte 20. Bytes 21 to 23 are padding and
  // must be zeroed, because operator== compares the whole image.
  unsigned char b[24] = {};
  put_i32(b, item.iGeometryID);
  put_i32(b + 4, item.iPartID);
  put_i32(b + 8, item.iModelID);
  put_i32(b + 12, item.iStateID);
  put_i32(b + 16, item.iItemIndex);
  b[20] = item.ubItemSubIndex;
  return store(QL_PT_PART_ITEM, b, 24);
}

bool QLPropertyValue::SetRawData(const unsigned char* pubData, int iNumDataBytes, int iDataType) {
  QLASSERT(pubData);
  QLASSERT(iNumDataBytes > 0);
  // Refused arguments return before anything changes, so the value keeps its old contents.
  if (iDataType == QL_PT_REF_POINTER || !pubData || iNumDataBytes <= 0) return false;
  ReleaseReference();
  m_dataType = iDataType;
  if (iNumDataBytes != m_aubData.GetNumAllocated() || m_aubData.IsSharedData()) {
    m_aubData.Free();
    if (!m_aubData.Alloc(iNumDataBytes, -1, true)) return false;
  }
  m_aubData.SetNumItems(iNumDataBytes);
  std::memcpy(m_aubData.GetDataMutable(), pubData, static_cast<size_t>(iNumDataBytes));
  return true;
}

bool QLPropertyValue::SetRaw(int iDataType, const unsigned char* pData, int iNumBytes) {
  // Unlike SetRawData(), this empties the value before checking the arguments, so a refused call
  // leaves it undefined and without bytes. Zero bytes are accepted here and give a typed value
  // with no data. pData must not point into this value's own bytes, which are freed before the
  // copy.
  ReleaseReference();
  m_aubData.Free();
  m_dataType = QL_PT_UNDEFINED;
  if (iDataType == QL_PT_REF_POINTER) return false;
  if (iNumBytes < 0 || (iNumBytes > 0 && !pData)) return false;
  if (iNumBytes > 0 && !m_aubData.SetValues(pData, iNumBytes, 0)) return false;
  m_dataType = iDataType;
  return true;
}

// ---------------------------------------------------------------------------------------------
bool QLPropertyValue::has(int iType, int iSize) const {
  QLASSERT(m_dataType == iType);
  QLASSERT(m_aubData.GetNumItems() == iSize);
  // The size is tested as well as the type, because the raw setters accept any length under a type
  // code: 2 bytes stored as QL_PT_INT make GetInt() return 0 instead of reading 4.
  return m_dataType == iType && m_aubData.GetNumItems() == iSize && m_aubData.GetData();
}

int QLPropertyValue::GetInt() const {
  return has(QL_PT_INT, 4) ? get_i32(m_aubData.GetData()) : 0;
}

float QLPropertyValue::GetFloat() const {
  return has(QL_PT_FLOAT, 4) ? get_f32(m_aubData.GetData()) : 0.0f;
}

bool QLPropertyValue::GetBool() const {
  return has(QL_PT_BOOL, 1) ? m_aubData.GetData()[0] != 0 : false;
}

QLVector QLPropertyValue::GetVector() const {
  if (!has(QL_PT_VECTOR, 12)) return QLVector(0, 0, 0);
  const unsigned char* p = m_aubData.GetData();
  return QLVector(get_f32(p), get_f32(p + 4), get_f32(p + 8));
}

QLMatrix4 QLPropertyValue::GetMatrix4() const {
  QLMatrix4 m(0.0f);
  if (!has(QL_PT_MATRIX4, 64)) return m;
  for (int i = 0; i < 16; ++i) m.v[i] = get_f32(m_aubData.GetData() + 4 * i);
  return m;
}

QLString QLPropertyValue::GetString() const {
  QLASSERT(m_dataType == QL_PT_STRING);
  QLString s;
  if (m_dataType != QL_PT_STRING || m_aubData.GetNumItems() < 1) return s;
  const char* p = reinterpret_cast<const char*>(m_aubData.GetData());
  // Raw setters can store text without a closing zero, so the search for the end is limited to the
  // bytes held.
  s.SetText(p, static_cast<int>(strnlen(p, static_cast<size_t>(m_aubData.GetNumItems()))));
  return s;
}

QLByteColor QLPropertyValue::GetByteColor() const {
  if (!has(QL_PT_BYTE_COLOR, 3)) return QLByteColor();
  const unsigned char* p = m_aubData.GetData();
  return QLByteColor(p[0], p[1], p[2]);
}

QLResultID QLPropertyValue::GetResultID() const {
  if (!has(QL_PT_RESULT_ID, 8)) return QLResultID();
  const unsigned char* p = m_aubData.GetData();
  return QLResultID(get_i32(p), get_i32(p + 4));
}

QLRefCountClass* QLPropertyValue::GetRefPointer() const {
  // Does not assert, unlike the getters that go through has(). The result is borrowed: no
  // reference is added for the caller.
  if (m_dataType != QL_PT_REF_POINTER || m_aubData.GetNumItems() != static_cast<int>(sizeof(void*)))
    return nullptr;
  QLRefCountClass* p;
  std::memcpy(&p, m_aubData.GetData(), sizeof(void*));
  return p;
}

QLRGBAColor QLPropertyValue::GetRGBAColor() const {
  if (!has(QL_PT_RGBA_COLOR, 16)) return QLRGBAColor(0, 0, 0, 0);
  const unsigned char* p = m_aubData.GetData();
  return QLRGBAColor(get_f32(p), get_f32(p + 4), get_f32(p + 8), get_f32(p + 12));
}

QLPartItem QLPropertyValue::GetPartItem() const {
  QLPartItem item;
  if (!has(QL_PT_PART_ITEM, 24)) return item;
  const unsigned char* p = m_aubData.GetData();
  // Stored as geometry, part, model, state, item, sub index; constructed as model, state,
  // geometry, part, item, sub index.
  item.Set(get_i32(p + 8), get_i32(p + 12), get_i32(p), get_i32(p + 4), get_i32(p + 16), p[20]);
  return item;
}

const unsigned char* QLPropertyValue::GetRawData(int* piNumBytes) const {
  if (piNumBytes) *piNumBytes = m_aubData.GetNumItems();
  return m_aubData.GetData();
}

bool QLPropertyValue::operator==(const QLPropertyValue& other) const {
  if (m_iID != other.m_iID) return false;
  if (m_dataType != other.m_dataType) return false;
  // For reference values this compares the stored addresses, not the objects behind them.
  return m_aubData == other.m_aubData;
}

// ---------------------------------------------------------------------------------------------
QLString QLPropertyValue::GetValueAsString() const {
  switch (m_dataType) {
    case QL_PT_UNDEFINED:
      return QLString("Undefined");
    case QL_PT_INT:
      return QLString::FromInt(GetInt());
    case QL_PT_FLOAT:
      return QLString::FromFloat(GetFloat());
    case QL_PT_BOOL:
      return QLString(GetBool() ? "TRUE" : "FALSE");
    case QL_PT_VECTOR: {
      const QLVector v = GetVector();
      // %e writes 7 significant digits, so a float read back from this text can differ in its last
      // bits.
      return QLString::Formatted("%e %e %e", double(v.x), double(v.y), double(v.z));
    }
    case QL_PT_MATRIX4: {
      const QLMatrix4 m = GetMatrix4();
      QLString s("");
      for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) s += QLString::Formatted("%e ", double(m[c][r]));
      return s;
    }
    case QL_PT_STRING:
      return GetString();
    case QL_PT_BYTE_COLOR: {
      const QLByteColor c = GetByteColor();
      return QLString::Formatted("%d %d %d", c.r, c.g, c.b);
    }
    case QL_PT_RESULT_ID: {
      const QLResultID r = GetResultID();
      return QLString::Formatted("%d %d", r.iID, r.iSectionID);
    }
    case QL_PT_REF_POINTER:
      // The cast keeps the low 32 bits of the address where pointers are wider.
      return QLString::Formatted(
          "%x", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(GetRefPointer())));
    case QL_PT_RAW:
      return QLString::Formatted("Raw: %d bytes", GetDataSize());
    case QL_PT_RGBA_COLOR: {
      const QLRGBAColor c = GetRGBAColor();
      return QLString::Formatted("%f %f  %f %f", double(c.r), double(c.g), double(c.b),
                                 double(c.a));
    }
    case QL_PT_PART_ITEM: {
      const QLPartItem p = GetPartItem();
      // The text starts with part, then geometry, whereas the stored image has geometry first.
      // SetFromString() expects this text order, so the two must change together.
      return QLString::Formatted("%d %d %d %d %d %u", p.iPartID, p.iGeometryID, p.iModelID,
                                 p.iStateID, p.iItemIndex, unsigned(p.ubItemSubIndex));
    }
    default:
      return QLString("Unknown datatype");
  }
}

bool QLPropertyValue::SetFromString(QLString sText, int iDataType) {
  // Items at single blanks: two blanks in a row give an empty item (read as 0).
  QLString asItems[16];
  // Six items are enough for the other types split here, the part item being the longest.
  const int nWanted = iDataType == QL_PT_MATRIX4 ? 16 : 6;
  if (iDataType == QL_PT_RGBA_COLOR) {
    // Runs of blanks separate the items here, so that the text form written above (with two
    // blanks in the middle) reads back as the four numbers written.
    QLString sWord = sText.GetFirstToken(' ');
    int n = 0;
    while (!sWord.IsNull() && n < 4) {
      // Only non-empty words count towards n, so the double blank between the second and third
      // number does not use up an item.
      if (!sWord.IsEmpty()) asItems[n++] = sWord;
      sWord = sText.GetNextToken(' ');
    }
  } else {
    asItems[0] = sText.GetFirstToken(' ');
    for (int i = 1; i < nWanted; ++i) asItems[i] = sText.GetNextToken(' ');
  }
  switch (iDataType) {
    case QL_PT_UNDEFINED:
      return true;
    case QL_PT_INT:
      return SetInt(sText.ToInt(0));
    case QL_PT_FLOAT:
      return SetFloat(sText.ToFloat(0.0f));
    case QL_PT_BOOL:
      return SetBool(sText.ToBool(false) != 0);
    case QL_PT_VECTOR:
      return SetVector(
          QLVector(asItems[0].ToFloat(0.0f), asItems[1].ToFloat(0.0f), asItems[2].ToFloat(0.0f)));
    case QL_PT_MATRIX4: {
      float af[16];
      for (int i = 0; i < 16; ++i) af[i] = asItems[i].ToFloat(0.0f);
      QLMatrix4 m;
      m.Set(af);
      return SetMatrix4(m);
    }
    case QL_PT_STRING:
      return SetString(sText);
    case QL_PT_BYTE_COLOR: {
      const int iR = asItems[0].ToInt(0), iG = asItems[1].ToInt(0), iB = asItems[2].ToInt(0);
      QLASSERT(iR >= 0 && iR <= 255);
      QLASSERT(iG >= 0 && iG <= 255);
      QLASSERT(iB >= 0 && iB <= 255);
      return SetByteColor(QLByteColor(static_cast<uint8_t>(iR & 0xff),
                                      static_cast<uint8_t>(iG & 0xff),
                                      static_cast<uint8_t>(iB & 0xff)));
    }
    case QL_PT_RESULT_ID: {
      // Starting again at the first token is needed because the split above has already moved
      // through the text. The rest is then read as the section, with -1 as the default: "12 3"
      // gives ID 12 and section 3.
      const int iID = sText.GetFirstToken(' ').ToInt(0);
      const int iSection = sText.GetRemainder().ToInt(-1);
      return SetResultID(QLResultID(iID, iSection));
    }
    case QL_PT_REF_POINTER:
      // A pointer cannot come from text: a number becomes an integer, anything else a text.
      if (sText.IsNumeric(false)) return SetInt(sText.ToInt(0));
      return SetString(sText);
    case QL_PT_RAW:
      // Nothing is stored: the value keeps its previous type and bytes, as it does for
      // QL_PT_UNDEFINED.
      QLTrace("Property QL_PT_RAW not supported in Xml.");
      return true;
    case QL_PT_RGBA_COLOR:
      return SetRGBAColor(QLRGBAColor(asItems[0].ToFloat(0.0f), asItems[1].ToFloat(0.0f),
                                      asItems[2].ToFloat(0.0f), asItems[3].ToFloat(0.0f)));
    case QL_PT_PART_ITEM: {
      // Example: "7 3 1 2 0 5" is part 7, geometry 3, model 1, state 2, item 0, sub index 5. The
      // constructor wants model and state first, hence the order 2, 3, 1, 0 of the indices.
      int ai[6];
      for (int i = 0; i < 6; ++i) ai[i] = asItems[i].ToInt(0);
      // Items: part, geometry, model, state, item, sub index.
      return SetPartItem(QLPartItem(ai[2], ai[3], ai[1], ai[0], ai[4],
                                    static_cast<QLubyte>(ai[5] & 0xff)));
    }
    default:
      QLTrace("Unknown property type");
      return false;
  }
}
