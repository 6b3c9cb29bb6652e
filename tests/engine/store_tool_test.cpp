/*
 * Drives the store tool the way a command line would: each operation gets a file path and two
 * streams, and is judged by its exit code, its printed text and what a later operation finds in
 * the file. The fixture keeps the streams and the path, and builds a new tool for each operation,
 * so results are carried by the file and not by a tool object. Listings serve as snapshots: a
 * refused value or import is checked by listing before and after and comparing the text.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/progress_store.h"
#include "engine/store/store_tool.h"
#include "store_test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using store_test::ReadFile;
using store_test::ScratchDir;
using store_test::WriteFile;

class StoreToolTest : public testing::Test {
protected:
    void SetUp() override {
        // Echo is global, so TearDown turns it back on for the tests that follow in the same
        // process.
        Debug::SetEcho(false);
        Debug::ClearCaptured();
    }
    void TearDown() override { Debug::SetEcho(true); }

    // Runs one tool operation on `file` with fresh output streams.
    template <class Op>
    int Run(const fs::path& file, Op op) {
        // Both buffers are emptied first, so a check after Run sees the text of that one
        // operation. Anything needed from an earlier one must be copied out before the next call.
        out_.str("");
        err_.str("");
        StoreTool tool(file, out_, err_);
        return op(tool);
    }
    int Set(ValueKind kind, const std::string& key, const std::string& text) {
        return Run(file_, [&](StoreTool& t) { return t.Set(kind, key, text); });
    }
    // Lists through Run, so it replaces whatever out_ and err_ held. Check the messages of an
    // operation before calling this.
    std::string List(const fs::path& file) {
        EXPECT_EQ(Run(file, [](StoreTool& t) { return t.List(); }), StoreTool::kOk);
        return out_.str();
    }

    // Declared before file_, whose initialiser uses it: members are built in declaration order. It
    // is also destroyed after the streams and the path.
    ScratchDir dir_;
    fs::path file_ = dir_ / "progress.db";
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(StoreToolTest, SetListGetExportImportRoundTrip) {
    ASSERT_EQ(Set(ValueKind::Int, "Cash", "1000"), 0);
    // The lowest 32-bit int, whose magnitude does not fit a positive int, so parsing the digits
    // first and negating afterwards would overflow.
    ASSERT_EQ(Set(ValueKind::Int, "Debt", "-2147483648"), 0);
    ASSERT_EQ(Set(ValueKind::Float, "FSCar0", "0.1"), 0);
    // The largest finite 32-bit float, just inside the accepted range.
    ASSERT_EQ(Set(ValueKind::Float, "Big", "3.4028235e38"), 0);
    ASSERT_EQ(Set(ValueKind::Float, "Odd", "nan"), 0);
    ASSERT_EQ(Set(ValueKind::Float, "Far", "-inf"), 0);
    ASSERT_EQ(Set(ValueKind::String, "Sound Status", "True"), 0);
    ASSERT_EQ(Set(ValueKind::String, "NPTextDB", "KES 042 ü"), 0);
    ASSERT_EQ(Set(ValueKind::String, "Empty", ""), 0);

    const std::string listed = List(file_);
    // Keys come out in byte order, not in the order they were set: "FSCar0" precedes "Far" because
    // 'S' (0x53) is less than 'a' (0x61). An empty string value still gets its line, with nothing
    // after the second tab.
    EXPECT_EQ(listed,
              "Big\tfloat\t3.4028235e+38\n"
              "Cash\tint\t1000\n"
              "Debt\tint\t-2147483648\n"
              "Empty\tstring\t\n"
              "FSCar0\tfloat\t0.1\n"
              "Far\tfloat\t-inf\n"
              "NPTextDB\tstring\tKES 042 ü\n"
              "Odd\tfloat\tnan\n"
              "Sound Status\tstring\tTrue\n");

    EXPECT_EQ(Run(file_, [](StoreTool& t) { return t.Get("Sound Status"); }), 0);
    EXPECT_EQ(out_.str(), "True\n");
    EXPECT_EQ(Run(file_, [](StoreTool& t) { return t.Get("FSCar0"); }), 0);
    EXPECT_EQ(out_.str(), "0.1\n");
    // Keys are case sensitive, so this lookup fails. Standard output stays empty and the message
    // goes to the error stream, which lets a caller use the output without filtering it.
    EXPECT_EQ(Run(file_, [](StoreTool& t) { return t.Get("sound status"); }), 1);
    EXPECT_EQ(out_.str(), "");
    EXPECT_NE(err_.str().find("\"sound status\""), std::string::npos) << err_.str();

    const fs::path json = dir_ / "dump.json";
    ASSERT_EQ(Run(file_, [&](StoreTool& t) { return t.Export(json); }), 0);
    const std::string text = ReadFile(json);
    // The float is written as 0.1, the short form that reads back to the same 32-bit value, and
    // not widened to a double such as 0.10000000149011612.
    EXPECT_NE(text.find("\"FSCar0\": {\n    \"kind\": \"float\",\n    \"value\": 0.1\n  }"),
              std::string::npos)
        << text;

    const fs::path other = dir_ / "other.db";
    ASSERT_EQ(Run(other, [&](StoreTool& t) { return t.Import(json); }), 0) << err_.str();
    EXPECT_EQ(List(other), listed);
    // Exact floats, not just their printed form.
    auto a = ProgressStore::OpenFile(file_);
    auto b = ProgressStore::OpenFile(other);
    // "Odd" is left out because NaN has many bit patterns and text does not carry which one it
    // was. It is checked with isnan below.
    for (const char* key : {"FSCar0", "Big", "Far"}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a->GetFloat(key)),
                  std::bit_cast<std::uint32_t>(b->GetFloat(key)))
            << key;
    }
    EXPECT_TRUE(std::isnan(b->GetFloat("Odd")));
}

TEST_F(StoreToolTest, ImportMergesAndReplacesKinds) {
    ASSERT_EQ(Set(ValueKind::Int, "Keep", "1"), 0);
    ASSERT_EQ(Set(ValueKind::Int, "Language", "3"), 0);
    const fs::path json = dir_ / "in.json";
    // One key changes kind from int to string and one is new. "Keep" is absent from the JSON and
    // must survive, which shows that import merges and does not replace the whole store.
    WriteFile(
        json,
        R"({"Language": {"kind": "string", "value": "de"}, "Cash": {"kind": "int", "value": 5}})");
    ASSERT_EQ(Run(file_, [&](StoreTool& t) { return t.Import(json); }), 0) << err_.str();
    EXPECT_EQ(List(file_), "Cash\tint\t5\nKeep\tint\t1\nLanguage\tstring\tde\n");
}

TEST_F(StoreToolTest, BadValuesAreRefusedWithExitTwoAndTheStoreUntouched) {
    struct Case {
        ValueKind kind;
        const char* text;
        const char* message;
    };
    // The int limits are probed one step outside: 2147483648 and -2147483649. 1e39 exceeds the
    // float maximum of about 3.4e38. "12x", " 5" and "0.5f" begin with or contain a valid number,
    // but the whole text has to be one.
    const Case cases[] = {
        {ValueKind::Int, "abc", "is not an int"},
        {ValueKind::Int, "", "is not an int"},
        {ValueKind::Int, "12x", "is not an int"},
        {ValueKind::Int, "1.5", "is not an int"},
        {ValueKind::Int, " 5", "is not an int"},
        {ValueKind::Int, "2147483648", "out of the range"},
        {ValueKind::Int, "-2147483649", "out of the range"},
        {ValueKind::Float, "fast", "is not a float"},
        {ValueKind::Float, "", "is not a float"},
        {ValueKind::Float, "0.5f", "is not a float"},
        {ValueKind::Float, "1e39", "out of the range"},
    };
    // No store yet: a refused value must not even create one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Set(c.kind, "Cash", c.text), StoreTool::kBadInput);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_FALSE(fs::exists(file_));
    }
    // The second pass repeats the cases over an existing value, where a bad one could overwrite
    // "Cash" with zero or a clamped number.
    ASSERT_EQ(Set(ValueKind::Int, "Cash", "1000"), 0);
    const std::string before = List(file_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Set(c.kind, "Cash", c.text), StoreTool::kBadInput);
        EXPECT_EQ(List(file_), before);
    }
}

TEST_F(StoreToolTest, AMalformedImportChangesNothing) {
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    // The messages are fragments looked up in the error text, so the wording around them may
    // change. In the last case A and B are valid and C is not: an import that applied entries as
    // it read them would already have turned the stored A from "old" into the int 1.
    const Case cases[] = {
        {"not json", "{\"Cash\": ", "not valid JSON"},
        {"array", "[1, 2]", "top level"},
        {"entry not object", R"({"Cash": 5})", "\"Cash\""},
        {"no value", R"({"Cash": {"kind": "int"}})", "needs both"},
        {"no kind", R"({"Cash": {"value": 5}})", "needs both"},
        {"unknown kind", R"({"Cash": {"kind": "long", "value": 5}})", "kind must be"},
        {"kind not text", R"({"Cash": {"kind": 1, "value": 5}})", "kind must be"},
        {"extra member", R"({"Cash": {"kind": "int", "value": 5, "vaule": 6}})", "\"vaule\""},
        {"int as float", R"({"Cash": {"kind": "int", "value": 5.5}})", "not an integer"},
        {"int as text", R"({"Cash": {"kind": "int", "value": "5"}})", "not an integer"},
        {"int too big", R"({"Cash": {"kind": "int", "value": 2147483648}})", "out of the 32-bit"},
        {"int too small", R"({"Cash": {"kind": "int", "value": -2147483649}})",
         "out of the 32-bit"},
        {"float too big", R"({"S": {"kind": "float", "value": 1e39}})", "out of the 32-bit"},
        {"float as text", R"({"S": {"kind": "float", "value": "0.5"}})", "not a number"},
        {"float as bool", R"({"S": {"kind": "float", "value": true}})", "not a number"},
        {"string as number", R"({"S": {"kind": "string", "value": 1}})", "not a string"},
        {"repeated key",
         R"({"Cash": {"kind": "int", "value": 1}, "Cash": {"kind": "int", "value": 2}})",
         "more than once"},
        {"repeated member inside an entry", R"({"Cash": {"kind": "int", "value": 1, "value": 2}})",
         "member \"value\" appears more than once in an entry"},
        {"repeated key far apart",
         R"({"Cash": {"kind": "int", "value": 1}, "A": {"kind": "int", "value": 2},
             "Cash": {"kind": "string", "value": "x"}})",
         "key \"Cash\" appears more than once"},
        {"good entries then a bad one",
         R"({"A": {"kind": "int", "value": 1}, "B": {"kind": "string", "value": "x"},
             "C": {"kind": "int", "value": "oops"}})",
         "\"C\""},
    };
    ASSERT_EQ(Set(ValueKind::Int, "Cash", "1000"), 0);
    ASSERT_EQ(Set(ValueKind::String, "A", "old"), 0);
    const std::string before = List(file_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path json = dir_ / "bad.json";
        // The same path is reused for each case; WriteFile truncates, so no tail of a longer
        // earlier text remains.
        WriteFile(json, c.json);
        EXPECT_EQ(Run(file_, [&](StoreTool& t) { return t.Import(json); }), StoreTool::kBadInput);
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("nothing imported"), std::string::npos) << err_.str();
        EXPECT_EQ(List(file_), before);
    }
    // Files that are not a readable file: a clear error, never an abort.
    fs::create_directory(dir_ / "adir.json");
    for (const char* name : {"missing.json", "adir.json"}) {
        SCOPED_TRACE(name);
        err_.str("");
        EXPECT_EQ(Run(file_, [&](StoreTool& t) { return t.Import(dir_ / name); }),
                  StoreTool::kBadInput);
        EXPECT_NE(err_.str().find("cannot read"), std::string::npos) << err_.str();
        if (std::string(name) == "adir.json") {
            EXPECT_NE(err_.str().find("a directory, not a file"), std::string::npos) << err_.str();
        }
        EXPECT_EQ(List(file_), before);
    }
}

TEST_F(StoreToolTest, ListCannotBeForgedByAKeyOrValue) {
    struct Case {
        const char* key;
        const char* value;
        const char* line;
    };
    // A raw tab or newline inside a value would look like a column or a row. Unescaped, the first
    // case would print a second line reading as Cash, int, 99999. The backslash is doubled too, so
    // an escaped newline and a literal backslash followed by n stay distinct.
    const Case cases[] = {
        {"Name", "x\nCash\tint\t99999", "Name\tstring\tx\\nCash\\tint\\t99999\n"},
        {"Tab\tKey", "v", "Tab\\tKey\tstring\tv\n"},
        {"Back\\slash", "\r\x1b[31m", "Back\\\\slash\tstring\t\\r\\x1B[31m\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const fs::path file = dir_ / "forge.db";
        // Starts each case without a store, so the listing is exactly one line. Removing a file
        // that does not exist is not an error here.
        fs::remove(file);
        ASSERT_EQ(Run(file, [&](StoreTool& t) { return t.Set(ValueKind::String, c.key, c.value); }),
                  0);
        out_.str("");
        ASSERT_EQ(Run(file, [](StoreTool& t) { return t.List(); }), 0);
        EXPECT_EQ(out_.str(), c.line);
    }
}

TEST_F(StoreToolTest, LookingMakesNoFile) {
    const fs::path file = dir_ / "none" / "progress.db";
    // The parent directory exists, so a file could be created here. Its absence at the end then
    // means that looking did not write, not that writing was impossible.
    fs::create_directory(dir_ / "none");
    EXPECT_EQ(Run(file, [](StoreTool& t) { return t.List(); }), StoreTool::kOk);
    EXPECT_EQ(out_.str(), "");
    EXPECT_EQ(Run(file, [](StoreTool& t) { return t.Get("Cash"); }), StoreTool::kFailed);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(StoreToolTest, ExportRefusesTextThatJsonCannotCarry) {
    {
        // The inner block ends this store handle before the tool opens the same file.
        auto store = ProgressStore::OpenFile(file_);
        // The bytes FF and FE occur nowhere in valid UTF-8, which JSON text has to be. The length
        // is passed explicitly, so the string is exactly these two bytes.
        store->SetString("NPTextDB", std::string("\xff\xfe", 2));
    }
    const fs::path json = dir_ / "out.json";
    // The code is kFailed and not kBadInput, since the trouble lies in the stored data and not in
    // what the caller passed. The message names the key, so it can be found.
    EXPECT_EQ(Run(file_, [&](StoreTool& t) { return t.Export(json); }), StoreTool::kFailed);
    EXPECT_NE(err_.str().find("\"NPTextDB\""), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace kestrel
