#pragma once
// The test program's own operator new, watched: while an AllocationWatch lives on a thread, every allocation
// that thread makes through operator new is measured, and those of `failFrom` bytes or more fail with
// std::bad_alloc, as they would in a 32-bit process whose address space has no room left for a block that
// large. Other threads, and the rest of the time, allocate as usual.
#include <cstddef>
#include <limits>

namespace testing_memory {

class AllocationWatch {
 public:
  explicit AllocationWatch(std::size_t failFrom = std::numeric_limits<std::size_t>::max());
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  std::size_t Largest() const { return largest_; }  // the largest single request seen
  int Failed() const { return failed_; }            // how many requests were failed

 private:
  friend void* Allocate(std::size_t size);
  std::size_t failFrom_;
  std::size_t largest_ = 0;
  int failed_ = 0;
  AllocationWatch* outer_;
};

}  // namespace testing_memory
