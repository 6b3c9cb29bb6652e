/*
 * Turns a progress store into text and back: single values to and from command-style text, whole
 * stores to and from JSON. The static converters take no part in file access; the commands List,
 * Get, Set, Export and Import combine them with a store opened for that one call. Looking goes
 * through OpenToRead, which writes nothing, and changing goes through OpenStore. Input is parsed
 * completely before a store is opened for writing, so bad input leaves the store file untouched.
 * Commands report problems on the error stream and answer with kOk, kFailed or kBadInput.
 */
#include "engine/store/store_tool.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include <unordered_set>
#include "engine/platform/text_file.h"

namespace kestrel {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Control bytes as escapes, so that a key or value cannot break or forge a line of output.
void AppendEscaped(std::string& out, std::string_view text) {
    // The backslash itself is doubled so that the output stays unambiguous: a real newline prints
    // as \n, while a backslash followed by the letter n prints as \\n.
    for (const char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the c < 0x20 test
        // below; as unsigned they fall through unchanged, so UTF-8 text stays readable.
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02X", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
}

// Used for error messages. The reserve covers text without escapes; each escape makes the string
// longer than that.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    AppendEscaped(quoted, text);
    quoted.push_back('"');
    return quoted;
}

// Compares against KindName instead of keeping a second list of spellings, so what ValueToJson
// writes is what is accepted here. The match is exact: "Int" gives nothing.
std::optional<ValueKind> KindFromName(std::string_view name) {
    for (ValueKind kind : {ValueKind::Int, ValueKind::Float, ValueKind::String}) {
        if (KindName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

// Without a precision argument to_chars gives the shortest text that reads back to the same float,
// so 0.1f becomes "0.1". It writes no terminating zero, hence the string is built from the end
// pointer.
std::string FloatText(float value) {
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

// The float as the double of its shortest text (from_chars: no locale, no range error for a
// subnormal, where std::stod throws).
double ShortestDouble(float value) {
    const std::string text = FloatText(value);
    double d = static_cast<double>(value);
    std::from_chars(text.data(), text.data() + text.size(), d);
    return d;
}

}  // namespace

// The escaped form without the surrounding quotes, for output whose fields are split by tabs and
// newlines.
std::string StoreTool::ListText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

// Opens nothing; each command opens the store for itself. The streams are kept by reference, since
// streams cannot be copied, and must outlive the tool.
StoreTool::StoreTool(fs::path storeFile, std::ostream& out, std::ostream& err)
    : storeFile_(std::move(storeFile)), out_(out), err_(err) {}

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12x" leaves ptr short of last and is refused. It also skips no leading space and takes no plus
// sign. The error is set only when nothing is returned.
std::optional<StoreValue> StoreTool::ParseValue(ValueKind kind, std::string_view text,
                                                std::string& error) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    switch (kind) {
        case ValueKind::Int: {
            std::int32_t v = 0;
            const auto [ptr, ec] = std::from_chars(first, last, v);
            // Tested first so that digits that merely do not fit get their own message:
            // "3000000000" is a number, but above 2147483647.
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
        // from_chars also accepts "nan", "inf" and "-inf" here, which ValueFromJson relies on for
        // the values JSON has no number for. "1e39" is beyond the largest float and lands in the
        // range error.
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

// Gives text that ParseValue reads back for the same kind. Strings come out raw, control bytes
// included; a caller that needs one line per value passes the result through ListText.
std::string StoreTool::FormatValue(const StoreValue& value) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        return FloatText(*f);
    }
    return std::get<std::string>(value);
}

namespace {

// Finds a member name that appears twice in one object, at any depth, in one pass over the text
// (nlohmann keeps the last of repeated names; a repeated name is ambiguous, so it is refused).
class RepeatedNameFinder final : public json::json_sax_t {
public:
    // Stays empty until a repeat is found; ParseImport tests it to tell a repeat from a syntax
    // error, since both end the parse with false.
    std::string repeated;
    // How many objects were open at the repeat: 1 for two equal store keys at the top level, 2 for
    // a second "kind" inside an entry.
    int repeatedDepth = 0;

    // Returning true tells the parser to go on. Scalars and arrays carry no names, so their
    // handlers do nothing else.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(json::number_integer_t) override { return true; }
    bool number_unsigned(json::number_unsigned_t) override { return true; }
    bool number_float(json::number_float_t, const json::string_t&) override { return true; }
    bool string(json::string_t&) override { return true; }
    bool binary(json::binary_t&) override { return true; }
    // Each object gets its own set, so "kind" may occur once in each entry without counting as a
    // repeat. end_object pops it again.
    bool start_object(std::size_t) override {
        names_.emplace_back();
        return true;
    }
    bool key(json::string_t& name) override {
        if (!names_.back().insert(name).second) {
            repeated = name;
            repeatedDepth = static_cast<int>(names_.size());
            return false;  // stops the parse: one repeated name is enough
        }
        return true;
    }
    bool end_object() override {
        names_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    // The names seen so far in each object still open, innermost last.
    std::vector<std::unordered_set<std::string>> names_;
};

}  // namespace

// Accepts exactly {"kind": ..., "value": ...} and checks the shape before the types. Returns the
// value, or nothing with the reason in error; ParseImport puts the key in front of that reason.
std::optional<StoreValue> StoreTool::ValueFromJson(const json& item, std::string& error) {
    if (!item.is_object()) {
        error = "expected {\"kind\": ..., \"value\": ...}";
        return std::nullopt;
    }
    auto bad = [&](const std::string& what) {
        error = what;
        return std::nullopt;
    };
    for (const auto& [member, unused] : item.items()) {
        (void)unused;
        // Extra members are refused, not skipped, so {"kind":"int","value":1,"note":"x"} fails as
        // a whole.
        if (member != "kind" && member != "value") {
            return bad("unexpected member " + Quoted(member));
        }
    }
    const auto kindIt = item.find("kind");
    const auto valueIt = item.find("value");
    if (kindIt == item.end() || valueIt == item.end()) {
        return bad("needs both \"kind\" and \"value\"");
    }
    // The type test must come first: get_ref throws when the JSON value is not a string. A kind
    // such as 3 thus ends as a plain error.
    const std::optional<ValueKind> kind =
        kindIt->is_string() ? KindFromName(kindIt->get_ref<const std::string&>()) : std::nullopt;
    if (!kind) {
        return bad("kind must be \"int\", \"float\" or \"string\"");
    }
    const json& v = *valueIt;
    switch (*kind) {
        case ValueKind::Int:
            // The parser stores non-negative integers as unsigned, and is_number_integer is true
            // for those too, so this case goes first. Read as int64, 18446744073709551615 would
            // become -1 and pass the range test.
            if (v.is_number_unsigned()) {
                if (v.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                    return bad("int value out of the 32-bit range");
                }
                return StoreValue{static_cast<std::int32_t>(v.get<std::uint64_t>())};
            }
            // Reached by negative integers. A number written as 1.0 is a floating-point value to
            // the parser and is refused below.
            if (v.is_number_integer()) {
                const std::int64_t i = v.get<std::int64_t>();
                if (i < std::numeric_limits<std::int32_t>::min() ||
                    i > std::numeric_limits<std::int32_t>::max()) {
                    return bad("int value out of the 32-bit range");
                }
                return StoreValue{static_cast<std::int32_t>(i)};
            }
            return bad("value is not an integer");
        case ValueKind::Float:
            // Integers count as numbers, so a value of 3 is accepted for a float key and stored as
            // 3.0f.
            if (v.is_number()) {
                const double d = v.get<double>();
                // From here on a double rounds to infinity as a float (FLT_MAX plus half an
                // ulp); below it, to the nearest float, FLT_MAX's own text included.
                constexpr double kFloatOverflow = 0x1.ffffffp127;
                if (!std::isfinite(d) || std::fabs(d) >= kFloatOverflow) {
                    return bad("float value out of the 32-bit range");
                }
                return StoreValue{static_cast<float>(d)};
            }
            if (v.is_string()) {
                std::string parseError;
                const std::string& text = v.get_ref<const std::string&>();
                std::optional<StoreValue> parsed = ParseValue(ValueKind::Float, text, parseError);
                // Text is allowed only for what a JSON number cannot express, so "1.5" in quotes
                // is refused although it parses. Testing parsed first keeps the dereference valid.
                if (!parsed || std::isfinite(std::get<float>(*parsed))) {
                    return bad("value is not a number (or \"nan\", \"inf\", \"-inf\")");
                }
                return parsed;
            }
            return bad("value is not a number");
        case ValueKind::String:
            if (!v.is_string()) {
                return bad("value is not a string");
            }
            return StoreValue{v.get<std::string>()};
    }
    return bad("unknown kind");
}

// The counterpart of ValueFromJson: what it returns is accepted there and gives the same kind
// back.
json StoreTool::ValueToJson(const StoreValue& value) {
    json v;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) {
        v = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
        // Through the shortest float text, so that 0.1f is written as 0.1 and not as
        // 0.10000000149011612; both read back to the same float. JSON has no NaN or infinity:
        // those are the strings "nan", "inf", "-inf".
        v = std::isfinite(*f) ? json(ShortestDouble(*f)) : json(FloatText(*f));
    } else {
        v = std::get<std::string>(value);
    }
    // A braced list of pairs that each start with a string becomes a JSON object, not an array of
    // arrays.
    return json{{"kind", KindName(KindOf(value))}, {"value", std::move(v)}};
}

// Parses the text twice: first as a stream of events to catch repeated names, which the finished
// document no longer shows, then into a document to convert. The result is all entries or none.
std::optional<std::vector<StoreEntry>> StoreTool::ParseImport(std::string_view text,
                                                              std::string& error) {
    RepeatedNameFinder finder;
    const bool wellFormed = json::sax_parse(text.begin(), text.end(), &finder);
    // Must precede the wellFormed test: the finder stops the parse at a repeat, so sax_parse
    // returns false for it as well and the message would otherwise blame the syntax.
    if (!finder.repeated.empty()) {
        error = finder.repeatedDepth == 1
                    ? "key " + Quoted(finder.repeated) + " appears more than once"
                    : "member " + Quoted(finder.repeated) + " appears more than once in an entry";
        return std::nullopt;
    }
    if (!wellFormed) {
        error = "not valid JSON";
        return std::nullopt;
    }
    // With exceptions turned off, a failed parse yields a discarded value instead of throwing,
    // which the next test picks up.
    const json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the top level must be an object of keys";
        return std::nullopt;
    }
    std::vector<StoreEntry> entries;
    entries.reserve(doc.size());
    for (const auto& [key, item] : doc.items()) {
        std::string what;
        std::optional<StoreValue> value = ValueFromJson(item, what);
        // One bad entry rejects the whole import, so no partial list reaches the caller.
        if (!value) {
            error = "key " + Quoted(key) + ": " + what;
            return std::nullopt;
        }
        entries.push_back(StoreEntry{key, std::move(*value)});
    }
    return entries;
}

std::optional<std::string> StoreTool::ExportJson(const std::vector<StoreEntry>& entries,
                                                 std::string& error) {
    // Starting from an explicit object makes an empty store export as {} and not as null, which
    // ParseImport would refuse.
    json doc = json::object();
    for (const StoreEntry& e : entries) {
        doc[e.key] = ValueToJson(e.value);
    }
    try {
        // dump checks the text as it writes and throws type_error on bytes that are not UTF-8. The
        // exception does not say which entry is at fault, so the handler below dumps keys and
        // strings one at a time to name the first.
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

// Opens for writing, which creates a file if there is none. OpenFile falls back to memory when it
// cannot use the file; that is treated as failure here, because the changes would vanish with the
// process. A null result means the message is already printed.
std::unique_ptr<ProgressStore> StoreTool::OpenStore() {
    std::unique_ptr<ProgressStore> store = ProgressStore::OpenFile(storeFile_);
    if (!store->IsPersistent()) {
        err_ << "kestrel store: cannot open the store " << storeFile_.string() << "\n";
        return nullptr;
    }
    return store;
}

std::unique_ptr<ProgressStore> StoreTool::OpenToRead() {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and goes on to OpenFile instead of passing for an empty store.
    if (!fs::exists(fs::symlink_status(storeFile_, ec))) {
        return ProgressStore::InMemory();  // nothing stored yet; no file is made for a look
    }
    ProgressStore::FileOptions options;
    options.readOnly = true;
    std::unique_ptr<ProgressStore> store = ProgressStore::OpenFile(storeFile_, options);
    // A damaged file may be read without the store being persistent, so it is let through with the
    // rows that verified. Only a store that is neither could not be read at all.
    if (!store->IsPersistent() && !store->damaged()) {
        err_ << "kestrel store: cannot open the store " << storeFile_.string() << "\n";
        return nullptr;
    }
    return store;
}

// One line per key: key, kind and value split by tabs, in key order. Escaping both texts keeps a
// tab or newline inside them from being taken for a separator.
int StoreTool::List() {
    std::unique_ptr<ProgressStore> store = OpenToRead();
    if (!store) {
        return kFailed;
    }
    for (const StoreEntry& e : store->Keys()) {
        out_ << ListText(e.key) << '\t' << KindName(e.kind()) << '\t'
             << ListText(FormatValue(e.value)) << '\n';
    }
    // The rows that could be read are printed first; the exit code then tells a script that the
    // list may be incomplete.
    return store->damaged() ? kFailed : kOk;
}

// Prints the value raw, unlike List, so a string reaches the output with its own bytes plus one
// newline.
int StoreTool::Get(std::string_view key) {
    std::unique_ptr<ProgressStore> store = OpenToRead();
    if (!store) {
        return kFailed;
    }
    // Find tells a missing key from a stored zero or empty string, which GetInt and its siblings
    // return alike.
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
    // Parsed before the store is opened, so a mistyped value neither creates nor changes a file.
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
    // Also true when nothing was pending, so setting a key to the value it already holds succeeds.
    if (!store->CommitFrame()) {
        err_ << "kestrel store: writing " << storeFile_.string() << " failed; nothing written\n";
        return kFailed;
    }
    store->Flush();
    return kOk;
}

int StoreTool::Export(const fs::path& file) {
    std::unique_ptr<ProgressStore> store = OpenToRead();
    if (!store) {
        return kFailed;
    }
    std::string error;
    // The text is complete before the target is opened. Opening truncates, so a failed conversion
    // leaves an existing export as it was.
    const std::optional<std::string> text = ExportJson(store->Keys(), error);
    if (!text) {
        err_ << "kestrel store: " << error << "; nothing exported\n";
        return kFailed;
    }
    // Binary mode keeps the newlines as written on platforms that would otherwise translate them.
    std::ofstream os(file, std::ios::binary | std::ios::trunc);
    os << *text;
    // Closing before the test matters: buffered bytes may reach the disk only now, and a failure
    // then sets the stream's fail state. A failed open or write is still recorded there too, so
    // one test covers all three.
    os.close();
    if (!os) {
        err_ << "kestrel store: cannot write " << file.string() << "\n";
        return kFailed;
    }
    return kOk;
}

// Merges into the store: keys named in the file are set, other keys stay. An unreadable or invalid
// file gives kBadInput before the store is opened; trouble with the store itself gives kFailed.
int StoreTool::Import(const fs::path& file) {
    std::string readError;
    const std::optional<std::string> content = ReadTextFile(file, readError);
    if (!content) {
        err_ << "kestrel store: cannot read " << Quoted(file.string()) << ": " << readError
             << "; nothing imported\n";
        return kBadInput;
    }
    std::string error;
    const std::optional<std::vector<StoreEntry>> entries = ParseImport(*content, error);
    if (!entries) {
        err_ << "kestrel store: " << file.string() << ": " << error << "; nothing imported\n";
        return kBadInput;
    }
    std::unique_ptr<ProgressStore> store = OpenStore();
    if (!store) {
        return kFailed;
    }
    // These calls only change memory and mark keys dirty; the file changes at the commit below.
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
