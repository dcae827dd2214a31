// An allocator for arrays that may be large and are written through soon after they are had
// (the plot data store): an allocation of LARGE_ARRAY_BYTES
// or more is a mapping of its own in large pages (large_pages_alloc, os.h), a smaller one
// comes from operator new as std::allocator gives it.
//
//   std::vector<Rec, plat::LargeArrayAllocator<Rec>> v(n);
#pragma once

#include <cstddef>
#include <memory>
#include <new>

#include "platform/os.h"

namespace plat {

// Below this a mapping of its own would cost more than its page faults save, and the large
// pages rounded up would waste more than an eighth.
inline constexpr std::size_t LARGE_ARRAY_BYTES = 8 * LARGE_PAGE_BYTES;

template <class T>
struct LargeArrayAllocator {
  static_assert(alignof(T) <= alignof(std::max_align_t), "a large page aligns less than T needs");
  using value_type = T;
  LargeArrayAllocator() noexcept = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    if (n * sizeof(T) < LARGE_ARRAY_BYTES) return std::allocator<T>().allocate(n);
    void* p = large_pages_alloc(n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  // n is the count the allocation was made with, so it tells which of the two it came from.
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) < LARGE_ARRAY_BYTES) std::allocator<T>().deallocate(p, n);
    else large_pages_free(p, n * sizeof(T));
  }
  template <class U>
  bool operator==(const LargeArrayAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace plat
