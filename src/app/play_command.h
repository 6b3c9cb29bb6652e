#pragma once
/// `kestrel play`: the game in a desktop window.

#include <CLI/CLI.hpp>

namespace kestrel::app {

/// Registers `play` on the program's command line.
void AddPlayCommand(CLI::App& app);

}  // namespace kestrel::app
