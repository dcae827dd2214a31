/* How Drevel's interface routines are exported.
 *
 * Every exported routine is extern "C" with an upper-case name, all arguments by reference,
 * the length of each text argument passed as a size_t after all other arguments, and the
 * status last among the ordinary arguments. DREVEL_FORTRAN_ALIAS adds the lower-case name
 * with a trailing underscore, so that Fortran callers link unchanged.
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

#ifdef __cplusplus
/* Use after the definition: DREVEL_FORTRAN_ALIAS(GRES73, gres73_) */
#define DREVEL_FORTRAN_ALIAS(upper, lower) \
  extern "C" DREVEL_EXPORT decltype(upper) lower __attribute__((alias(#upper)));
#endif
