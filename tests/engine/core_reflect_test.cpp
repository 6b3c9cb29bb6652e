// Reflection from outside (fields, methods, statics) and the debug log capture.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::testing {
namespace {

using ReflectTest = EngineFixture;

struct Statics {
    static bool LevelClear;
    static int Counter;
};
bool Statics::LevelClear = false;
int Statics::Counter = 3;
// The macro joins its two arguments with a dot, so the lookup key below is "Statics.LevelClear".
KESTREL_STATIC_FIELD(Statics, LevelClear);
KESTREL_STATIC_FIELD(Statics, Counter);

TEST_F(ReflectTest, FieldsCanBeFoundReadAndWrittenByName) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    auto counter = FindField(*r, "counter");
    ASSERT_TRUE(counter.has_value());
    // The variant holds a pointer to the live member and not a copy, so writing through it changes
    // the Recorder. Checking the type first keeps std::get from throwing.
    ASSERT_TRUE(std::holds_alternative<int*>(*counter));
    *std::get<int*>(*counter) = 9;
    EXPECT_EQ(r->counter, 9);

    auto text = FindField(*r, "text");
    ASSERT_TRUE(text && std::holds_alternative<std::string*>(*text));
    EXPECT_EQ(*std::get<std::string*>(*text), "hello");

    auto target = FindField(*r, "target");
    ASSERT_TRUE(target && std::holds_alternative<RefBase*>(*target));
    // References of every target type come out as RefBase, so the caller can set one without
    // knowing what it points to.
    std::get<RefBase*>(*target)->reset(r->gameObject());
    EXPECT_EQ(r->target.get(), r->gameObject());

    EXPECT_FALSE(FindField(*r, "missing").has_value());

    std::vector<std::string> names;
    for (const auto& [name, ptr] : ListFields(*r))
        names.push_back(name);
    // Pins the names and their order: a field added to Recorder's reflected list has to be added
    // here too.
    EXPECT_EQ(names,
              (std::vector<std::string>{"target", "peer", "targets", "counter", "speed", "text"}));
}

TEST_F(ReflectTest, MethodsCanBeCalledByNameWithOrWithoutAnArgument) {
    Recorder* r = AddRecorder(Create("A"), {}, false);
    TakeLog();
    EXPECT_TRUE(CallMethod(*r, "Ping"));
    EXPECT_TRUE(CallMethod(*r, "SetCounter", MethodArg{12}));
    EXPECT_EQ(r->counter, 12);
    EXPECT_TRUE(CallMethod(*r, "SetCounter", MethodArg{std::string("x")}));  // mismatched: zero
    EXPECT_EQ(r->counter, 0);
    EXPECT_FALSE(CallMethod(*r, "Nope"));
    EXPECT_TRUE(HasMethod(*r, "Count"));
    EXPECT_FALSE(HasMethod(*r, "counter"));
    EXPECT_EQ(ListMethods(*r), (std::vector<std::string>{"Ping", "Pong", "Count", "SetCounter"}));
    // The mismatched call still ran, with zero in place of the string. HasMethod only looks, and
    // the unknown name ran nothing, so neither left a line.
    EXPECT_EQ(TakeLog(), (Lines{"A.Ping", "A.SetCounter", "A.SetCounter"}));
}

TEST_F(ReflectTest, StaticsAreRegisteredByQualifiedName) {
    const FieldPtr* clear = StaticFields::Find("Statics.LevelClear");
    ASSERT_NE(clear, nullptr);
    *std::get<bool*>(*clear) = true;
    EXPECT_TRUE(Statics::LevelClear);
    EXPECT_EQ(*std::get<int*>(*StaticFields::Find("Statics.Counter")), 3);
    EXPECT_EQ(StaticFields::Find("Statics.Nope"), nullptr);
    int seen = 0;
    StaticFields::ForEach([&](const std::string& name, const FieldPtr&) {
        // Counts only names that begin with "Statics.", as other code in the same program may
        // register statics as well.
        seen += name.rfind("Statics.", 0) == 0 ? 1 : 0;
    });
    EXPECT_EQ(seen, 2);
    // The static outlives the test, so its starting value is put back.
    Statics::LevelClear = false;
}

TEST(LogCaptureTest, LongRunsKeepTheNewestLines) {
    Debug::SetEcho(false);
    Debug::ClearCaptured();
    // More than the capture keeps, so old lines must have been dropped by the end.
    const int total = 125'000;
    for (int i = 0; i < total; ++i)
        Debug::Log("line " + std::to_string(i));
    const auto& lines = Debug::Captured();
    EXPECT_GE(lines.size(), 100'000u);
    EXPECT_LE(lines.size(), 110'000u);
    EXPECT_EQ(lines.back().text, "line " + std::to_string(total - 1));
    EXPECT_EQ(lines.front().text, "line " + std::to_string(total - static_cast<int>(lines.size())));
    Debug::LogWarning("[x] w");
    Debug::LogError("[x] e");
    EXPECT_EQ(Debug::CountContaining("[x] "), 2u);
    EXPECT_EQ(Debug::Captured().back().level, LogLevel::Error);
    Debug::ClearCaptured();
    EXPECT_TRUE(Debug::Captured().empty());
}

}  // namespace
}  // namespace kestrel::testing
