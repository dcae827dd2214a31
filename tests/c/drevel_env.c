/* Drevel's environment routines called from C through libdrevel.so only. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "felib/environment/api.h"

/* The Fortran names are aliases of the same routines. */
void msgput_(const char* text, size_t text_len);
void msgint_(int32_t* ival);

static int failures = 0;

/* A failed check is counted and the run goes on, so one run can report several mismatches; main
   turns the count into the exit status. */
static void check(int ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "FAILED: %s\n", what);
    ++failures;
  }
}

/* The field carries no NUL, so its length comes along. It passes when it starts with want and
   holds blanks up to len. Testing n <= len first keeps memcmp inside the field. */
static void check_text(const char* got, size_t len, const char* want, const char* what) {
  size_t n = strlen(want);
  int ok = n <= len && memcmp(got, want, n) == 0;
  for (size_t i = n; ok && i < len; ++i) ok = got[i] == ' ';
  if (!ok) fprintf(stderr, "got \"%.*s\"\n", (int)len, got);
  check(ok, what);
}

int main(void) {
  /* Messages composed and fetched back (print unit 0: nothing printed). */
  int32_t unit = 0, nstars = 5, mstaru = 2, len = 0;
  MESSAG(&unit, &nstars, &mstaru);
  /* The fields take the values in call order: 42 goes into five places as "   42" and 2.5 into
     seven with two decimals as "   2.50". The line stays 6 + 5 + 3 + 7 = 21 characters long, the
     length checked below. */
  const char* line = "VALUE=$$$$$ X=$$$$.$$";
  MSGPUT(line, strlen(line));
  int32_t i = 42;
  MSGINT(&i);
  double d = 2.5;
  MSGDBL(&d);
  char text[80];
  MSGFTC(text, &len, sizeof text);
  check_text(text, sizeof text, "VALUE=   42 X=   2.50", "fields filled in order");
  check(len == 21, "trimmed length of the fetched line");
  /* The one composed line was taken by the fetch before, so this one finds nothing and reports it
     as length -1. */
  MSGFTC(text, &len, sizeof text);
  check(len == -1, "empty buffer");

  msgput_("COUNT $$$$  ", 12); /* trailing blanks of the fixed field are not text */
  /* Six digits do not fit the four places of $$$$, so the field comes back as asterisks, not as a
     shortened number. */
  i = 123456;
  msgint_(&i);
  int32_t nspace = 1;
  float r = 0.00001f;
  MSGAPR(&nspace, &r, "Pretty", &(int32_t){0}, 6);
  MSGFTC(text, &len, sizeof text);
  check_text(text, sizeof text, "COUNT **** 1.0E-05", "overflow to asterisks and a compact real");

  /* A 200-character text folds into three lines; an I/O status becomes its text. */
  char longtext[200];
  /* The letters repeat every 26 places, so a fold that drops or doubles a few characters shows up
     in the comparisons. The three pieces carry 78 + 76 + 46 = 200 characters, the rest of the
     columns being the " &" and "& " marks. */
  for (int k = 0; k < 200; ++k) longtext[k] = (char)('A' + k % 26);
  MSGPUT(longtext, sizeof longtext);
  MSGFTC(text, &len, sizeof text);
  check(len == 80 && memcmp(text, longtext, 78) == 0 && memcmp(text + 78, " &", 2) == 0, "first folded line");
  MSGFTC(text, &len, sizeof text);
  check(len == 80 && memcmp(text, "& ", 2) == 0 && memcmp(text + 2, longtext + 78, 76) == 0, "middle folded line");
  MSGFTC(text, &len, sizeof text);
  check(len == 48 && memcmp(text, "& ", 2) == 0 && memcmp(text + 2, longtext + 154, 46) == 0, "last folded line");
  int32_t ios = 29;
  MSGOPR(&ios);
  MSGFTC(text, &len, sizeof text);
  check_text(text, sizeof text, "    29:FILE NOT FOUND", "status text");

  /* Emitted on standard output. */
  unit = 6;
  MESSAG(&unit, &nstars, &mstaru);
  MSGPUT("drevel_env: one line on unit 6", 30);
  int32_t sev = 1;
  MSGUSE(&sev);

  /* Identification. */
  char id[8], t1[40], ver[8], n1[2], n2[2], date[12];
  VRMSGL(id, t1, ver, n1, n2, date, sizeof id, sizeof t1, sizeof ver, sizeof n1, sizeof n2, sizeof date);
  check_text(id, sizeof id, "MESSAG", "library id");
  check_text(date, sizeof date, "26-FEB-2016", "library date");
  char block[4][72];
  int32_t nlines = 4;
  /* The last length, 72, is that of one line of the block, not of the whole array; the rows lie
     one after the other as in a Fortran character array. */
  WRDATX("KTR", "1.0", "", &nlines, &block[0][0], 3, 3, 0, 72);
  check(memcmp(&block[0][8], "DATE:", 5) == 0, "identification block");
  check(memcmp(&block[1][18], "TAVIC KTR", 9) == 0, "program in the block");

  /* Parameter store, fixed fields and NUL-terminated texts. */
  char value[10];
  QLPRMS("PUT", "KEY", "SOMETHING", 3, 3, 9);
  QLPRMS("GET", "KEY", value, 3, 3, sizeof value);
  check_text(value, sizeof value, "SOMETHING", "parameter store");
  /* The four dots set the room for the answer: SOMETHING is cut to SOME and the closing NUL stays
     in place. */
  char cvalue[] = "....";
  cQLPRMS("GET", "KEY", cvalue);
  check(strcmp(cvalue, "SOME") == 0, "NUL-terminated parameter");

  /* Element tables and a matrix inverse: [4 7; 2 6]^-1 = [0.6 -0.7; -0.2 0.4]. */
  int32_t type = 163, nnode = 0, ierr = 9;
  ELBNNE(&type, &nnode, &ierr);
  check(nnode == 27 && ierr == 0, "node count of type 163");
  type = 1;
  ELBDIM(&type, &nnode, &ierr);
  check(ierr == -1, "unknown type");
  /* Stored by columns, so {4, 2, 7, 6} is the matrix [4 7; 2 6]. Its determinant is 24 - 14 = 10,
     which makes ainv[0] 6/10 and ainv[2], first row and second column, -7/10. */
  float a[4] = {4, 2, 7, 6}, ainv[4], work[8];
  int32_t n = 2, ipiv[2];
  MTXINV(a, &n, ainv, work, ipiv, &ierr);
  check(ierr == 0 && ainv[0] > 0.5999f && ainv[0] < 0.6001f && ainv[2] < -0.6999f && ainv[2] > -0.7001f,
        "matrix inverse");

  /* Sequential files with the backup rule, in a folder of our own. */
  const char* base = getenv("TMPDIR");
  char dir[512];
  snprintf(dir, sizeof dir, "%s/drevel_env_XXXXXX", base && *base ? base : "/tmp");
  if (!mkdtemp(dir)) {
    perror("mkdtemp");
    return 1;
  }
  char prefix[520];
  snprintf(prefix, sizeof prefix, "%s/", dir);
  unit = 31;
  OPENSQ(&unit, prefix, "run", ".lis", "NEW", "FORMATTED", &ierr, strlen(prefix), 3, 4, 3, 9);
  check(ierr == 0, "new file");
  CLOSSQ(&unit, &ierr);
  /* Opening as NEW again must succeed and move the earlier run.lis to run.lis.bak, which is looked
     for below. */
  OPENSQ(&unit, prefix, "run", ".lis", "NEW", "FORMATTED", &ierr, strlen(prefix), 3, 4, 3, 9);
  check(ierr == 0, "new file over an old one");
  CLOSSQ(&unit, &ierr);
  char path[600];
  snprintf(path, sizeof path, "%srun.lis.bak", prefix);
  check(access(path, F_OK) == 0, "backup kept");
  unlink(path);
  snprintf(path, sizeof path, "%srun.lis", prefix);
  /* With run.lis gone, the access test after the refused open can tell that no file was made;
     rmdir also needs the folder empty. */
  unlink(path);
  OPENSQ(&unit, prefix, "run", ".lis", "WHATEVER", "FORMATTED", &ierr, strlen(prefix), 3, 4, 8, 9);
  check(ierr == 45, "unknown status refused");
  check(access(path, F_OK) != 0, "nothing made for an unknown status");
  rmdir(dir);

  if (failures) return 1;
  puts("drevel_env: all checks passed");
  return 0;
}
