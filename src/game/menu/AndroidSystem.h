#pragma once
/// The Android runtime's system exit: ends the process at once with a status, as the exit
/// dialogue does on Android. The store is flushed first, so nothing written before is lost.
/// Tests replace the ending with a handler of their own.

#include <functional>

namespace AndroidSystem {

/// Flushes the store, then ends the process (or calls the test handler) with `status`.
void Exit(int status);

/// Replaces the process ending; an empty handler puts the real one back.
void SetExitHandler(std::function<void(int)> handler);

}  // namespace AndroidSystem
