#include "platform/page_buffer.h"

namespace inkwick::platform {

// Large pages on Windows need a privilege that users rarely hold: plain
// memory it is.
void PageBufferRelease::operator()(char* bytes) const { delete[] bytes; }

PageBuffer allocate_page_buffer(std::size_t size) { return PageBuffer(new char[size]); }

}  // namespace inkwick::platform
