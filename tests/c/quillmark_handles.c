/* Quillmark's C interface and Fortran-callable routines through the shared library alone (built
 * once against libquillmark.so and once against libquillmarkd.so): the first handle of a fresh
 * process is 0; a model of node, element, geometry, result, scalar, displacement, state-info and
 * internal-string blocks written in the binary, compressed and ASCII forms through the C functions
 * and through the QLMF routines gives the same bytes (the export date masked); the files read back
 * with their values; unknown, deleted and wrong-kind handles; the code names in short buffers. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "writer/api/qlma_c.h"
#include "writer/api/qlmf.h"

static int failures = 0;
/* A template that mkdtemp completes in place at the start of main; handles and main build their
   paths from it afterwards. */
static char dir[] = "/tmp/quillmark_handles_XXXXXX";

static void check(int ok, const char* what, int line) {
  if (!ok) {
    fprintf(stderr, "FAILED (line %d): %s\n", line, what);
    ++failures;
  }
}
/* A macro and not a plain call, so that the text of the condition and the line of the caller reach
   check. */
#define CHECK(x) check((x), #x, __LINE__)

/* Four corners of a unit square as x, y, z triples, so node i starts at kNodes[3 * i]. */
static const float kNodes[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
static const int kNodeIDs[] = {11, 12, 13, 14};
/* Zero-based places in the node list, not the node IDs 11 to 14. */
static const int kQuad[] = {0, 1, 2, 3};
static const float kStress[] = {1.5f, -2.25f, 3.0f, 0.125f};
/* One x, y, z triple for each node. 0.1 and 0.2 have no exact binary form, and read_back compares
   the bytes in the ASCII form too, so that form must keep enough digits. */
static const float kMoves[] = {0, 0, 0, 0.1f, 0, 0, 0.1f, 0.2f, 0, 0, 0.2f, 0};

/* The model through the C functions. */
static int write_c(const char* path, int bBinary, int bCompressed) {
  /* Each block is created, filled, written and deleted before the next one. The order of the
     blocks is part of the bytes compared, so a change here needs the same change in write_f. The
     results gather in ok with &=, so a failed call does not stop the ones after it. */
  const int file = QLMAFile_Create();
  int ok = QLMAFile_CreateFile(file, bBinary, bCompressed, path) == QLMAERR_OK;
  int h = QLMANodeBlock_Create(1, 1);
  ok &= QLMANodeBlock_SetNodesWithIDs(h, kNodes, 4, kNodeIDs) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  /* The block can go as soon as it is written: the file is closed later without needing its
     handle. */
  QLMANodeBlock_Delete(h);
  h = QLMAElementBlock_Create(1, 1, 0);
  /* Blocks refer to each other by block ID, not by handle: 1 is the node block written above. */
  QLMAElementBlock_SetNodeBlockID(h, 1);
  QLMAElementBlock_SetPartName(h, "Slab");
  QLMAElementBlock_SetPartID(h, 3);
  /* Element type 5 takes four nodes here; read_back expects the same type and node count from the
     element group, and the ID 101. */
  ok &= QLMAElementBlock_AddElementWithID(h, 5, kQuad, 101) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAElementBlock_Delete(h);
  h = QLMAGeometryBlock_Create();
  QLMAGeometryBlock_SetName(h, "Model");
  ok &= QLMAGeometryBlock_AddGeometryElementBlock(h, 1) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAGeometryBlock_Delete(h);
  h = QLMAResultBlock_Create(1, 1, 0, 0);
  QLMAResultBlock_SetMapToBlockID(h, 1);
  ok &= QLMAResultBlock_SetResults1D(h, kStress, 4) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAResultBlock_Delete(h);
  /* Result block 2 has three components per item, against one in block 1. Its room for four
     results is set first and then filled one triple at a time. */
  h = QLMAResultBlock_Create(2, 3, 0, 0);
  QLMAResultBlock_SetMapToBlockID(h, 1);
  ok &= QLMAResultBlock_SetNumResults(h, 4) == QLMAERR_OK;
  for (int i = 0; i < 4; ++i)
    ok &= QLMAResultBlock_AddResultByComponent(h, kMoves[3 * i], kMoves[3 * i + 1], kMoves[3 * i + 2]) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAResultBlock_Delete(h);
  h = QLMAScalarBlock_Create(1);
  QLMAScalarBlock_SetName(h, "Stress");
  QLMAScalarBlock_SetResultID(h, 7);
  ok &= QLMAScalarBlock_AddResultBlock(h, 1, 1) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAScalarBlock_Delete(h);
  h = QLMADisplacementBlock_Create(1);
  QLMADisplacementBlock_SetName(h, "Moves");
  QLMADisplacementBlock_SetRelative(h, 1);
  /* Result block 2, the one with the moves, is attached here, as block 1 was to the scalar above. */
  ok &= QLMADisplacementBlock_AddResultBlock(h, 2, 1) == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMADisplacementBlock_Delete(h);
  h = QLMAStateInfoBlock_Create();
  /* Step number 1, reference value 0.5 and reference type 1. read_back gets them in another order,
     the name coming before the reference value. */
  ok &= QLMAStateInfoBlock_SetStepData(h, 1, 0.5f, 1, "Dead load") == QLMAERR_OK;
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAStateInfoBlock_Delete(h);
  h = QLMAInternalStringBlock_Create(5);
  QLMAInternalStringBlock_SetString(h, "written from C");
  ok &= QLMAFile_WriteBlock(file, h) == QLMAERR_OK;
  QLMAInternalStringBlock_Delete(h);
  ok &= QLMAFile_CloseFile(file) == QLMAERR_OK;
  QLMAFile_Delete(file);
  return ok;
}

/* The same model through the QLMF routines, every argument by address, texts blank-padded with
 * their hidden lengths. */
static int write_f(const char* path, int bBinary, int bCompressed) {
  /* The routines take addresses, so even plain numbers need a named object. quad and five hold the
     same number for two uses, an element type and the argument of the string block. */
  const int one = 1, two = 2, three = 3, four = 4, five = 5, seven = 7, zero = 0, quad = 5, id = 101;
  const float half = 0.5f;
  /* The file name in a blank-padded field, as a CHARACTER variable holds it. */
  char name[4300];
  const size_t n = strlen(path);
  /* Refuses a path that leaves no room for the ten blanks, before a handle is made or the buffer
     touched. */
  if (n + 10 > sizeof name) return 0;
  memcpy(name, path, n);
  memset(name + n, ' ', 10);
  const int file = QLMFFILECREATE();
  int ok = QLMFFILECREATEFILE(&file, &bBinary, &bCompressed, name, n + 10) == QLMAERR_OK;
  int h = QLMFNODEBLOCKCREATE(&one, &one);
  /* Here the nodes go in one by one after their number is set, where write_c hands over the whole
     array; both ways must lead to the same bytes. */
  ok &= QLMFNODEBLOCKSETNUMNODES(&h, &four) == QLMAERR_OK;
  for (int i = 0; i < 4; ++i)
    ok &= QLMFNODEBLOCKADDNODEWITHID(&h, &kNodes[3 * i], &kNodes[3 * i + 1], &kNodes[3 * i + 2], &kNodeIDs[i]) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFNODEBLOCKDELETE(&h);
  h = QLMFELEMBLOCKCREATE(&one, &one, &zero);
  QLMFELEMBLOCKSETNODEBLOCKID(&h, &one);
  const int eight = 8;
  /* The part name's length is an ordinary argument passed by address, unlike the other names
     below, whose lengths go by value at the end. */
  QLMFELEMBLOCKSETPARTNAME(&h, "Slab    ", &eight);
  QLMFELEMBLOCKSETPARTID(&h, &three);
  ok &= QLMFELEMBLOCKADDELEMWITHID(&h, &quad, kQuad, &id) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFELEMBLOCKDELETE(&h);
  h = QLMFGEOBLOCKCREATE();
  /* Blank on both sides on purpose: the bytes match the plain "Model" of write_c only if the
     leading blank is dropped as well as the trailing ones. */
  QLMFGEOBLOCKSETNAME(&h, " Model  ", 8);
  ok &= QLMFGEOBLOCKADDGEOELEMBLOCK(&h, &one) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFGEOBLOCKDELETE(&h);
  h = QLMFRESBLOCKCREATE(&one, &one, &zero, &zero);
  QLMFRESBLOCKSETMAPTOBLOCKID(&h, &one);
  ok &= QLMFRESBLOCKSETRES1D(&h, kStress, &four) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFRESBLOCKDELETE(&h);
  h = QLMFRESBLOCKCREATE(&two, &three, &zero, &zero);
  QLMFRESBLOCKSETMAPTOBLOCKID(&h, &one);
  ok &= QLMFRESBLOCKSETNUMRES(&h, &four) == QLMAERR_OK;
  for (int i = 0; i < 4; ++i)
    ok &= QLMFRESBLOCKADDRESBYCOMP(&h, &kMoves[3 * i], &kMoves[3 * i + 1], &kMoves[3 * i + 2]) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFRESBLOCKDELETE(&h);
  h = QLMFSCALBLOCKCREATE(&one);
  QLMFSCALBLOCKSETNAME(&h, "Stress          ", 16);
  QLMFSCALBLOCKSETRESID(&h, &seven);
  ok &= QLMFSCALBLOCKADDRESBLOCK(&h, &one, &one) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFSCALBLOCKDELETE(&h);
  h = QLMFDISPBLOCKCREATE(&one);
  /* This name fills its field exactly, with neither padding nor NUL, so the given length alone
     marks its end. */
  QLMFDISPBLOCKSETNAME(&h, "Moves", 5);
  QLMFDISPBLOCKSETRELATIVE(&h, &one);
  ok &= QLMFDISPBLOCKADDRESBLOCK(&h, &two, &one) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFDISPBLOCKDELETE(&h);
  h = QLMFSTATEINFOBLOCKCREATE();
  ok &= QLMFSTATEINFOBLOCKSETSTEPDATA(&h, &one, &half, &one, "Dead load           ", 20) == QLMAERR_OK;
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFSTATEINFOBLOCKDELETE(&h);
  h = QLMFINTERNALSTRINGBLOCKCREATE(&five);
  QLMFINTERNALSTRINGBLOCKSETSTRING(&h, "written from C\0and cut here", 27);
  /* The length 27 counts 14 characters, the NUL and 12 more. The string has to end at the NUL to
     match the one written from C. */
  ok &= QLMFFILEWRITEBLOCK(&file, &h) == QLMAERR_OK;
  QLMFINTERNALSTRINGBLOCKDELETE(&h);
  ok &= QLMFFILECLOSEFILE(&file) == QLMAERR_OK;
  QLMFFILEDELETE(&file);
  return ok;
}

/* Returns the file's length, or -1 if it cannot be opened or is read short. The caller frees *pp,
   also after a short read; when the file does not open, *pp is left as it was. */
static long read_all(const char* path, char** pp) {
  FILE* f = fopen(path, "rb");
  if (!f) return -1;
  fseek(f, 0, SEEK_END);
  const long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  *pp = malloc((size_t)n + 1);
  const size_t got = fread(*pp, 1, (size_t)n, f);
  fclose(f);
  return got == (size_t)n ? n : -1;
}

/* The two files are the same bytes but for the 19 characters of the export date. */
static int same_but_date(const char* a, const char* b) {
  /* Starting from NULL keeps the two free calls valid when a file could not be opened. */
  char *pa = NULL, *pb = NULL;
  const long na = read_all(a, &pa), nb = read_all(b, &pb);
  /* Asking for na > 0 matters: two missing files would both give -1 and count as equal. */
  int same = na > 0 && na == nb;
  if (same) {
    const char* key = "EXPORT_DATE: ";
    /* The key is 13 characters and the date 19, so the bound keeps both masks inside the buffers.
       A date is masked where the key stands at the same offset in both files; one that had moved
       would still count as a difference. */
    for (long i = 0; i + 13 + 19 <= na; ++i)
      if (memcmp(pa + i, key, 13) == 0 && memcmp(pb + i, key, 13) == 0) {
        memset(pa + i + 13, '#', 19);
        memset(pb + i + 13, '#', 19);
      }
    same = memcmp(pa, pb, (size_t)na) == 0;
  }
  free(pa);
  free(pb);
  return same;
}

/* The model read back through the handles. */
static void read_back(const char* path, int bBinary) {
  const int file = QLMAFile_OpenQLMFile(path);
  CHECK(file >= 0);
  CHECK(QLMAFile_GetNumBlocks(file) == 10); /* the version record and the nine blocks */
  /* The arguments are the block type and the block ID, here type 0 and ID 1. The fetch gives a
     handle of its own, which is deleted here apart from the file's. */
  const int nodes = QLMAFile_GetBlockByID(file, 0, 1);
  CHECK(QLMAFile_GetBlockType(nodes) == 0);
  CHECK(QLMANodeBlock_GetNumNodes(nodes) == 4);
  float af[12] = {0};
  int ai[4] = {0};
  CHECK(QLMANodeBlock_GetNodes(nodes, af) == QLMAERR_OK && memcmp(af, kNodes, sizeof af) == 0);
  CHECK(QLMANodeBlock_GetNodeIDs(nodes, ai) == QLMAERR_OK && memcmp(ai, kNodeIDs, sizeof ai) == 0);
  /* Four nodes need 4 * 3 = 12 floats, so room for 11 is refused. */
  CHECK(QLMANodeBlock_GetNodesN(nodes, af, 11) == QLMAERR_INVALID_PARAMETERS);
  QLMANodeBlock_Delete(nodes);
  /* By type, the last argument is a place among the blocks of that type, starting at 0, and not a
     block ID. */
  const int elements = QLMAFile_GetBlockByType(file, 6, 0);
  char text[64];
  CHECK(QLMAElementBlock_GetPartName(elements, text, sizeof text) == QLMAERR_OK && strcmp(text, "Slab") == 0);
  CHECK(QLMAElementBlock_GetPartID(elements) == 3);
  int iType = 0, nElements = 0, nNodes = 0, aiIDs[1] = {0};
  CHECK(QLMAElementBlock_GetElementGroupInfo(elements, 0, &iType, &nElements, &nNodes) == QLMAERR_OK);
  CHECK(iType == 5 && nElements == 1 && nNodes == 4);
  CHECK(QLMAElementBlock_GetElementGroupN(elements, 0, ai, 4, aiIDs, 1) == QLMAERR_OK);
  CHECK(memcmp(ai, kQuad, sizeof ai) == 0 && aiIDs[0] == 101);
  /* One place short of the element's four nodes. The array of IDs may be left out with NULL and 0. */
  CHECK(QLMAElementBlock_GetElementGroupN(elements, 0, ai, 3, NULL, 0) == QLMAERR_INVALID_PARAMETERS);
  QLMAElementBlock_Delete(elements);
  /* Both result blocks have type 8 and are told apart by their IDs, 1 for the stresses and 2 for
     the moves. */
  const int stress = QLMAFile_GetBlockByID(file, 8, 1), moves = QLMAFile_GetBlockByID(file, 8, 2);
  CHECK(QLMAResultBlock_GetResults(stress, af) == QLMAERR_OK && memcmp(af, kStress, 4 * sizeof(float)) == 0);
  CHECK(QLMAResultBlock_GetDimension(moves) == 3);
  CHECK(QLMAResultBlock_GetResultsN(moves, af, 12) == QLMAERR_OK && memcmp(af, kMoves, sizeof af) == 0);
  /* No item IDs in the block: nothing to copy. */
  CHECK(QLMAResultBlock_GetMapToItemIDs(moves, ai) == QLMAERR_NO_DATA);
  QLMAResultBlock_Delete(stress);
  QLMAResultBlock_Delete(moves);
  const int scalar = QLMAFile_GetBlockByType(file, 9, 0);
  CHECK(QLMAScalarBlock_GetName(scalar, text, sizeof text) == QLMAERR_OK && strcmp(text, "Stress") == 0);
  /* The size counts the closing NUL, so room for 4 leaves three letters of the name. */
  CHECK(QLMAScalarBlock_GetName(scalar, text, 4) == QLMAERR_OK && strcmp(text, "Str") == 0);
  /* The ASCII form carries no result ID for a scalar block. */
  if (bBinary) CHECK(QLMAScalarBlock_GetResultID(scalar) == 7);
  CHECK(QLMAScalarBlock_GetResultBlocks(scalar, 0, ai) == QLMAERR_OK && ai[0] == 1);
  QLMAScalarBlock_Delete(scalar);
  const int disp = QLMAFile_GetBlockByType(file, 31, 0);
  CHECK(QLMADisplacementBlock_GetRelative(disp) == 1);
  CHECK(QLMADisplacementBlock_GetName(disp, text, sizeof text) == QLMAERR_OK && strcmp(text, "Moves") == 0);
  QLMADisplacementBlock_Delete(disp);
  const int states = QLMAFile_GetBlockByType(file, 30, 0);
  int iStep = 0, iRefType = 0;
  float fRef = 0;
  CHECK(QLMAStateInfoBlock_GetNumStateInfos(states) == 1);
  CHECK(QLMAStateInfoBlock_GetStateInfo(states, 0, &iStep, text, sizeof text, &fRef, &iRefType) == QLMAERR_OK);
  CHECK(iStep == 1 && strcmp(text, "Dead load") == 0 && fRef == 0.5f && iRefType == 1);
  /* A known text put in beforehand shows that the refused call below, for index 1 where just index
     0 exists, leaves the buffer alone. */
  strcpy(text, "untouched");
  CHECK(QLMAStateInfoBlock_GetStateInfo(states, 1, &iStep, text, sizeof text, &fRef, &iRefType) == QLMAERR_INVALID_PARAMETERS);
  CHECK(strcmp(text, "untouched") == 0);
  QLMAStateInfoBlock_Delete(states);
  const int geometry = QLMAFile_GetBlockByType(file, 7, 0);
  CHECK(QLMAGeometryBlock_GetNumSteps(geometry) == 1);
  QLMAGeometryBlock_Delete(geometry);
  QLMAFile_Delete(file);
}

static void handles(const char* path) {
  /* Unknown handles. */
  CHECK(QLMAFile_GetNumBlocks(-1) == QLMAERR_INVALID_OBJECT_HANDLE);
  CHECK(QLMAFile_GetNumBlocks(1 << 30) == QLMAERR_INVALID_OBJECT_HANDLE);
  /* A valid handle with no file behind it: calls answer FILE_NOT_OPEN, which tells this case from
     an unknown handle. */
  const int fresh = QLMAFile_Create();
  CHECK(QLMAFile_GetNumBlocks(fresh) == QLMAERR_FILE_NOT_OPEN);
  /* The block handle is looked at before the state of the file: this file is not open either, yet
     the answer is about the handle. */
  CHECK(QLMAFile_WriteBlock(fresh, -1) == QLMAERR_INVALID_OBJECT_HANDLE);
  /* Wrong kinds: a file is no block, a node block no result block or file. */
  const int nodes = QLMANodeBlock_Create(1, 0);
  CHECK(QLMANodeBlock_GetNumNodes(fresh) == QLMAERR_INVALID_OBJECT_HANDLE);
  CHECK(QLMAResultBlock_GetNumResults(nodes) == QLMAERR_INVALID_OBJECT_HANDLE);
  CHECK(QLMAFile_CloseFile(nodes) == QLMAERR_INVALID_OBJECT_HANDLE);
  /* Despite its prefix this call takes a block's handle, so a file's handle is refused. */
  CHECK(QLMAFile_GetBlockType(fresh) == QLMAERR_INVALID_OBJECT_HANDLE);
  CHECK(QLMAFile_GetBlockType(nodes) == 0);
  QLMAResultBlock_Delete(fresh); /* a block class's _Delete leaves a file alone */
  CHECK(QLMAFile_GetNumBlocks(fresh) == QLMAERR_FILE_NOT_OPEN);
  /* Deleted handles, and handles never reused. */
  QLMAResultBlock_Delete(nodes); /* any block class's _Delete destroys any front */
  CHECK(QLMANodeBlock_GetNumNodes(nodes) == QLMAERR_INVALID_OBJECT_HANDLE);
  /* Deleting a handle that is already gone does nothing; the number is not given out again, as the
     next line shows. */
  QLMANodeBlock_Delete(nodes);
  const int next = QLMANodeBlock_Create(1, 0);
  CHECK(next == nodes + 1);
  QLMANodeBlock_Delete(next);
  QLMAFile_Delete(fresh);
  QLMAFile_Delete(fresh);
  CHECK(QLMAFile_CloseFile(fresh) == QLMAERR_INVALID_OBJECT_HANDLE);
  /* Fetches: a new handle at every call; none for a block that is not there. */
  const int file = QLMAFile_OpenQLMFile(path);
  /* The two fetches run in the order written, since each initializer is complete before the next
     starts, so b can be expected to be a + 1. */
  const int a = QLMAFile_GetBlock(file, 0), b = QLMAFile_GetBlock(file, 0);
  CHECK(a >= 0 && b == a + 1);
  CHECK(QLMAFile_GetBlockType(a) == QLMAFile_GetBlockType(b));
  QLMANodeBlock_Delete(a);
  /* The two handles stand for separate objects: deleting a leaves b usable. */
  CHECK(QLMAFile_GetBlockType(b) == 0 && QLMAFile_GetBlockType(a) == QLMAERR_INVALID_OBJECT_HANDLE);
  QLMANodeBlock_Delete(b);
  /* The model has ten blocks, so 99 is past the end. The fetch still returns a number that looks
     like a handle, and the failure shows when it is used. */
  const int none = QLMAFile_GetBlock(file, 99);
  CHECK(none >= 0 && QLMAFile_GetBlockType(none) == QLMAERR_INVALID_OBJECT_HANDLE);
  CHECK(QLMAFile_GetBlockByID(-5, 0, 1) == QLMAERR_INVALID_OBJECT_HANDLE);
  /* A file opened for reading cannot be closed this way and reports an error; QLMAFile_Delete is
     what lets go of it. */
  CHECK(QLMAFile_CloseFile(file) == QLMAERR_ERROR_CLOSING_FILE);
  QLMAFile_Delete(file);
  /* Damaged and missing files register nothing. */
  char bad[4200];
  snprintf(bad, sizeof bad, "%s/bad.qlm", dir);
  FILE* f = fopen(bad, "wb");
  fputs("not a QLM file", f);
  fclose(f);
  /* Marks the current handle number. The three failed opens must not use one up, so the next block
     made gets before + 1. */
  const int before = QLMANodeBlock_Create(1, 0);
  CHECK(QLMAFile_OpenQLMFile(bad) == QLMAERR_ERROR_OPENING_FILE);
  CHECK(QLMAFile_AppendFile(bad) == QLMAERR_ERROR_OPENING_FILE);
  CHECK(QLMAFile_OpenQLMFile("/nonexistent/x.qlm") == QLMAERR_ERROR_OPENING_FILE);
  CHECK(QLMANodeBlock_Create(1, 0) == before + 1);
  /* Express files are never made. */
  const int express = QLMAFile_Create();
  CHECK(QLMAFile_CreateExpressFile(express, 1, 0, bad) == QLMAERR_CANNOT_CREATE_EXPRESS_FILE);
  QLMAFile_Delete(express);
}

static void code_names(void) {
  char sz[100];
  /* Filling with x beforehand shows which bytes a call has written, here and in the cases below. */
  memset(sz, 'x', sizeof sz);
  QLMAFile_GetErrorMessageFromErrorCode(-18, sz, 100);
  CHECK(strcmp(sz, "QLMAERR_INVALID_OBJECT_HANDLE") == 0);
  int zeros = 1;
  /* The rest of the given size after the name must be zeros, not just a single NUL. */
  for (size_t i = strlen("QLMAERR_INVALID_OBJECT_HANDLE"); i < 100; ++i) zeros &= sz[i] == 0;
  CHECK(zeros);
  memset(sz, 'x', sizeof sz);
  /* Size 8 leaves seven letters and the NUL; the x at place 8 proves that nothing was written past
     the size. */
  QLMAFile_GetErrorMessageFromErrorCode(-18, sz, 8);
  CHECK(strcmp(sz, "QLMAERR") == 0 && sz[8] == 'x');
  QLMAFile_GetErrorMessageFromErrorCode(2, sz, 100);
  CHECK(strcmp(sz, "N/A") == 0);
  memset(sz, 'x', sizeof sz);
  /* With size 0 not even a NUL may be written. */
  QLMAFile_GetErrorMessageFromErrorCode(-18, sz, 0);
  CHECK(sz[0] == 'x');
  /* The Fortran form: the buffer's hidden length, zero-filled after the text. */
  const int code = -6;
  memset(sz, 'x', sizeof sz);
  /* Length 10 gives nine letters and a NUL, the same cut as in the C form. */
  QLMFFILEGETERRORMESSAGE(&code, sz, 10);
  CHECK(strcmp(sz, "QLMAERR_F") == 0 && sz[10] == 'x');
}

int main(void) {
  if (!mkdtemp(dir)) return 1;
  /* Nothing is registered before the first creating call. */
  const int first = QLMAFile_Create();
  CHECK(first == 0);
  CHECK(QLMAFile_GetNumBlocks(0) == QLMAERR_FILE_NOT_OPEN);
  QLMAFile_Delete(first);
  /* Pairs of the binary and compressed flags: plain binary, compressed binary and ASCII. */
  const int forms[3][2] = {{1, 0}, {1, 1}, {0, 0}};
  char c[4200], fo[4200];
  for (int i = 0; i < 3; ++i) {
    snprintf(c, sizeof c, "%s/c%d.qlm", dir, i);
    snprintf(fo, sizeof fo, "%s/f%d.qlm", dir, i);
    /* A compressed file cannot be masked: the two are written again when a second passed. */
    int same = 0;
    /* Stops at the first pair that agrees. Three tries make it unlikely that the clock ticks
       between the two writes each time. */
    for (int attempt = 0; attempt < 3 && !same; ++attempt) {
      CHECK(write_c(c, forms[i][0], forms[i][1]));
      CHECK(write_f(fo, forms[i][0], forms[i][1]));
      same = same_but_date(c, fo);
    }
    CHECK(same);
    read_back(c, forms[i][0]);
    read_back(fo, forms[i][0]);
  }
  snprintf(c, sizeof c, "%s/c0.qlm", dir);
  /* Uses the plain binary file written from C, so it has to run before the files are removed
     below. */
  handles(c);
  code_names();
  for (int i = 0; i < 3; ++i) {
    snprintf(c, sizeof c, "%s/c%d.qlm", dir, i);
    snprintf(fo, sizeof fo, "%s/f%d.qlm", dir, i);
    unlink(c);
    unlink(fo);
  }
  /* The damaged file made in handles; rmdir takes the folder once this last file is gone. */
  snprintf(c, sizeof c, "%s/bad.qlm", dir);
  unlink(c);
  rmdir(dir);
  if (failures) fprintf(stderr, "%d failures\n", failures);
  return failures ? 1 : 0;
}
