/*
 * Adds the `paths` subcommand, whose callback looks up three folders as it runs and prints each on
 * its own labelled line.
 */
#include "app/paths_command.h"

#include <iostream>

#include "app/install_paths.h"
#include "engine/platform/data_dir.h"

namespace kestrel::app {

void AddPathsCommand(CLI::App& app) {
    CLI::App* paths = app.add_subcommand(
        "paths", "Print where the game's data, the player's progress and the settings are");
    paths->callback([] {
        // An empty path prints as (none), so a folder not found still gets its line.
        const auto shown = [](const std::filesystem::path& p) {
            return p.empty() ? std::string("(none)") : p.string();
        };
        std::cout << "game data: " << shown(GameDataDir()) << "\n"
                  << "progress: " << shown(DataDir::Resolve()) << "\n"
                  << "settings: " << shown(DataDir::ConfigDir()) << "\n";
    });
}

}  // namespace kestrel::app
