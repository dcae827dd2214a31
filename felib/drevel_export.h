/* How Drevel's interface routines are exported.
 *
 * Every exported routine is extern "C" with an upper-case name, all arguments by reference,
 * the length of each text argument passed as a size_t after all other arguments, and the
 * status last among the ordinary arguments. DREVEL_FORTRAN_ALIAS adds the lower-case name
 * with a trailing underscore, so that Fortran callers link unchanged.
 *
 * A value passed by reference must not be NULL. A routine with a status argument refuses a
 * NULL in place of any other value or array (a text aside) with the status
 * DREVEL_NULL_ARGUMENT and does nothing else; given a NULL status it does nothing at all. A
 * routine that answers its status as its result (GETELEMENTCENTERSTRESS, GETSETCOUNT,
 * DREVELREAD, ...) answers DREVEL_NULL_ARGUMENT. OPEN73 and EXTF73 answer a NULL with the
 * status text "ERROR". A NULL text reads as blank and is not written. The routines without a
 * status (the message library, the matrix and extrapolation helpers, the DHS level, the
 * element and set look-ups) need every argument they are given.
 *
 * The data-group routines (api73.h) called before KLFTOL has started the library do nothing
 * and answer DREVEL_NOT_STARTED (OPEN73 and EXTF73: "ERROR"); ASCR73 and FSCR73, which keep
 * the unit/array table, answer as always.
 *
 * This header and the interface headers are valid C as well as C++.
 */
#pragma once

#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
#define DREVEL_EXTERN_C_BEGIN extern "C" {
#define DREVEL_EXTERN_C_END }
#else
#include <stddef.h>
#include <stdint.h>
#define DREVEL_EXTERN_C_BEGIN
#define DREVEL_EXTERN_C_END
#endif

#define DREVEL_EXPORT __attribute__((visibility("default")))

/* The status of a call refused for a NULL argument. RINF73 has no text of its own for it
 * ("ERROR MESSAGE NOT DEFINED," and the code). */
#define DREVEL_NULL_ARGUMENT (-7320)
/* The status of a data-group routine called before KLFTOL: "Scratch array not located." (the
 * library has made none yet). */
#define DREVEL_NOT_STARTED (-7311)

#ifdef __cplusplus
/* Use after the definition: DREVEL_FORTRAN_ALIAS(GRES73, gres73_) */
#define DREVEL_FORTRAN_ALIAS(upper, lower) \
  extern "C" DREVEL_EXPORT decltype(upper) lower __attribute__((alias(#upper)));
#endif
