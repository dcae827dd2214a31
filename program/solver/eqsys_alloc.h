// alloc_or_stop of eqsys.h.
#pragma once

#include <new>
#include <string_view>

#include "program/run/messages.h"
#include "program/run/stat_table.h"

namespace ktr {

// Asks for 2 MB pages for the whole 2 MB pages within a large array not yet touched (only
// advice: the kernel's work of mapping a big array's 4 kB pages as it is first filled is most
// of its making).
void advise_large_pages(void* p, std::size_t bytes);

template <class V>
void alloc_or_stop(V& v, std::size_t a, std::size_t b, std::size_t c, std::string_view label) {
  std::size_t n = 0, ab = 0;
  if (__builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(ab, c, &n) || n > v.max_size())
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  V().swap(v);   // the old array goes first
  try {
    v.reserve(n);
    advise_large_pages(v.data(), n * sizeof(typename V::value_type));
    v.assign(n, typename V::value_type{});
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  } catch (const std::length_error&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  }
}

}  // namespace ktr
