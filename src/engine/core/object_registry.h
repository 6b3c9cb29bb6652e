#pragma once
/// Engine-internal access to the object slot map.

#include <cstddef>

namespace kestrel::detail {

/// Makes sure the slot map exists before the caller, so that it is destroyed after it (a World
/// calls this in its constructor: objects it owns are freed before the map goes).
void TouchObjectRegistry();
/// Number of objects currently registered (tests use it to check that nothing leaks).
std::size_t LiveObjectCount();

}  // namespace kestrel::detail
