/* A TORVEN file through libdrevel.so's exported DHS routines only: start, create, write,
   close, reopen read-only, read back, status text. */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "felib/torven/api.h"

void rinf73_(const int32_t*, char*, size_t);

static int failures = 0;
/* The do/while (0) makes the macro a single statement, so it can stand before a semicolon
   anywhere; #c prints the failed condition itself. */
#define CHECK(c)                                              \
  do {                                                        \
    if (!(c)) {                                               \
      fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #c); \
      ++failures;                                             \
    }                                                         \
  } while (0)

/* Reads the library's error flag: 2 as the third argument fetches a value, 1 stores one, and 4 is
   the length of "IERR". */
static int64_t flag(void) {
  int64_t v = 0, get = 2;
  IDHS00("IERR", &v, &get, 4);
  return v;
}

int main(void) {
  char dir[] = "/tmp/drevel_torven_XXXXXX";
  if (!mkdtemp(dir)) return 1;
  setenv("TMPDIR", dir, 1);
  int64_t quiet = -1, set = 1;
  IDHS00("IPSWAL", &quiet, &set, 6);
  IDHS00("IPSWMD", &quiet, &set, 6);
  IDHS00("IPSWCD", &quiet, &set, 6);
  int64_t ncda = 30, nmdf = 1, nsf = 0, nwr = 0, mnws = 1, mmdfu = 0, mcdfu[2] = {91, 92};
  OPEN00(&ncda, &nmdf, &nsf, &nwr, NULL, &mnws, mcdfu, &mmdfu, NULL);
  CHECK(flag() == 0);
  CHECK(nwr == 1024);

  char name[80], status[8];
  memset(name, ' ', sizeof name);
  snprintf(name, sizeof name, "%s/c.KLN", dir);
  /* snprintf ended the path with a NUL; a blank in its place makes the whole field blank-padded. */
  name[strlen(name)] = ' ';
  memcpy(status, "NEW     ", 8);
  int64_t ifile = 1, unit = 1, m = 1;
  MAOP02(&ifile, &m, &unit, name, status, sizeof name, sizeof status);
  CHECK(memcmp(status, "EMPTY   ", 8) == 0);
  int64_t data[100], back[100], ipt = 1025, nw = 100;
  for (int i = 0; i < 100; ++i) data[i] = 1000 + i;
  /* The write moves ipt past the data, 1025 + 100 = 1125, so it is set back to 1025 before the
     later calls. */
  MAWT02(&ifile, &ipt, &nw, data);
  CHECK(ipt == 1125);
  MACL02(&ifile);

  memcpy(status, "READ    ", 8);
  MAOP02(&ifile, &m, &unit, name, status, sizeof name, sizeof status);
  CHECK(flag() == 0);
  ipt = 1025;
  MARD02(&ifile, &ipt, &nw, back);
  CHECK(memcmp(data, back, sizeof data) == 0);
  ipt = 1025;
  MAWT02(&ifile, &ipt, &nw, data);
  CHECK(flag() == -219); /* opened for reading only */
  int64_t zero = 0;
  /* The refused write left -219 in the flag; it is cleared before the library is used further. */
  IDHS00("IERR", &zero, &set, 4);
  int64_t all = 0;
  MACL02(&all);

  char text[60];
  int32_t code = -7319;
  RINF73(&code, text, sizeof text);
  CHECK(memcmp(text, "Writing is not allowed on this file.", 36) == 0 && text[59] == ' ');
  code = 7304;
  rinf73_(&code, text, sizeof text);
  CHECK(memcmp(text, "Data group longer than buffer.", 30) == 0);

  /* strtok puts a NUL at the first blank, which turns name into a C string for fopen and for
     remove below. */
  FILE* f = fopen(strtok(name, " "), "rb");
  CHECK(f != NULL);
  if (f) {
    fseek(f, 0, SEEK_END);
    /* Word 1025 is the first of the second 1024-word record; with 8-byte words a record is 8192
       bytes, so the file holds two. */
    CHECK(ftell(f) == 2 * 8192);
    fclose(f);
  }
  remove(name);
  rmdir(dir);
  if (failures) fprintf(stderr, "%d failures\n", failures);
  return failures ? 1 : 0;
}
