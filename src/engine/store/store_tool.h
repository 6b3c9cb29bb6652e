#pragma once
/// The operations behind `kestrel store ...`: list, get, set, export and import of the
/// progress store file. Each returns the process exit code and writes its output and
/// messages to the given streams.
///
/// list, get and export only read: they make no file, move nothing aside and work on read-only
/// media; a damaged file shows the keys that verify, with exit code 1.
///
/// Exit codes: 0 done; 1 the key is absent or the store/file could not be used;
/// 2 bad input (a value that does not parse as its kind, a malformed import file) — the
/// store is then left untouched, because input is checked before the store is opened.
///
/// Text forms: ints in decimal, floats in the shortest form that reads back to the same
/// float ("0.1", "1e+30", "nan", "inf"), strings as they are.
/// The export/import file is a JSON object {"KEY": {"kind": "int", "value": 5}, ...};
/// non-finite floats are written as the strings "nan", "inf" and "-inf". Import checks every
/// entry first and then writes them all in one transaction (all or nothing); keys that are
/// not in the file keep their values.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/progress_store.h"

namespace kestrel {

class StoreTool {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1;
    static constexpr int kBadInput = 2;

    StoreTool(std::filesystem::path storeFile, std::ostream& out, std::ostream& err);

    /// One "KEY<TAB>KIND<TAB>VALUE" line per key, keys sorted; in keys and values a backslash,
    /// a tab, a line break and other control bytes are written as \\, \t, \n, \r, \xNN.
    int List();
    int Get(std::string_view key);
    int Set(ValueKind kind, std::string_view key, std::string_view text);
    int Export(const std::filesystem::path& file);
    int Import(const std::filesystem::path& file);

    /// `text` as a value of `kind`; nullopt and `error` set when it is not one.
    static std::optional<StoreValue> ParseValue(ValueKind kind, std::string_view text,
                                                std::string& error);
    static std::string FormatValue(const StoreValue& value);
    /// `text` as list writes it (control bytes and backslashes escaped).
    static std::string ListText(std::string_view text);
    /// The entries of an import file; nullopt and `error` set when anything is wrong.
    static std::optional<std::vector<StoreEntry>> ParseImport(std::string_view json,
                                                              std::string& error);
    /// One entry's {"kind": ..., "value": ...} as the import reads it; nullopt and `error` set
    /// when it is not one.
    static std::optional<StoreValue> ValueFromJson(const nlohmann::json& item, std::string& error);
    /// One value in the export form ({"kind": ..., "value": ...}, non-finite floats as text).
    static nlohmann::json ValueToJson(const StoreValue& value);
    /// The export form of these entries.
    static std::optional<std::string> ExportJson(const std::vector<StoreEntry>& entries,
                                                 std::string& error);

private:
    std::unique_ptr<ProgressStore> OpenStore();
    /// For list, get and export: read-only, and a missing file is an empty store (none made).
    std::unique_ptr<ProgressStore> OpenToRead();

    std::filesystem::path storeFile_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace kestrel
