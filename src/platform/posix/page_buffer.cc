#include "platform/page_buffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace inkwick::platform {
namespace {

/// The large page of x86-64 and arm64 hosts.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

}  // namespace

void PageBufferRelease::operator()(char* bytes) const { std::free(bytes); }

PageBuffer allocate_page_buffer(std::size_t size) {
  // Whole large pages, aligned to one, so that the host may back them so.
  const std::size_t whole = (size + kLargePage - 1) / kLargePage * kLargePage;
  void* bytes = std::aligned_alloc(kLargePage, whole);
  if (bytes == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(bytes, whole, MADV_HUGEPAGE);  // advice only: small pages serve as well
#endif
  return PageBuffer(static_cast<char*>(bytes));
}

}  // namespace inkwick::platform
