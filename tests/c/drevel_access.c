/* The result-access routines through libdrevel.so only: start-up and identification, the
 * record-type table, a KLF file read into a KLN file and written back, a FEM top file with
 * two placed superelements built into a hierarchy and walked, and the lower-case aliases. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "felib/drevel.h"

/* The Fortran names are aliases of the same routines. */
void geslst_(const int32_t* iha, int32_t* isel, int32_t* nsel, int32_t* ierr);
/* The two string lengths come by value after the last argument, in the order of the strings; the
   call must pass both. */
void klfext_(const char* ftype, char* ext, size_t ftype_len, size_t ext_len);

static int failures = 0;
/* An array, not a pointer to a literal, because mkdtemp writes the final name over the X's in
   place. */
static char dir[] = "/tmp/drevel_access_XXXXXX";

/* A failure is counted and the run goes on, so one early failure can bring later ones with it; the
   first message is the one to read. */
static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* One card: the name, then up to four values in fields of 16 columns. */
static void card(FILE* f, const char* name, const double* v, int n) {
  /* The test on i == 0 prints the name even when n is 0. With n = 16 four lines come out, the last
     three with eight blanks for the name. */
  for (int i = 0; i < n || i == 0; i += 4) {
    fprintf(f, "%-8s", i == 0 ? name : "");
    for (int j = i; j < i + 4 && j < n; ++j) fprintf(f, "%16.8E", v[j]);
    fprintf(f, "\n");
  }
}

static FILE* open_file(const char* name) {
  char p[300];
  snprintf(p, sizeof p, "%s/%s", dir, name);
  return fopen(p, "w");
}

static void open73(const char* name, const char* st8, char* status) {
  char p[300];
  int32_t one = 1;
  snprintf(p, sizeof p, "%s/%s", dir, name);
  /* status goes in as exactly eight blank-padded characters without a terminator and comes back
     changed, so callers compare it with memcmp. */
  memcpy(status, st8, 8);
  OPEN73(&one, "", p, "", status, 0, strlen(p), 0, 8);
}

