// The section-point list of one plot element (references or coordinates): held inside the
// element up to four entries, on the heap beyond. An element shows one point per section
// through it, and the section generator lets at most four sections pass through one element,
// so that the selection allocates nothing per element; a longer list still works.
//
//   PointList<std::int64_t> refs;
//   refs.push_back(index);
//   for (std::int64_t r : refs) ...
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace ktr {

template <class T>
class PointList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>,
                "entries are moved as bytes");

 public:
  static constexpr std::size_t INLINE = 4;
  using value_type = T;
  using size_type = std::size_t;
  using reference = T&;
  using const_reference = const T&;
  using iterator = T*;
  using const_iterator = const T*;

  PointList() noexcept {}
  PointList(const PointList& o) { append(o.data(), o.size()); }
  PointList(PointList&& o) noexcept { take(o); }
  PointList& operator=(const PointList& o) {
    if (this != &o) {
      clear();
      append(o.data(), o.size());
    }
    return *this;
  }
  PointList& operator=(PointList&& o) noexcept {
    if (this != &o) {
      release();
      take(o);
    }
    return *this;
  }
  ~PointList() { release(); }

  T* data() noexcept { return on_heap() ? heap_ : in_; }
  const T* data() const noexcept { return on_heap() ? heap_ : in_; }
  size_type size() const noexcept { return size_; }
  size_type capacity() const noexcept { return cap_; }
  bool empty() const noexcept { return size_ == 0; }
  T* begin() noexcept { return data(); }
  T* end() noexcept { return data() + size_; }
  const T* begin() const noexcept { return data(); }
  const T* end() const noexcept { return data() + size_; }
  T& operator[](size_type k) noexcept { return data()[k]; }
  const T& operator[](size_type k) const noexcept { return data()[k]; }

  void push_back(const T& v) {
    const T copy = v;   // v may be one of the entries moved by the growth
    if (size_ == cap_) grow(size_ + 1);
    data()[size_++] = copy;
  }
  void assign(size_type n, const T& v) {
    const T copy = v;
    clear();
    if (n > cap_) grow(n);
    std::fill_n(data(), n, copy);
    size_ = static_cast<std::uint32_t>(n);
  }
  void clear() noexcept { size_ = 0; }

  bool operator==(const PointList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

 private:
  bool on_heap() const noexcept { return cap_ > INLINE; }
  // Room for `need` entries at least, the entries kept.
  void grow(size_type need) {
    if (need > UINT32_MAX / 2) throw std::length_error("PointList");
    const size_type cap = std::max<size_type>(need, 2 * static_cast<size_type>(cap_));
    T* p = std::allocator<T>().allocate(cap);
    if (size_ > 0) std::memcpy(static_cast<void*>(p), data(), size_ * sizeof(T));
    release();
    heap_ = p;
    cap_ = static_cast<std::uint32_t>(cap);
  }
  void append(const T* from, size_type n) {
    if (n > cap_) grow(n);
    if (n > 0) std::memcpy(static_cast<void*>(data()), from, n * sizeof(T));
    size_ = static_cast<std::uint32_t>(n);
  }
  void release() noexcept {
    if (on_heap()) std::allocator<T>().deallocate(heap_, cap_);
    cap_ = INLINE;
  }
  // o's entries, o left empty.
  void take(PointList& o) noexcept {
    if (o.on_heap()) {
      heap_ = o.heap_;
      cap_ = o.cap_;
    } else if (o.size_ > 0) {
      std::memcpy(static_cast<void*>(in_), o.in_, o.size_ * sizeof(T));
    }
    size_ = o.size_;
    o.cap_ = INLINE;
    o.size_ = 0;
  }

  union {
    T in_[INLINE];
    T* heap_;
  };
  std::uint32_t size_ = 0, cap_ = INLINE;
};

}  // namespace ktr
