// The block factory of the parser: one creator per block type. The types without a creator
// (1 and 24, the format's unused numbers, and 36) have no class; the parser answers them with
// 1205 ("Illegal QLM block type found").
// Adding a block kind is adding its class and its creator entry in qlmblockfactory.cpp.
#pragma once

class QLMBlock;
class QLMParser;

// Creates the block object of a type read from a file (parser and the header's ID; the
// factory may fix the ID, as for "*SETTINGS" and "*ITEMS").
typedef QLMBlock* (*QLMBlockCreator)(QLMParser* pParser, int iBlockID, int iBlockType);

// The creator of a type, null when the type has none.
QLMBlockCreator QLMGetBlockCreator(int iBlockType);
// A new block (reference count 0), or null: *pbNoClass tells a type without a class from a
// failed allocation.
QLMBlock* QLMCreateBlock(QLMParser* pParser, int iBlockType, int iBlockID, bool* pbNoClass);