int main(void) {
  if (!mkdtemp(dir)) return 2;
  char prefix[300];
  snprintf(prefix, sizeof prefix, "%s/", dir);
  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  check(ierr == 0 && nunits == 30, "start-up");
  char id[7], text[28], ver[6], n1[1], n2[1], date[11];
  VR3782(id, text, ver, n1, n2, date, sizeof id, sizeof text, sizeof ver, sizeof n1, sizeof n2, sizeof date);
  check(memcmp(id, "DREVELD", 7) == 0 && memcmp(date, "26-FEB-2016", 11) == 0, "identification");

  /* The record-type table: 178 slots to IEND. */
  char name[8], group[4], descr[50], keycod[12], refcod[20];
  int32_t a, b, c, d, e, f, keypos[3], keyknd[3], refpos[5], refknd[5], opt = 1, nslots = 0;
  /* opt is 1 on the first call and 2 afterwards. The call that returns ierr 1 is counted too, so
     IEND is among the 178; the bound of 200 ends a walk that never reports its end. */
  do {
    KLFTYP(&opt, name, group, descr, &a, &b, &c, &d, &e, &f, keycod, keypos, keyknd, refcod, refpos, refknd, &ierr,
           8, 4, 50, 4, 4);
    opt = 2;
    ++nslots;
  } while (ierr == 0 && nslots < 200);
  check(nslots == 178 && ierr == 1 && memcmp(name, "IEND    ", 8) == 0, "record-type walk");
  char ext[20];
  klfext_("KLF", ext, 3, sizeof ext);
  check(memcmp(ext, ".KLF ", 5) == 0, "extension");

  /* A KLF file into a KLN file; a value of every digit comes back through GRES73_D. */
  FILE* k = open_file("m.KLF");
  const double ident[4] = {1, 1, 0, 0}, node[4] = {101, 1, 6, 0}, iend[4] = {0, 0, 0, 0};
  const double def[4] = {-4, 221, 1, 24.16}, f24[4] = {2, 24.16, 0, 0}, f16[4] = {2, 16.8, 0, 0};
  card(k, "IDENT", ident, 4);
  card(k, "GNODE", node, 4);
  card(k, "GCOORD", def, 4);
  card(k, "FORMAT24", f24, 4);
  /* Seventeen significant digits bring a double back exactly, which the == on 1.0 / 3 below relies
     on; card() writes only nine. */
  fprintf(k, "%-8s%24.16E%24.16E%24.16E%24.16E\n", "GCOORD", 1.0, 1.0 / 3, 0.0, 0.0);
  fprintf(k, "%-8s%24.16E%24.16E\n", "FORMAT16", f16[0], f16[1]);   /* read 24 columns wide */
  card(k, "IEND", iend, 4);
  fclose(k);
  char status[8];
  open73("m.KLN", "NEW     ", status);
  check(memcmp(status, "EMPTY", 5) == 0, "new KLN file");
  int32_t zero = 0, one = 1, unit = 17, iprint = 0;
  KLFREH(prefix, "m", &zero, "KLF", "NONE", &one, &unit, &iprint, &ierr, strlen(prefix), 1, 3, 4);
  check(ierr == 0, "KLF read into the base");
  CLOS73(&zero, &ierr);
  open73("m.KLN", "READ    ", status);
  int32_t isup = 0, nw = 0, key = 1, maxbuf = 8;
  CSEL73(&isup, &ierr);
  check(ierr == 0 && isup == 1, "superelement selected");
  double dv[8];
  GRES73_D("GCOORD", &nw, &key, &one, dv, &maxbuf, &ierr, 6);
  /* Four values were written and five words are expected: dv[0] precedes them, so the second
     value, 1.0 / 3, is at dv[2]. */
  check(ierr == 0 && nw == 5 && dv[2] == 1.0 / 3, "double group bit for bit");
  KLFMV2(&unit, prefix, "back", ".KLF", &ierr, strlen(prefix), 4, 4);
  check(ierr == 0, "KLN written back as KLF");
  CLOS73(&zero, &ierr);

  /* A FEM top file placing two superelements of type 4. */
  FILE* t = open_file("TOP.FEM");
  const double top[4] = {2, 7, 0, 0};
  /* el[0] numbers the placement and el[2] is the placed type. el[4] to el[12] hold an identity
     matrix in threes, and el[13] to el[15] the shift, here 10, 0, 0. */
  double el[16] = {1, 0, 4, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0};
  card(t, "IDENT", top, 4);
  card(t, "GELMNT2", el, 16);
  el[0] = 2;
  el[13] = 20;
  card(t, "GELMNT2", el, 16);
  card(t, "IEND", iend, 4);
  fclose(t);
  FILE* t4 = open_file("T4.FEM");
  const double child[4] = {1, 4, 0, 0};
  card(t4, "IDENT", child, 4);
  card(t4, "GNODE", node, 4);
  card(t4, "IEND", iend, 4);
  fclose(t4);
  open73("h.KLN", "NEW     ", status);
  KLFHIR("", "", "UPDATE", prefix, "TOP", &zero, "NONE", &one, &unit, &iprint, &ierr, 0, 0, 6, strlen(prefix), 3,
         4);
  check(ierr == 0, "hierarchy built");
  isup = 1;
  CSEL73(&isup, &ierr);
  int32_t isel[3] = {0, 0, 0}, nsel = 0;
  geslst_(&one, isel, &nsel, &ierr);
  /* The top itself is superelement 1, so its two placements are 2 and 3, and the list of all
     instances below has three. */
  check(ierr == 0 && nsel == 2 && isel[0] == 2 && isel[1] == 3, "first-level superelements");
  int32_t list[4], nsup = 0, maxsup = 4;
  KLFGLS(&one, "ALL", &maxsup, list, &nsup, &ierr, 3);
  check(ierr == 0 && nsup == 3, "all instances");
  int32_t route[4], nroute = 0, ref = 3;
  GRROUT(&ref, &zero, &zero, route, &nroute, &ierr);
  /* The 2 is the number of the second placement (el[0]) under the top, not superelement 2, which
     is the first placement. */
  check(ierr == 0 && nroute == 1 && route[0] == 2, "route");
  float tr[16];
  KLFCTR(&ref, &one, tr, &ierr);
  /* tr[12] is the shift el[13] = 20 of the second placement, which shows that ref 3 is not mixed
     up with the first, shifted by 10. */
  check(ierr == 0 && tr[12] == 20.0f && tr[15] == 1.0f, "transformation into the top");
  int32_t index = 0;
  KLFIND(&ref, &index, &ierr);
  check(ierr == 0 && index == 2, "instance index");
  char rname[8];
  int32_t type = 4;
  CSRNAM(&ref, &type, rname, &ierr, sizeof rname);
  check(ierr == 0 && memcmp(rname, "R4H3    ", 8) == 0, "result-file name");
  CLOS73(&zero, &ierr);

  /* Each file the test creates must be listed, since rmdir removes only an empty directory. This
     runs before the failure count is looked at, so a failed run cleans up too. */
  const char* made[] = {"m.KLF", "m.KLN", "back.KLF", "TOP.FEM", "T4.FEM", "h.KLN"};
  for (size_t i = 0; i < sizeof made / sizeof made[0]; ++i) {
    char p[300];
    snprintf(p, sizeof p, "%s/%s", dir, made[i]);
    unlink(p);
  }
  rmdir(dir);
  if (failures) return 1;
  printf("drevel_access: all checks passed\n");
  return 0;
}
