#include "writer/blocks/qlmblockfactory.h"

#include <new>

#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmgeometryblock.h"
#include "writer/blocks/qlmifsblock.h"
#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/blocks/qlmresultstepblocks.h"
#include "writer/blocks/qlmstateinfoblock.h"
#include "writer/blocks/qlmstringblocks.h"
#include "writer/blocks/qlmtypes.h"

namespace {

template <class T>
QLMBlock* create(QLMParser* pParser, int iBlockID, int /*iBlockType*/) {
  return new (std::nothrow) T(pParser, iBlockID);
}

// Opaque blocks of the viewer; "*SETTINGS" and "*ITEMS" are singletons with fixed IDs.
QLMBlock* create_unknown(QLMParser* pParser, int iBlockID, int iBlockType) {
  if (iBlockType == QLM_SETTINGS) iBlockID = 1002;
  if (iBlockType == QLM_ITEMS) iBlockID = 1001;
  return new (std::nothrow) QLMUnknownBlock(pParser, iBlockID, iBlockType);
}

const QLMBlockCreator kCreators[QLM_NUM_BLOCK_TYPES] = {
    /*  0 *NODES                */ create<QLMNodeBlock>,
    /*  1 *DUMMY1               */ nullptr,
    /*  2 *COLORS               */ nullptr,
    /*  3 *MATERIALS            */ nullptr,
    /*  4 *DESCRIPTION          */ nullptr,
    /*  5 *INDEXEDFACESET       */ create<QLMIndexedFaceSetBlock>,
    /*  6 *ELEMENTS             */ create<QLMElementBlock>,
    /*  7 *TESSRAGEOMETRY       */ create<QLMTessraGeometryBlock>,
    /*  8 *RESULTS              */ create<QLMResultBlock>,
    /*  9 *TESSRASCALAR         */ create<QLMTessraScalarBlock>,
    /* 10 *TESSRAVECTOR         */ create<QLMTessraVectorBlock>,
    /* 11 *TESSRAVISIBILITY     */ nullptr,
    /* 12 *TRANSFORMATIONS      */ nullptr,
    /* 13 *VIEWPOINTS           */ nullptr,
    /* 14 *TESSRACOMMANDS       */ nullptr,
    /* 15 *2DPLOTSERIES         */ nullptr,
    /* 16 *PARTATTRIBUTES       */ create_unknown,
    /* 17 *SETTINGS             */ create_unknown,
    /* 18 *ITEMS                */ create_unknown,
    /* 19 *TEXTURES             */ create<QLMTextureBlock>,
    /* 20 *USER                 */ create<QLMUserBlock>,
    /* 21 *INTERNALSTRING       */ create<QLMInternalStringBlock>,
    /* 22 *POSITIONRESULTS      */ nullptr,
    /* 23 *TESSRAPOSITIONRESULT */ nullptr,
    /* 24 *DUMMY2               */ nullptr,
    /* 25 *TRANSFORMATIONRESULT */ nullptr,
    /* 26 *TESSRATRANSFORMATION */ nullptr,
    /* 27 *CROSSECTIONS         */ nullptr,
    /* 28 *DIRECTIONS           */ nullptr,
    /* 29 *PROPERTIES           */ nullptr,
    /* 30 *TESSRASTATEINFO      */ create<QLMTessraStateInfoBlock>,
    /* 31 *TESSRADISPLACEMENT   */ create<QLMTessraDisplacementBlock>,
    /* 32 *SET                  */ nullptr,
    /* 33 *2DPLOTDATA           */ nullptr,
    /* 34 *ELEMENTPROPERTIES    */ nullptr,
    /* 35 *PROPERTIES_NEW       */ nullptr,
    /* 36 *UNKNOWN              */ nullptr,
};

}  // namespace

QLMBlockCreator QLMGetBlockCreator(int iBlockType) {
  if (iBlockType < 0 || iBlockType >= QLM_NUM_BLOCK_TYPES) return nullptr;
  return kCreators[iBlockType];
}

QLMBlock* QLMCreateBlock(QLMParser* pParser, int iBlockType, int iBlockID, bool* pbNoClass) {
  const QLMBlockCreator pCreate = QLMGetBlockCreator(iBlockType);
  if (pbNoClass) *pbNoClass = pCreate == nullptr;
  return pCreate ? pCreate(pParser, iBlockID, iBlockType) : nullptr;
}
