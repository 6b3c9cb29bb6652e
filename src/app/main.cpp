// kestrel: the game's command line. Each subcommand registers itself through an
// Add...Command(app) function declared in its own header beside this file.
//
// Exit codes: 0 done; 1 the command failed; 2 bad command line or bad input.

#include <CLI/CLI.hpp>

#include "app/install_paths.h"
#include "app/paths_command.h"
#include "app/play_command.h"
#include "app/run_command.h"
#include "app/soak_command.h"
#include "app/store_command.h"

int main(int argc, char** argv) {
    CLI::App app{"Kestrel: drive and work an excavator, a bulldozer and a dump truck", "kestrel"};
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Print the help of every subcommand and exit");
    app.set_version_flag("--version", "kestrel " + std::string(kestrel::app::GameVersion()));

    // ---- Subcommands: one Add...Command(app) call each (play, run, replay go here). ----
    kestrel::app::AddStoreCommand(app);
    kestrel::app::AddPlayCommand(app);
    kestrel::app::AddRunCommand(app);
    kestrel::app::AddReplayCommand(app);
    kestrel::app::AddPathsCommand(app);
    kestrel::app::AddSoakCommand(app);
    // ---- End of subcommands. ----

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        // A command's own result passes through; any other parse problem is a usage error.
        if (code == 0 || dynamic_cast<const CLI::RuntimeError*>(&e) != nullptr) {
            return code;
        }
        return 2;
    }
    return 0;
}
