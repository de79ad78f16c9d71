#include "allocation_watch.h"

#include <cstdlib>
#include <new>

namespace testing_memory {
namespace {

thread_local AllocationWatch* tWatch = nullptr;

}  // namespace

AllocationWatch::AllocationWatch(std::size_t failFrom) : failFrom_(failFrom), outer_(tWatch) {
  tWatch = this;
}

AllocationWatch::~AllocationWatch() { tWatch = outer_; }

void* Allocate(std::size_t size) {
  if (AllocationWatch* watch = tWatch) {
    if (size > watch->largest_) watch->largest_ = size;
    if (size >= watch->failFrom_) {
      ++watch->failed_;
      throw std::bad_alloc();
    }
  }
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace testing_memory

// The standard library's other forms of new and delete (arrays, nothrow) come down to these.
void* operator new(std::size_t size) { return testing_memory::Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
