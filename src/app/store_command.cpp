/*
 * Builds the `store` command tree with CLI11 and turns each chosen subcommand into one StoreTool
 * call. The subcommands' options all fill a single shared StoreArgs while the line is parsed. The
 * callback of the chosen subcommand then passes a small lambda to Run, which picks the database
 * file, creates the tool and calls the lambda. A non-zero result leaves the parse as a
 * CLI::RuntimeError, so whoever calls parse must catch it to get the exit code.
 */
#include "app/store_command.h"

#include <iostream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/store/store_tool.h"

namespace kestrel::app {
namespace {

// CLI11 keeps references to these fields, so the struct must outlive the parse; the shared_ptr
// captured by each callback sees to that.
struct StoreArgs {
    std::string dataDir;
    std::string key;
    std::string value;
    std::string file;
    bool asInt = false;
    bool asFloat = false;
    bool asString = false;
};

void AddDataDir(CLI::App* cmd, StoreArgs& args) {
    cmd->add_option("--data-dir", args.dataDir,
                    "Data directory (default: $XDG_DATA_HOME/kestrel, else "
                    "~/.local/share/kestrel)");
}

// Runs one store operation and ends the parse with its exit code (0 ends normally).
// `writes`: the command may make the data directory; list, get and export only look.
template <class Op>
void Run(const StoreArgs& args, bool writes, Op op) {
    // The override has to be set before StoreFile or Resolve is called, since these decide which
    // directory is used.
    if (!args.dataDir.empty()) {
        DataDir::SetOverride(args.dataDir);
    }
    std::filesystem::path file;
    // The empty check matters: an empty directory joined with the file name would give a relative
    // path in the working directory.
    if (writes) {
        file = DataDir::StoreFile();
    } else if (const std::filesystem::path dir = DataDir::Resolve(); !dir.empty()) {
        file = dir / "progress.db";
    }
    // Starts as a failure so that the branch without a directory also ends with an error code.
    int code = StoreTool::kFailed;
    if (file.empty()) {
        std::cerr << "kestrel store: no data directory\n";
    } else {
        StoreTool tool(file, std::cout, std::cerr);
        code = op(tool);
    }
    // Output is flushed before the throw, so what was printed is out before the error code travels
    // up.
    std::cout.flush();
    if (code != 0) {
        throw CLI::RuntimeError(code);
    }
}

}  // namespace

void AddStoreCommand(CLI::App& app) {
    auto args = std::make_shared<StoreArgs>();
    CLI::App* store = app.add_subcommand("store", "Inspect and edit the progress store");
    store->require_subcommand(1);

    CLI::App* list = store->add_subcommand("list", "Print KEY<TAB>KIND<TAB>VALUE for every key");
    AddDataDir(list, *args);
    list->callback([args] { Run(*args, false, [](StoreTool& t) { return t.List(); }); });

    CLI::App* get = store->add_subcommand("get", "Print the value of KEY (exit 1 if absent)");
    AddDataDir(get, *args);
    get->add_option("KEY", args->key, "The key, exactly (case and spaces matter)")->required();
    get->callback([args] { Run(*args, false, [&](StoreTool& t) { return t.Get(args->key); }); });

    CLI::App* set = store->add_subcommand(
        "set", "Write KEY = VALUE as the given kind (exit 2 if VALUE is not of that kind)");
    AddDataDir(set, *args);
    CLI::Option_group* kind = set->add_option_group("kind", "The kind of the value (one of)");
    kind->add_flag("--int", args->asInt, "32-bit integer");
    kind->add_flag("--float", args->asFloat, "32-bit float");
    kind->add_flag("--string", args->asString, "string");
    kind->require_option(1);
    set->add_option("KEY", args->key, "The key, exactly (case and spaces matter)")->required();
    set->add_option("VALUE", args->value, "The value")->required();
    // The group's require_option(1) lets exactly one of the three flags through, so the final
    // String case means that --string was given.
    set->callback([args] {
        const ValueKind k = args->asInt     ? ValueKind::Int
                            : args->asFloat ? ValueKind::Float
                                            : ValueKind::String;
        Run(*args, true, [&](StoreTool& t) { return t.Set(k, args->key, args->value); });
    });

    CLI::App* exp = store->add_subcommand("export", "Write every key to FILE.json");
    AddDataDir(exp, *args);
    exp->add_option("FILE", args->file, "The JSON file to write")->required();
    exp->callback(
        [args] { Run(*args, false, [&](StoreTool& t) { return t.Export(args->file); }); });

    CLI::App* imp = store->add_subcommand(
        "import", "Write every key of FILE.json in one transaction (nothing if it is malformed)");
    AddDataDir(imp, *args);
    imp->add_option("FILE", args->file, "The JSON file to read")->required();
    imp->callback([args] { Run(*args, true, [&](StoreTool& t) { return t.Import(args->file); }); });
}

}  // namespace kestrel::app
