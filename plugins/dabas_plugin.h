/* dabas_plugin.h: the interface between ktr and a database plug-in.
 *
 * The DABAS statement hands the design sections of a run, their section forces per design
 * case and the key of the design cases (no reinforcement, no utilizations) to a plug-in: the
 * shared library "DataBase.so" in the folder of the ktr executable. ktr loads it by that
 * absolute path (dlopen with RTLD_NOW | RTLD_LOCAL) at every DABAS statement and
 * looks up the four entry points below in this order: connect_db, close_db, get_db, put_db.
 * A library without one of them stops the run.
 *
 * One export is: close_db(); connect_db(name, 128); put_db(...) for every record; and, when
 * the next export starts or the last DABAS statement is done, close_db(). The records come
 * in this order:
 *
 *   for each design section s = 1 .. number of design sections:
 *     "DABAS_MODEL#SECTION"                       (section s)
 *     for each design case of the section, in order:
 *       "DABAS_MODEL#SECTIONAL_FORCES_MOMENTS"    (the eight forces of that case)
 *       "DABAS_MODEL#SECTIONAL_RESULTS"           (section s and those forces)
 *   for each design case i = 1 .. number of design cases (fatigue cases not counted):
 *     "DABAS_MODEL#DESIGN_CASE"                   (the key record of case i)
 *
 * Every record, and everything it points to, is a zero-filled copy made for the one call:
 * valid only during that call, never the program's own data. ktr reads back only the id
 * word of the record it passed (and passes a SECTIONAL_FORCES_MOMENTS record again, with
 * the id the plug-in wrote into it, inside the SECTIONAL_RESULTS that follows).
 *
 * Texts are blank-padded fixed fields (no terminating NUL). Reals are IEEE single precision,
 * integers 32-bit two's complement, both in the byte order of the machine. Word numbers in
 * the comments are byte offsets / 4.
 *
 * The layouts are version DABAS_LAYOUT_VERSION; a change of any size or offset below raises
 * it. Every size and offset is checked at compile time (in C11 and C++11 and later).
 */
#ifndef KESTRUN_DABAS_PLUGIN_H
#define KESTRUN_DABAS_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#define DABAS_LAYOUT_VERSION 1

/* The record types, as the type identity put_db and get_db receive (with its length). */
#define DABAS_TYPE_SECTION "DABAS_MODEL#SECTION"
#define DABAS_TYPE_SECTIONAL_FORCES_MOMENTS "DABAS_MODEL#SECTIONAL_FORCES_MOMENTS"
#define DABAS_TYPE_SECTIONAL_RESULTS "DABAS_MODEL#SECTIONAL_RESULTS"
#define DABAS_TYPE_DESIGN_CASE "DABAS_MODEL#DESIGN_CASE"

/* Length of the database name connect_db receives: the name blank-padded to 128. */
#define DABAS_NAME_LENGTH 128

#ifdef __cplusplus
#define DABAS_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define DABAS_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* The work record of one design section (SECTION_CUR, 408 bytes, 102 words). */
typedef struct dabas_section_cur {
  int32_t kind;              /* word 0: 1 shell section of the design model, 0 none */
  char part[8];              /* words 1-2: part name, blank-padded */
  int32_t f_section;         /* word 3 */
  int32_t h_section;         /* word 4 */
  int32_t olc_section;       /* word 5: index on the OLC-file, 0 without one */
  int32_t design_no;         /* word 6: design-section number */
  int32_t design_flag;       /* word 7: -1 when the section is designed, 0 when not */
  float thickness;           /* word 8: h (m) */
  float gradients[4];        /* words 9-12: t11, t12, t21, t22 */
  float relay_values[2];     /* words 13-14: two values of the rebar layers */
  float thickness_coef;      /* word 15 */
  float area;                /* word 16: section area (m2) */
  float centre[3];           /* words 17-19: centre X, Y, Z (m) */
  float axes[9];             /* words 20-28: axis vectors x1 y1 z1 x2 y2 z2 x3 y3 z3 */
  int32_t model_word;        /* word 29 */
  int32_t element_count;     /* word 30 */
  int32_t elements[9];       /* words 31-39: element numbers */
  int32_t concrete_set;      /* word 40: concrete material set of the design code */
  int32_t cmpnl_set;         /* word 41: set of the non-linear concrete table */
  uint32_t stirrups[16];     /* words 42-57: stirrup location and type data (raw words) */
  int32_t rebar_count;       /* word 58: rebar layers of the section */
  uint32_t rebar_limits[2];  /* words 59-60: face 1 and face 2 (raw words) */
  int32_t tendon_count;      /* word 61: tendon layers of the section */
  float stiffness[36];       /* words 62-97: 6 x 6 secant stiffness */
  uint32_t analysis[4];      /* words 98-101: further analysis words (raw words) */
} dabas_section_cur;

/* The key record of one design case (264 bytes). Fields the design case does not use hold
 * blanks. */
