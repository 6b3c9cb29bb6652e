#pragma once
/// `kestrel paths`: where this installation reads its data and keeps the player's files.

#include <CLI/CLI.hpp>

namespace kestrel::app {

/// Registers `paths` on the program's command line.
void AddPathsCommand(CLI::App& app);

}  // namespace kestrel::app
