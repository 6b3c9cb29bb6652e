#include "engine/store/store_tool.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

namespace kestrel {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

std::optional<ValueKind> KindFromName(std::string_view name) {
    for (ValueKind kind : {ValueKind::Int, ValueKind::Float, ValueKind::String}) {
        if (KindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string FloatText(float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

}  // namespace

StoreTool::StoreTool(fs::path storeFile, std::ostream& out, std::ostream& err)
    : storeFile_(std::move(storeFile)), out_(out), err_(err) {}

std::optional<StoreValue> StoreTool::ParseValue(ValueKind kind, std::string_view text,
                                                std::string& error) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (kind) {
        case ValueKind::Int: {
            std::int32_t v = 0;
            const auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec == std::errc::result_out_of_range) {
                error = Quoted(text) + " is out of the range of a 32-bit int";
                return std::nullopt;
            }
            if (ec != std::errc() || ptr != last || text.empty()) {
                error = Quoted(text) + " is not an int";
                return std::nullopt;
            }
            return StoreValue{v};
        }
        case ValueKind::Float: {
            float v = 0.0f;
            const auto [ptr, ec] = std::from_chars(first, last, v);
            if (ec == std::errc::result_out_of_range) {
                error = Quoted(text) + " is out of the range of a 32-bit float";
                return std::nullopt;
            }
            if (ec != std::errc() || ptr != last || text.empty()) {
                error = Quoted(text) + " is not a float";
                return std::nullopt;
            }
            return StoreValue{v};
        }
        case ValueKind::String:
            return StoreValue{std::string(text)};
    }
    error = "unknown kind";
    return std::nullopt;
}

std::string StoreTool::FormatValue(const StoreValue& value) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        return FloatText(*f);
    }
    return std::get<std::string>(value);
}

std::optional<std::vector<StoreEntry>> StoreTool::ParseImport(std::string_view text,
                                                              std::string& error) {
    // nlohmann keeps the last of repeated keys; a repeated key is ambiguous, so it is found
    // while parsing and refused.
    std::string repeated;
    std::set<std::string> seen;
    const json::parser_callback_t noteKeys = [&](int depth, json::parse_event_t event,
                                                 json& parsed) {
        if (event == json::parse_event_t::key && parsed.is_string()) {
            const std::string& key = parsed.get_ref<const std::string&>();
            if (depth == 1 && !seen.insert(key).second && repeated.empty()) {
                repeated = key;
            }
        }
        return true;
    };
    const json doc = json::parse(text.begin(), text.end(), noteKeys, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the top level must be an object of keys";
        return std::nullopt;
    }
    if (!repeated.empty()) {
        error = "key " + Quoted(repeated) + " appears more than once";
        return std::nullopt;
    }

    std::vector<StoreEntry> entries;
    for (const auto& [key, item] : doc.items()) {
        auto bad = [&, &key = key](const std::string& what) {
            error = "key " + Quoted(key) + ": " + what;
            return std::nullopt;
        };
        if (!item.is_object()) {
            return bad("expected {\"kind\": ..., \"value\": ...}");
        }
        for (const auto& [member, unused] : item.items()) {
            (void)unused;
            if (member != "kind" && member != "value") {
                return bad("unexpected member " + Quoted(member));
            }
        }
        const auto kindIt = item.find("kind");
        const auto valueIt = item.find("value");
        if (kindIt == item.end() || valueIt == item.end()) {
            return bad("needs both \"kind\" and \"value\"");
        }
        const std::optional<ValueKind> kind =
            kindIt->is_string() ? KindFromName(kindIt->get_ref<const std::string&>())
                                : std::nullopt;
        if (!kind) {
            return bad("kind must be \"int\", \"float\" or \"string\"");
        }
        const json& v = *valueIt;
        StoreValue value;
        switch (*kind) {
            case ValueKind::Int:
                if (v.is_number_unsigned()) {
                    if (v.get<std::uint64_t>() >
                        static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                        return bad("int value out of the 32-bit range");
                    }
                    value = static_cast<std::int32_t>(v.get<std::uint64_t>());
                } else if (v.is_number_integer()) {
                    const std::int64_t i = v.get<std::int64_t>();
                    if (i < std::numeric_limits<std::int32_t>::min() ||
                        i > std::numeric_limits<std::int32_t>::max()) {
                        return bad("int value out of the 32-bit range");
                    }
                    value = static_cast<std::int32_t>(i);
                } else {
                    return bad("value is not an integer");
                }
                break;
            case ValueKind::Float:
                if (v.is_number()) {
                    const double d = v.get<double>();
                    // From here on a double rounds to infinity as a float (FLT_MAX plus half
                    // an ulp); below it, to the nearest float, FLT_MAX's own text included.
                    constexpr double kFloatOverflow = 0x1.ffffffp127;
                    if (std::isfinite(d) && std::fabs(d) >= kFloatOverflow) {
                        return bad("float value out of the 32-bit range");
                    }
                    value = static_cast<float>(d);
                } else if (v.is_string()) {
                    std::string parseError;
                    const std::string& s = v.get_ref<const std::string&>();
                    std::optional<StoreValue> parsed = ParseValue(ValueKind::Float, s, parseError);
                    if (!parsed || std::isfinite(std::get<float>(*parsed))) {
                        return bad("value is not a number (or \"nan\", \"inf\", \"-inf\")");
                    }
                    value = *parsed;
                } else {
                    return bad("value is not a number");
                }
                break;
            case ValueKind::String:
                if (!v.is_string()) {
                    return bad("value is not a string");
                }
                value = v.get<std::string>();
                break;
        }
        entries.push_back(StoreEntry{key, std::move(value)});
    }
    return entries;
}