typedef struct dabas_design_case_key {
  char key[16];              /* 0: load-case kind and number, version letter: "BAS101A" */
  char phase_text[4];        /* 16: wave phase as text, "  * " when none */
  char description[80];      /* 20: key, limit state, phase and the DECAS text */
  int32_t kind;              /* 100: load-case kind 1 ILC, 2 OLC, 3 ELC, 4 BAS, 5 PLC, 6 BLC */
  int32_t number;            /* 104: load-case number */
  char reserved_108[8];      /* 108 */
  char version_letter[1];    /* 116: "A".. or "*" */
  char reserved_117[3];      /* 117 */
  int32_t version;           /* 120: version number, 0 none */
  char limit_state_text[4];  /* 124: "ULS ", "ALS ", "SLS ", "CRW ", "FLS " */
  char reserved_128[4];      /* 128 */
  int32_t limit_state;       /* 132: 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS */
  int32_t porosity;          /* 136: 1 after POR= */
  int32_t design_type;       /* 140: 1 for a DTY=MB design case */
  int32_t phase;             /* 144: wave phase in whole degrees, negative when none */
  char reserved_148[12];     /* 148 */
  int32_t fsfac_set;         /* 160 */
  char fsfac_text[8];        /* 164 */
  int32_t wpare_set;         /* 172: WPARE identity, 0 none */
  char wpare_text[8];        /* 176 */
  int32_t crack_set;         /* 184: crack-width set identity, 0 none */
  char crack_text[8];        /* 188 */
  int32_t tight_set;         /* 196: TIGHT set identity, 0 none */
  char tight_text[8];        /* 200 */
  int32_t stfor_set;         /* 208: STFOR set index, 0 none */
  int32_t thermal_set;       /* 212: DTL= TEMPL identity, 0 none (blanks in a set made
                              * before the word was kept) */
  char reserved_216[8];      /* 216 */
  int32_t bas_word;          /* 224 */
  char reserved_228[4];      /* 228 */
  char bas_bytes[16];        /* 232 */
  char reserved_248[8];      /* 248 */
  int32_t bas_term[2];       /* 256: number and step of the BAS combination's last term */
} dabas_design_case_key;

/* "DABAS_MODEL#SECTION" (32 bytes). */
typedef struct dabas_section {
  int32_t section;           /* 0: design-section index, from 1 */
  int32_t model;             /* 4: model identity, always 0 */
  uint8_t zero[16];          /* 8: zeros */
  const dabas_section_cur *section_cur; /* 24: the section's work record */
} dabas_section;

/* An array of reals passed by descriptor (72 bytes). */
typedef struct dabas_real_array {
  const float *base;         /* 0: first element */
  int64_t element_length;    /* 8: bytes of one element, 4 */
  int64_t rank;              /* 16: dimensions, 1 */
  int64_t extent;            /* 24: elements, 8 */
  int64_t stride;            /* 32: bytes from one element to the next, 4 */
  int64_t lower_bound;       /* 40: index of the first element, 1 */
  uint8_t reserved[24];      /* 48: zeros */
} dabas_real_array;

/* "DABAS_MODEL#SECTIONAL_FORCES_MOMENTS" (80 bytes). */
typedef struct dabas_sectional_forces_moments {
  int32_t id;                /* 0: 0 on entry; written by the plug-in */
  int32_t unused;            /* 4: 0 */
  dabas_real_array forces;   /* 8: N1, N2, N12, M1, M2, M12, V1, V2 (kN/m, kNm/m) */
} dabas_sectional_forces_moments;

/* "DABAS_MODEL#SECTIONAL_RESULTS" (32 bytes). */
typedef struct dabas_sectional_results {
  int32_t id;                /* 0: the section number on entry */
  int32_t unused;            /* 4: 0 */
  const dabas_section *section;                  /* 8 */
  const dabas_sectional_forces_moments *forces;  /* 16: with the id written for it */
  uint8_t unused_24[8];      /* 24: 0 */
} dabas_sectional_results;

/* "DABAS_MODEL#DESIGN_CASE" (16 bytes). */
typedef struct dabas_design_case {
  int32_t id;                /* 0: 0 on entry; written by the plug-in */
  int32_t model;             /* 4: model identity, always 0 */
  const dabas_design_case_key *key; /* 8 */
} dabas_design_case;

/* The entry points a plug-in exports (C linkage, these names). Texts come with their length
 * and no terminating NUL. */
/* Connects to, or creates, the database of that name (blank-padded to len = 128). The
 * result is not used by ktr. */
int32_t connect_db(const char *name, size_t len);
/* Closes the database in use, ending the export. The result is not used by ktr. */
int32_t close_db(void);
/* Bound, never called by ktr. */
int32_t get_db(const char *type, size_t type_len, void *record);
/* Stores one record; non-zero when it was written (ktr then logs the record's id). */
int32_t put_db(const char *type, size_t type_len, void *record);

