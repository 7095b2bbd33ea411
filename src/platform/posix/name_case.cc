/*
 * Leaves comparing names to text::equal_ignoring_case, whose case rule alone decides.
 */
#include "platform/name_case.h"

#include "text/ascii.h"

namespace inkwick::platform {

bool same_name_ignoring_case(std::string_view a, std::string_view b) { return text::equal_ignoring_case(a, b); }

}  // namespace inkwick::platform
