/* kln2qlm: the nodes of a KLN result file, read through Drevel, written as the node block of a
 * QLM plot file through Quillmark.
 *
 *   kln2qlm MODEL.KLN OUT.QLM
 *
 * Build against an installed Kestrun (here under /opt/kestrun) with pkg-config alone, as the
 * README does: the run path lets the program find the libraries when it starts, wherever the
 * prefix lies (without it, start it with LD_LIBRARY_PATH=/opt/kestrun/lib):
 *   export PKG_CONFIG_PATH=/opt/kestrun/lib/pkgconfig
 *   cc kln2qlm.c -o kln2qlm $(pkg-config --cflags --libs drevel quillmark) -Wl,-rpath,$(pkg-config --variable=libdir drevel)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <drevel.h>
#include <qlma_c.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: kln2qlm MODEL.KLN OUT.QLM\n");
    return 2;
  }
  /* The file library: print unit 6 (standard output), its usual units. */
  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  if (ierr != 0) {
    fprintf(stderr, "kln2qlm: Drevel did not start, status %d\n", (int)ierr);
    return 1;
  }
  int32_t one = 1, zero = 0;
  char status[8];
  memcpy(status, "READ    ", 8);
  OPEN73(&one, "", argv[1], "", status, 0, strlen(argv[1]), 0, sizeof status);
  if (memcmp(status, "RESULTS", 7) != 0) {
    fprintf(stderr, "kln2qlm: cannot read %s as a KLN file\n", argv[1]);
    return 1;
  }
  int32_t isup = 0;
  CSEL73(&isup, &ierr);
  int32_t nrec = 0, iref[3] = {0, 0, 0}, nref = 0;
  if (ierr == 0) GNRC73("GCOORD", &nrec, iref, &nref, &ierr, 6);
  if (ierr != 0 || nrec < 1) {
    fprintf(stderr, "kln2qlm: %s has no node coordinates (status %d)\n", argv[1], (int)ierr);
    CLOS73(&zero, &ierr);
    return 1;
  }
  float* xyz = malloc(3 * sizeof(float) * (size_t)nrec);
  int* ids = malloc(sizeof(int) * (size_t)nrec);
  int n = 0;
  for (int32_t key = 1; key <= nrec; ++key) {
    float rec[8];
    int32_t nw = 0, maxbuf = 8;
    GRES73("GCOORD", &nw, &key, &one, rec, &maxbuf, &ierr, 6);
    if (ierr != 0 || nw < 5) break;
    ids[n] = (int)rec[1];
    xyz[3 * n] = rec[2];
    xyz[3 * n + 1] = rec[3];
    xyz[3 * n + 2] = rec[4];
    ++n;
  }
  CLOS73(&zero, &ierr);
  if (n != nrec) {
    fprintf(stderr, "kln2qlm: node %d of %s cannot be read\n", n + 1, argv[1]);
    return 1;
  }

  const int file = QLMAFile_Create();
  int ok = QLMAFile_CreateFile(file, 1, 0, argv[2]) == QLMAERR_OK;
  const int block = QLMANodeBlock_Create(1, 1);
  ok = ok && QLMANodeBlock_SetNodesWithIDs(block, xyz, n, ids) == QLMAERR_OK;
  ok = ok && QLMAFile_WriteBlock(file, block) == QLMAERR_OK;
  QLMANodeBlock_Delete(block);
  ok = QLMAFile_CloseFile(file) == QLMAERR_OK && ok;
  QLMAFile_Delete(file);
  free(xyz);
  free(ids);
  if (!ok) {
    fprintf(stderr, "kln2qlm: cannot write %s\n", argv[2]);
    return 1;
  }
  printf("kln2qlm: %d nodes of %s written to %s\n", n, argv[1], argv[2]);
  return 0;
}
