/*
 * Compresses and decompresses memory buffers in single bzip2 calls. The raw-pointer functions do
 * the library work and translate its status codes into booleans; the array versions size the
 * destination, call them and then settle the item count or check the size. The uncompressed size
 * is not recovered from the stream, so a caller must keep it and pass it in when decompressing.
 */
#include "writer/geometry/qlcompress.h"

#include <bzlib.h>

#include "writer/foundation/qldebug.h"

namespace {
// bzip2 counts this in units of 100,000 bytes, so 9 means blocks of 900,000 bytes.
constexpr int kBlockSize100k = 9;
constexpr int kVerbosity = 0;
constexpr int kWorkFactor = 30;
constexpr int kSmallMemory = 0;
}  // namespace

bool QLCompressData(char* pDest, QLuint* puiDestLen, const char* pSource, QLuint uiSourceLen,
                    bool* pbDidNotFit, bool* pbNoMemory) {
  // Cleared before the argument check so that the early return also leaves both flags defined.
  if (pbDidNotFit) *pbDidNotFit = false;
  if (pbNoMemory) *pbNoMemory = false;
  if (!pDest || !puiDestLen || (!pSource && uiSourceLen > 0)) return false;
  // The library works on a local copy, so a failed call leaves the caller's capacity value
  // untouched.
  unsigned int uiDestLen = *puiDestLen;
  const int iStatus = BZ2_bzBuffToBuffCompress(pDest, &uiDestLen, const_cast<char*>(pSource),
                                               uiSourceLen, kBlockSize100k, kVerbosity,
                                               kWorkFactor);
  if (pbDidNotFit) *pbDidNotFit = (iStatus == BZ_OUTBUFF_FULL);
  if (pbNoMemory) *pbNoMemory = (iStatus == BZ_MEM_ERROR);
  if (iStatus != BZ_OK) return false;
  *puiDestLen = uiDestLen;
  return true;
}

bool QLUncompressData(char* pDest, QLuint* puiDestLen, const char* pSource, QLuint uiSourceLen) {
  if (!pDest || !puiDestLen || !pSource) return false;
  unsigned int uiDestLen = *puiDestLen;
  const int iStatus = BZ2_bzBuffToBuffDecompress(pDest, &uiDestLen, const_cast<char*>(pSource),
                                                 uiSourceLen, kSmallMemory, kVerbosity);
  if (iStatus != BZ_OK) return false;
  *puiDestLen = uiDestLen;
  return true;
}

bool QLCompressData(const QLUbyteArray& aubSource, QLUbyteArray* paubDest) {
  QLASSERT(paubDest);
  if (!paubDest) return false;
  const int iNumSource = aubSource.GetNumItems();
  // Keeps the multiplication by 4 within int: the largest accepted count, 536870911, gives
  // 2147483644.
  if (iNumSource > 0x7fffffff / 4) return false;
  // Very small inputs grow under bzip2 because of its fixed overhead, hence the floor: 10 bytes
  // get 64, 100 bytes get 400.
  const int iCapacity = iNumSource * 4 < 64 ? 64 : iNumSource * 4;
  if (!paubDest->Alloc(iCapacity, -1, true)) return false;
  QLuint uiDestLen = static_cast<QLuint>(iCapacity);
  if (!QLCompressData(reinterpret_cast<char*>(paubDest->GetDataMutable()), &uiDestLen,
                      reinterpret_cast<const char*>(aubSource.GetData()),
                      static_cast<QLuint>(iNumSource), nullptr))
    return false;
  paubDest->SetNumItems(static_cast<int>(uiDestLen));
  return true;
}

bool QLUncompressData(const QLUbyteArray& aubSource, QLUbyteArray* paubDest, int iOriginalSize) {
  QLASSERT(paubDest);
  if (!paubDest || iOriginalSize < 0) return false;
  // Nothing in and nothing expected is a success without calling the library. If just one of the
  // two is zero, the sizes contradict each other and the next test fails the call.
  if (iOriginalSize == 0 && aubSource.GetNumItems() == 0) {
    paubDest->Free();
    return true;
  }
  if (iOriginalSize == 0 || aubSource.GetNumItems() == 0) return false;
  if (!paubDest->Alloc(iOriginalSize, -1, true)) return false;
  QLuint uiUncompressedSize = static_cast<QLuint>(iOriginalSize);
  if (!QLUncompressData(reinterpret_cast<char*>(paubDest->GetDataMutable()), &uiUncompressedSize,
                        reinterpret_cast<const char*>(aubSource.GetData()),
                        static_cast<QLuint>(aubSource.GetNumItems())))
    return false;
  // A short stream leaves a tail that no decompressed byte filled: damaged data, not success.
  return uiUncompressedSize == static_cast<QLuint>(iOriginalSize);
}

bool QLUncompressData(QLUbyteArray* pubData, int iOriginalSize) {
  QLASSERT(pubData);
  if (!pubData) return false;
  // The input is copied first because the two-array version allocates its destination before it
  // reads the source. After a failure pubData may no longer hold the compressed bytes.
  QLUbyteArray aubSource;
  if (pubData->GetNumItems() > 0 &&
      !aubSource.SetValues(pubData->GetData(), pubData->GetNumItems(), 0))
    return false;
  const bool bOk = QLUncompressData(aubSource, pubData, iOriginalSize);
  aubSource.Free();
  return bOk;
}
