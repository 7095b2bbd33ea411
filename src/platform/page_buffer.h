// Buffers of many pages, for reading large files. A fresh buffer costs a
// fault for each page it touches, and in a virtual machine a fault costs
// tens of microseconds: where the host can, the buffer is backed by large
// pages, a fault for the lot.
#pragma once

#include <cstddef>
#include <memory>

namespace inkwick::platform {

struct PageBufferRelease {
  void operator()(char* bytes) const;
};

/// Bytes, not yet written, that stay in place until released.
using PageBuffer = std::unique_ptr<char[], PageBufferRelease>;

/// A buffer of `size` bytes.
PageBuffer allocate_page_buffer(std::size_t size);

}  // namespace inkwick::platform
