/* A result file written and read back through libdrevel.so only: start-up, a superelement
 * with coordinates, elements and a text, stored, closed, reopened, selected and read by key,
 * in sequence and as text; then the same kind of records on a KLF card file and a KLU file. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "felib/drevel.h"

/* The Fortran names are aliases of the same routines. */
void gres73_(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, float* rbuf,
             const int32_t* maxbuf, int32_t* ierr, size_t name_len);

static int failures = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* Writes one record of n words and returns the status. The count doubles as the buffer size, and
   both go through local copies because the routine takes addresses. */
static int32_t put(const char* name, float* rec, int32_t n) {
  int32_t maxbuf = n, ierr = 0;
  PRES73(name, &n, rec, &maxbuf, &ierr, strlen(name));
  return ierr;
}

int main(void) {
  char dir[] = "/tmp/drevel_results_XXXXXX";
  /* Exit status 2 tells a folder that could not be made from failed checks, which give 1. */
  if (!mkdtemp(dir)) return 2;
  char path[256];
  snprintf(path, sizeof path, "%s/model.KLN", dir);

  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  check(ierr == 0 && nunits == 30, "start-up");

  int32_t one = 1;
  char status[8];
  /* The status is a blank-padded field without NUL that OPEN73 overwrites with its finding (EMPTY,
     RESULTS), so it is filled anew before each open. */
  memcpy(status, "NEW     ", 8);
  OPEN73(&one, "", path, "", status, 0, strlen(path), 0, 8);
  check(memcmp(status, "EMPTY", 5) == 0, "new file opened");

  for (int n = 1; n <= 100; ++n) {
    /* The first word is the record's own length. The second is the number it is later found by:
       key 37 must give 37 and 0.5 * 37 = 18.5. */
    float c[5] = {5, (float)n, 0.5f * n, 2.0f * n, -1.0f};
    check(put("GCOORD", c, 5) == 0, "coordinates written");
  }
  for (int e = 1; e <= 10; ++e) {
    float r[9] = {9, (float)(100 + e), (float)e, 24, 0, (float)e, (float)(e + 1), (float)(e + 2), (float)(e + 3)};
    check(put("GELMNT1", r, 9) == 0, "element written");
  }
  int32_t key = 1, nname = 1, nlin = 1;
  PTXT73("TDNODE", &key, &one, "CORNER", &nname, "node one        ", &nlin, &ierr, 6, 6, 16);
  check(ierr == 0, "text written");
  PSEL73(&one, &ierr);
  check(ierr == 0, "superelement stored");
  int32_t zero = 0;
  /* Closing before the reads means that what is checked below has come back through the file. */
  CLOS73(&zero, &ierr);
  check(ierr == 0, "closed");

  memcpy(status, "READ    ", 8);
  OPEN73(&one, "", path, "", status, 0, strlen(path), 0, 8);
  check(memcmp(status, "RESULTS", 7) == 0, "reopened for reading");
  int32_t a = 1, b = 1, level = 0;
  /* The first number and name choose where records are read from, the second pair where they are
     written to; the card files below set one side at a time. */
  SRES73(&a, "TORVEN", &b, "TORVEN", &level, &ierr, 6, 6);
  int32_t isup = 0;
  CSEL73(&isup, &ierr);
  check(ierr == 0 && isup == 1, "superelement selected");

  int32_t nrec = 0, iref[3] = {0, 0, 0}, nref = 0;
  GNRC73("GCOORD", &nrec, iref, &nref, &ierr, 6);
  check(ierr == 0 && nrec == 100 && nref == 1, "record count");

  float buf[32];
  int32_t nw = 0, maxbuf = 32;
  key = 37;
  gres73_("GCOORD", &nw, &key, &one, buf, &maxbuf, &ierr, 6);
  check(ierr == 0 && nw == 5 && buf[1] == 37.0f && buf[2] == 18.5f, "keyed read through the Fortran name");

  /* Sets the place from which GREC73 then steps through the GELMNT1 records, one per call. */
  SFIR73("GELMNT1", &one, &ierr, 7);
  int count = 0;
  for (;;) {
    char name[8];
    memcpy(name, "GELMNT1 ", 8);
    maxbuf = 32;
    GREC73(name, &nw, buf, &maxbuf, &ierr, 8);
    /* Any nonzero status ends the loop; the check after it, ten records and status 7303, tells the
       normal end from an early error. */
    if (ierr != 0) break;
    ++count;
    check(buf[2] == (float)count, "elements in key order");
  }
  check(count == 10 && ierr == 7303, "sequence ends with 7303");

  char cname[8], text[16];
  int32_t maxlin = 1;
  key = 1;
  GTXT73("TDNODE", &key, &one, cname, &nname, &maxlin, text, &nlin, &ierr, 6, 8, 16);
  check(ierr == 0 && nname == 1 && memcmp(cname, "CORNER  ", 8) == 0 && memcmp(text, "node one", 8) == 0,
        "text read");

  /* One past the 100 stored records, so the read must fail with 7305 instead of returning a
     neighbour. */
  key = 101;
  maxbuf = 32;
  GRES73("GCOORD", &nw, &key, &one, buf, &maxbuf, &ierr, 6);
  char msg[60];
  RINF73(&ierr, msg, sizeof msg);
  check(ierr == 7305 && memcmp(msg, "Reference outside pointer table.", 32) == 0, "status text");

  CLOS73(&zero, &ierr);
  check(ierr == 0, "closed again");

  /* The same records on a KLF card file and on a KLU file, units opened through the library. */
  static const char* forms[2] = {"FORMATTED", "UNFORMATTED"};
  static const char* names[2] = {"cards.KLF", "cards.KLU"};
  for (int f = 0; f < 2; ++f) {
    char cpath[256];
    snprintf(cpath, sizeof cpath, "%s/%s", dir, names[f]);
    /* The negated unit, -47, is handed to SRES73 after the last record and before CLOSSQ, on the
       writing and on the reading side alike. */
    int32_t unit = 47, none = 0, minus = -47, ios = 0;
    const char* form = forms[f];
    OPENSQ(&unit, "", cpath, "", "NEW", form, &ios, 0, strlen(cpath), 0, 3, strlen(form));
    check(ios == 0, "card file opened");
    SRES73(&none, "DEFAULT", &unit, form, &level, &ierr, 7, strlen(form));
    for (int n = 1; n <= 3; ++n) {
      /* Hard values for a text card: 0.1 has no exact binary form, and the last two lie towards
         the ends of the float range. They are compared with ==, so the cards must carry enough
         digits to give back the same float. */
      float c[5] = {5, (float)n, 0.1f * n, 1.0e-30f, -3.0e38f};
      check(put("GCOORD", c, 5) == 0, "card written");
    }
    float iend[4] = {0, 0, 0, 0};
    check(put("IEND", iend, 4) == 0, "end card written");
    SRES73(&none, "DEFAULT", &minus, form, &level, &ierr, 7, strlen(form));
    CLOSSQ(&unit, &ios);
    OPENSQ(&unit, "", cpath, "", "OLD", form, &ios, 0, strlen(cpath), 0, 3, strlen(form));
    SRES73(&unit, form, &none, "DEFAULT", &level, &ierr, strlen(form), 7);
    for (int n = 1; n <= 3; ++n) {
      char name[8];
      maxbuf = 32;
      GREC73(name, &nw, buf, &maxbuf, &ierr, 8);
      check(memcmp(name, "GCOORD  ", 8) == 0 && nw == 5, "card read back");
      check(buf[1] == (float)n && buf[2] == 0.1f * n && buf[3] == 1.0e-30f && buf[4] == -3.0e38f,
            "card values exact");
    }
    char name[8];
    maxbuf = 32;
    /* The fourth read meets the IEND card, which is reported as status 7301 and not handed over as
       a record. */
    GREC73(name, &nw, buf, &maxbuf, &ierr, 8);
    check(ierr == 7301, "end of the card file");
    SRES73(&minus, form, &none, "DEFAULT", &level, &ierr, strlen(form), 7);
    CLOSSQ(&unit, &ios);
    unlink(cpath);
  }
  /* The card files were removed inside the loop; with the model gone too, the folder is empty and
     rmdir can take it. */
  unlink(path);
  rmdir(dir);
  if (failures) return 1;
  puts("drevel_results: all checks passed");
  return 0;
}
