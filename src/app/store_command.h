#pragma once
/// `kestrel store`: list, get, set, export and import the progress store of a data directory.

#include <CLI/CLI.hpp>

namespace kestrel::app {

/// Registers `store` and its subcommands on the program's command line.
void AddStoreCommand(CLI::App& app);

}  // namespace kestrel::app