typedef int32_t (*dabas_connect_db_fn)(const char *name, size_t len);
typedef int32_t (*dabas_close_db_fn)(void);
typedef int32_t (*dabas_get_db_fn)(const char *type, size_t type_len, void *record);
typedef int32_t (*dabas_put_db_fn)(const char *type, size_t type_len, void *record);

#ifdef __cplusplus
}
#endif

DABAS_STATIC_ASSERT(sizeof(void *) == 8, "the records hold 64-bit addresses");
DABAS_STATIC_ASSERT(sizeof(float) == 4, "reals are 4 bytes");

DABAS_STATIC_ASSERT(sizeof(dabas_section_cur) == 408, "SECTION_CUR is 408 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, kind) == 0, "kind");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, part) == 4, "part");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, f_section) == 12, "f_section");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, h_section) == 16, "h_section");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, olc_section) == 20, "olc_section");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, design_no) == 24, "design_no");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, design_flag) == 28, "design_flag");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, thickness) == 32, "thickness");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, gradients) == 36, "gradients");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, relay_values) == 52, "relay_values");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, thickness_coef) == 60, "thickness_coef");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, area) == 64, "area");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, centre) == 68, "centre");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, axes) == 80, "axes");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, model_word) == 116, "model_word");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, element_count) == 120, "element_count");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, elements) == 124, "elements");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, concrete_set) == 160, "concrete_set");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, cmpnl_set) == 164, "cmpnl_set");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, stirrups) == 168, "stirrups");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, rebar_count) == 232, "rebar_count");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, rebar_limits) == 236, "rebar_limits");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, tendon_count) == 244, "tendon_count");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, stiffness) == 248, "stiffness");
DABAS_STATIC_ASSERT(offsetof(dabas_section_cur, analysis) == 392, "analysis");

DABAS_STATIC_ASSERT(sizeof(dabas_design_case_key) == 264, "the key record is 264 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, key) == 0, "key");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, phase_text) == 16, "phase_text");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, description) == 20, "description");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, kind) == 100, "kind");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, number) == 104, "number");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, version_letter) == 116, "version_letter");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, version) == 120, "version");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, limit_state_text) == 124, "limit_state_text");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, limit_state) == 132, "limit_state");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, porosity) == 136, "porosity");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, design_type) == 140, "design_type");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, phase) == 144, "phase");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, fsfac_set) == 160, "fsfac_set");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, fsfac_text) == 164, "fsfac_text");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, wpare_set) == 172, "wpare_set");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, wpare_text) == 176, "wpare_text");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, crack_set) == 184, "crack_set");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, crack_text) == 188, "crack_text");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, tight_set) == 196, "tight_set");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, tight_text) == 200, "tight_text");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, stfor_set) == 208, "stfor_set");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, thermal_set) == 212, "thermal_set");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, bas_word) == 224, "bas_word");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, bas_bytes) == 232, "bas_bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case_key, bas_term) == 256, "bas_term");

DABAS_STATIC_ASSERT(sizeof(dabas_section) == 32, "SECTION is 32 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_section, section) == 0, "section");
DABAS_STATIC_ASSERT(offsetof(dabas_section, model) == 4, "model");
DABAS_STATIC_ASSERT(offsetof(dabas_section, zero) == 8, "zero");
DABAS_STATIC_ASSERT(offsetof(dabas_section, section_cur) == 24, "section_cur");

DABAS_STATIC_ASSERT(sizeof(dabas_real_array) == 72, "the descriptor is 72 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, base) == 0, "base");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, element_length) == 8, "element_length");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, rank) == 16, "rank");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, extent) == 24, "extent");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, stride) == 32, "stride");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, lower_bound) == 40, "lower_bound");
DABAS_STATIC_ASSERT(offsetof(dabas_real_array, reserved) == 48, "reserved");

DABAS_STATIC_ASSERT(sizeof(dabas_sectional_forces_moments) == 80,
                    "SECTIONAL_FORCES_MOMENTS is 80 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_sectional_forces_moments, id) == 0, "id");
DABAS_STATIC_ASSERT(offsetof(dabas_sectional_forces_moments, forces) == 8, "forces");

DABAS_STATIC_ASSERT(sizeof(dabas_sectional_results) == 32, "SECTIONAL_RESULTS is 32 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_sectional_results, id) == 0, "id");
DABAS_STATIC_ASSERT(offsetof(dabas_sectional_results, section) == 8, "section");
DABAS_STATIC_ASSERT(offsetof(dabas_sectional_results, forces) == 16, "forces");
DABAS_STATIC_ASSERT(offsetof(dabas_sectional_results, unused_24) == 24, "unused_24");

DABAS_STATIC_ASSERT(sizeof(dabas_design_case) == 16, "DESIGN_CASE is 16 bytes");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case, id) == 0, "id");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case, model) == 4, "model");
DABAS_STATIC_ASSERT(offsetof(dabas_design_case, key) == 8, "key");

#endif /* KESTRUN_DABAS_PLUGIN_H */
