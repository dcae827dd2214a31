/*
 * Turns a block type number read from a file into a new block object. A table indexed by the type
 * holds one function pointer per type, and the lookup checks the number's range before it touches
 * the table. QLMCreateBlock joins lookup and call, and reports a type without a creator apart from
 * a failed allocation. The opaque viewer blocks share one creator, which hands the type on to the
 * object.
 */
#include "writer/blocks/qlmblockfactory.h"

#include <new>

#include "writer/blocks/qlm2dplotblocks.h"
#include "writer/blocks/qlmbeamblocks.h"
#include "writer/blocks/qlmcolorblocks.h"
#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmgeometryblock.h"
#include "writer/blocks/qlmifsblock.h"
#include "writer/blocks/qlmnodeblock.h"
#include "writer/blocks/qlmpositionresultblocks.h"
#include "writer/blocks/qlmpropertiesblock.h"
#include "writer/blocks/qlmresultblock.h"
#include "writer/blocks/qlmresultstepblocks.h"
#include "writer/blocks/qlmsetblocks.h"
#include "writer/blocks/qlmstateinfoblock.h"
#include "writer/blocks/qlmstringblocks.h"
#include "writer/blocks/qlmtransformationresultblocks.h"
#include "writer/blocks/qlmtypes.h"
#include "writer/blocks/qlmviewerblocks.h"
#include "writer/blocks/qlmvisibilityblock.h"

namespace {

// Instantiated per block class, so that classes with a two-argument constructor fit the one
// signature the table needs. The type is not handed on: types 29 and 35 both yield a
// QLMPropertiesBlock built from the same arguments.
template <class T>
QLMBlock* create(QLMParser* pParser, int iBlockID, int /*iBlockType*/) {
  // The nothrow form gives null when memory runs out, and QLMCreateBlock passes that null on to
  // its caller.
  return new (std::nothrow) T(pParser, iBlockID);
}

// Opaque blocks of the viewer; "*SETTINGS" and "*ITEMS" are singletons with fixed IDs.
QLMBlock* create_unknown(QLMParser* pParser, int iBlockID, int iBlockType) {
  // The ID from the header is replaced here: a *SETTINGS block read with ID 5 becomes 1002.
  if (iBlockType == QLM_SETTINGS) iBlockID = 1002;
  if (iBlockType == QLM_ITEMS) iBlockID = 1001;
  return new (std::nothrow) QLMUnknownBlock(pParser, iBlockID, iBlockType);
}

// The position in the list is the type number, so an entry must not be moved or left out; the
// compiler does not check the numbers in the comments.
const QLMBlockCreator kCreators[QLM_NUM_BLOCK_TYPES] = {
    /*  0 *NODES                */ create<QLMNodeBlock>,
    /*  1 *DUMMY1               */ nullptr,
    /*  2 *COLORS               */ create<QLMColorBlock>,
    /*  3 *MATERIALS            */ create<QLMMaterialBlock>,
    /*  4 *DESCRIPTION          */ create<QLMDescriptionBlock>,
    /*  5 *INDEXEDFACESET       */ create<QLMIndexedFaceSetBlock>,
    /*  6 *ELEMENTS             */ create<QLMElementBlock>,
    /*  7 *TESSRAGEOMETRY       */ create<QLMTessraGeometryBlock>,
    /*  8 *RESULTS              */ create<QLMResultBlock>,
    /*  9 *TESSRASCALAR         */ create<QLMTessraScalarBlock>,
    /* 10 *TESSRAVECTOR         */ create<QLMTessraVectorBlock>,
    /* 11 *TESSRAVISIBILITY     */ create<QLMTessraVisibilityBlock>,
    /* 12 *TRANSFORMATIONS      */ create<QLMTransformationBlock>,
    /* 13 *VIEWPOINTS           */ create<QLMViewpointBlock>,
    /* 14 *TESSRACOMMANDS       */ create<QLMTessraCommandBlock>,
    /* 15 *2DPLOTSERIES         */ create<QLM2DPlotSeriesBlock>,
    /* 16 *PARTATTRIBUTES       */ create_unknown,
    /* 17 *SETTINGS             */ create_unknown,
    /* 18 *ITEMS                */ create_unknown,
    /* 19 *TEXTURES             */ create<QLMTextureBlock>,
    /* 20 *USER                 */ create<QLMUserBlock>,
    /* 21 *INTERNALSTRING       */ create<QLMInternalStringBlock>,
    /* 22 *POSITIONRESULTS      */ create<QLMPositionResultBlock>,
    /* 23 *TESSRAPOSITIONRESULT */ create<QLMTessraPositionResultBlock>,
    /* 24 *DUMMY2               */ nullptr,
    /* 25 *TRANSFORMATIONRESULT */ create<QLMTransformationResultBlock>,
    /* 26 *TESSRATRANSFORMATION */ create<QLMTessraTransformationBlock>,
    /* 27 *CROSSECTIONS         */ create<QLMCrossections>,
    /* 28 *DIRECTIONS           */ create<QLMDirections>,
    /* 29 *PROPERTIES           */ create<QLMPropertiesBlock>,
    /* 30 *TESSRASTATEINFO      */ create<QLMTessraStateInfoBlock>,
    /* 31 *TESSRADISPLACEMENT   */ create<QLMTessraDisplacementBlock>,
    /* 32 *SET                  */ create<QLMSetBlock>,
    /* 33 *2DPLOTDATA           */ create<QLM2DPlotDataBlock>,
    /* 34 *ELEMENTPROPERTIES    */ create<QLMElementPropertiesBlock>,
    /* 35 *PROPERTIES_NEW       */ create<QLMPropertiesBlock>,
    /* 36 *UNKNOWN              */ nullptr,
};

}  // namespace

QLMBlockCreator QLMGetBlockCreator(int iBlockType) {
  // The number can come straight from a file, so it is checked before it serves as an index.
  if (iBlockType < 0 || iBlockType >= QLM_NUM_BLOCK_TYPES) return nullptr;
  return kCreators[iBlockType];
}

QLMBlock* QLMCreateBlock(QLMParser* pParser, int iBlockType, int iBlockID, bool* pbNoClass) {
  const QLMBlockCreator pCreate = QLMGetBlockCreator(iBlockType);
  // Set before the creator runs, so a null result with false here means a failed allocation. The
  // caller may pass null if the difference does not matter.
  if (pbNoClass) *pbNoClass = pCreate == nullptr;
  return pCreate ? pCreate(pParser, iBlockID, iBlockType) : nullptr;
}
