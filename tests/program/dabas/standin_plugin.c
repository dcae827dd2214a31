/* A stand-in database plug-in for the DABAS tests, written in C against the public header
 * plugins/dabas_plugin.h. It logs every call to "standin.log" in the current folder, one
 * line per call with the record bytes (the addresses shown as "p"), and what the records
 * point to. It then behaves as a careless plug-in would: it writes ids into the id words
 * (1000, 2000 or 3000 plus the number of the put_db call) and scribbles over every other
 * byte it was handed, the data behind the addresses included, so that a test sees that ktr
 * reads back only the id words and never hands out its own data.
 *
 * Built once per variant (tests/CMakeLists.txt), each a DataBase.so of its own:
 *   STANDIN_FULL        all four entry points
 *   STANDIN_NO_CONNECT, STANDIN_NO_CLOSE, STANDIN_NO_GET, STANDIN_NO_PUT   one missing
 *   STANDIN_NO_CLOSE_PUT  close_db and put_db missing
 *   STANDIN_PUT_FAILS   put_db answers 0 (not written) */
#include <stdio.h>
#include <string.h>

#include "plugins/dabas_plugin.h"

#define EXPORT __attribute__((visibility("default")))
/* The helpers of put_db, unused in the variants without it. */
#define HELPER static __attribute__((unused))

static int g_puts = 0;

HELPER FILE *log_open(void) { return fopen("standin.log", "a"); }

/* The bytes of a record in hex, 4 bytes to a group; addresses at `ptrs` (byte offsets,
 * ending with -1) shown as 16 "p". */
HELPER void hex(FILE *f, const void *rec, int n, const int *ptrs) {
  const unsigned char *b = (const unsigned char *)rec;
  for (int k = 0; k < n;) {
    int is_ptr = 0;
    for (const int *p = ptrs; *p >= 0; ++p)
      if (*p == k) is_ptr = 1;
    if (k > 0) fputc(' ', f);
    if (is_ptr) {
      fputs("pppppppppppppppp", f);
      k += 8;
      continue;
    }
    fprintf(f, "%02x%02x%02x%02x", b[k], b[k + 1], b[k + 2], b[k + 3]);
    k += 4;
  }
}

HELPER void scribble(void *p, size_t n) { memset(p, 0x5a, n); }

HELPER void text(FILE *f, const char *s, int n) {
  fputc('[', f);
  fwrite(s, 1, (size_t)n, f);
  fputc(']', f);
}

HELPER void section_cur(FILE *f, const dabas_section_cur *c) {
  fprintf(f, " cur: kind=%d part=", c->kind);
  text(f, c->part, 8);
  fprintf(f, " f=%d h=%d no=%d th=%g", c->f_section, c->h_section, c->design_no,
          (double)c->thickness);
}

HELPER void forces(FILE *f, const dabas_sectional_forces_moments *r) {
  const dabas_real_array *a = &r->forces;
  fprintf(f, " forces:");
  for (int k = 0; k < 8 && a->base; ++k) fprintf(f, " %g", (double)a->base[k]);
}

#ifndef STANDIN_NO_CONNECT
EXPORT int32_t connect_db(const char *name, size_t len) {
  FILE *f = log_open();
  if (f) {
    fprintf(f, "connect_db len=%zu name=", len);
    text(f, name, (int)len);
    fputc('\n', f);
    fclose(f);
  }
  g_puts = 0;
  return 1;
}
#endif

#if !defined(STANDIN_NO_CLOSE) && !defined(STANDIN_NO_CLOSE_PUT)
EXPORT int32_t close_db(void) {
  FILE *f = log_open();
  if (f) {
    fputs("close_db\n", f);
    fclose(f);
  }
  return 1;
}
#endif

#ifndef STANDIN_NO_GET
EXPORT int32_t get_db(const char *type, size_t type_len, void *record) {
  (void)record;
  FILE *f = log_open();
  if (f) {
    fputs("get_db ", f);
    fwrite(type, 1, type_len, f);
    fputc('\n', f);
    fclose(f);
  }
  return 0;
}
#endif

#if !defined(STANDIN_NO_PUT) && !defined(STANDIN_NO_CLOSE_PUT)
EXPORT int32_t put_db(const char *type, size_t type_len, void *record) {
  static const int no_ptr[] = {-1};
  static const int sec_ptr[] = {24, -1};
  static const int sfm_ptr[] = {8, -1};
  static const int res_ptr[] = {8, 16, -1};
  static const int case_ptr[] = {8, -1};
  const int n = ++g_puts;
  FILE *f = log_open();
  if (!f) return 0;
  fprintf(f, "put_db %d ", n);
  fwrite(type, 1, type_len, f);
  fprintf(f, " len=%zu bytes=", type_len);
  if (type_len == strlen(DABAS_TYPE_SECTION) && !memcmp(type, DABAS_TYPE_SECTION, type_len)) {
    dabas_section *r = (dabas_section *)record;
    hex(f, r, (int)sizeof *r, sec_ptr);
    section_cur(f, r->section_cur);
    scribble((void *)r->section_cur, sizeof *r->section_cur);
    scribble(r, sizeof *r);
  } else if (type_len == strlen(DABAS_TYPE_SECTIONAL_FORCES_MOMENTS) &&
             !memcmp(type, DABAS_TYPE_SECTIONAL_FORCES_MOMENTS, type_len)) {
    dabas_sectional_forces_moments *r = (dabas_sectional_forces_moments *)record;
    hex(f, r, (int)sizeof *r, sfm_ptr);
    forces(f, r);
    scribble((void *)r->forces.base, 8 * sizeof(float));
    scribble(r, sizeof *r);
    r->id = 1000 + n;
  } else if (type_len == strlen(DABAS_TYPE_SECTIONAL_RESULTS) &&
             !memcmp(type, DABAS_TYPE_SECTIONAL_RESULTS, type_len)) {
    dabas_sectional_results *r = (dabas_sectional_results *)record;
    hex(f, r, (int)sizeof *r, res_ptr);
    fputs(" section:", f);
    hex(f, r->section, (int)sizeof *r->section, sec_ptr);
    section_cur(f, r->section->section_cur);
    fputs(" sfm:", f);
    hex(f, r->forces, (int)sizeof *r->forces, sfm_ptr);
    forces(f, r->forces);
    scribble((void *)r->section->section_cur, sizeof *r->section->section_cur);
    scribble((void *)r->section, sizeof *r->section);
    scribble((void *)r->forces->forces.base, 8 * sizeof(float));
    scribble((void *)r->forces, sizeof *r->forces);
    scribble(r, sizeof *r);
    r->id = 2000 + n;
  } else if (type_len == strlen(DABAS_TYPE_DESIGN_CASE) &&
             !memcmp(type, DABAS_TYPE_DESIGN_CASE, type_len)) {
    dabas_design_case *r = (dabas_design_case *)record;
    hex(f, r, (int)sizeof *r, case_ptr);
    fputs(" key=", f);
    text(f, r->key->key, 16);
    fputs(" ls=", f);
    text(f, r->key->limit_state_text, 4);
    fprintf(f, " code=%d phase=%d", r->key->limit_state, r->key->phase);
    scribble((void *)r->key, sizeof *r->key);
    scribble(r, sizeof *r);
    r->id = 3000 + n;
  } else {
    hex(f, record, 0, no_ptr);
  }
  fputc('\n', f);
  fclose(f);
#ifdef STANDIN_PUT_FAILS
  return 0;
#else
  return 1;
#endif
}
#endif