std::optional<std::string> StoreTool::ExportJson(const std::vector<StoreEntry>& entries,
                                                 std::string& error) {
    json doc = json::object();
    for (const StoreEntry& e : entries) {
        json value;
        if (const std::int32_t* i = std::get_if<std::int32_t>(&e.value)) {
            value = *i;
        } else if (const float* f = std::get_if<float>(&e.value)) {
            // Through the shortest float text, so that 0.1f is written as 0.1 and not as
            // 0.10000000149011612; both read back to the same float.
            value = std::isfinite(*f) ? json(std::stod(FloatText(*f))) : json(FloatText(*f));
        } else {
            value = std::get<std::string>(e.value);
        }
        doc[e.key] = json{{"kind", KindName(e.kind())}, {"value", std::move(value)}};
    }
    try {
        return doc.dump(2) + "\n";
    } catch (const json::type_error&) {
        // Only strings that are not UTF-8 get here; JSON cannot carry them unchanged.
        for (const StoreEntry& e : entries) {
            try {
                (void)json(e.key).dump();
                if (const std::string* s = std::get_if<std::string>(&e.value)) {
                    (void)json(*s).dump();
                }
            } catch (const json::type_error&) {
                error = "key " + Quoted(e.key) + " is not valid UTF-8 text and cannot be exported";
                return std::nullopt;
            }
        }
        error = "the store cannot be written as JSON";
        return std::nullopt;
    }
}

std::unique_ptr<ProgressStore> StoreTool::OpenStore() {
    std::unique_ptr<ProgressStore> store = ProgressStore::OpenFile(storeFile_);
    if (!store->IsPersistent()) {
        err_ << "kestrel store: cannot open the store " << storeFile_.string() << "\n";
        return nullptr;
    }
    return store;
}

int StoreTool::List() {
    std::unique_ptr<ProgressStore> store = OpenStore();
    if (!store) {
        return kFailed;
    }
    for (const StoreEntry& e : store->Keys()) {
        out_ << e.key << '\t' << KindName(e.kind()) << '\t' << FormatValue(e.value) << '\n';
    }
    return kOk;
}

int StoreTool::Get(std::string_view key) {
    std::unique_ptr<ProgressStore> store = OpenStore();
    if (!store) {
        return kFailed;
    }
    const std::optional<StoreValue> value = store->Find(key);
    if (!value) {
        err_ << "kestrel store: no key " << Quoted(key) << " in " << storeFile_.string() << "\n";
        return kFailed;
    }
    out_ << FormatValue(*value) << '\n';
    return kOk;
}

int StoreTool::Set(ValueKind kind, std::string_view key, std::string_view text) {
    std::string error;
    std::optional<StoreValue> value = ParseValue(kind, text, error);
    if (!value) {
        err_ << "kestrel store: " << error << "; nothing written\n";
        return kBadInput;
    }
    std::unique_ptr<ProgressStore> store = OpenStore();
    if (!store) {
        return kFailed;
    }
    store->Set(key, std::move(*value));
    if (!store->CommitFrame()) {
        err_ << "kestrel store: writing " << storeFile_.string() << " failed; nothing written\n";
        return kFailed;
    }
    store->Flush();
    return kOk;
}

int StoreTool::Export(const fs::path& file) {
    std::unique_ptr<ProgressStore> store = OpenStore();
    if (!store) {
        return kFailed;
    }
    std::string error;
    const std::optional<std::string> text = ExportJson(store->Keys(), error);
    if (!text) {
        err_ << "kestrel store: " << error << "; nothing exported\n";
        return kFailed;
    }
    std::ofstream os(file, std::ios::binary | std::ios::trunc);
    os << *text;
    os.close();
    if (!os) {
        err_ << "kestrel store: cannot write " << file.string() << "\n";
        return kFailed;
    }
    return kOk;
}

int StoreTool::Import(const fs::path& file) {
    std::ifstream is(file, std::ios::binary);
    if (!is) {
        err_ << "kestrel store: cannot read " << file.string() << "; nothing imported\n";
        return kBadInput;
    }
    const std::string content((std::istreambuf_iterator<char>(is)),
                              std::istreambuf_iterator<char>());
    if (is.bad()) {
        err_ << "kestrel store: cannot read " << file.string() << "; nothing imported\n";
        return kBadInput;
    }
    std::string error;
    const std::optional<std::vector<StoreEntry>> entries = ParseImport(content, error);
    if (!entries) {
        err_ << "kestrel store: " << file.string() << ": " << error << "; nothing imported\n";
        return kBadInput;
    }
    std::unique_ptr<ProgressStore> store = OpenStore();
    if (!store) {
        return kFailed;
    }
    for (const StoreEntry& e : *entries) {
        store->Set(e.key, e.value);
    }
    // One commit, so one transaction: all of the file or none of it.
    if (!store->CommitFrame()) {
        err_ << "kestrel store: writing " << storeFile_.string() << " failed; nothing imported\n";
        return kFailed;
    }
    store->Flush();
    return kOk;
}

}  // namespace kestrel
