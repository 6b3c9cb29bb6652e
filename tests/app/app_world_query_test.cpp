// Reading the game from outside: objects by name and path, reflected fields and their parts,
// and comparisons of what was found with what a scenario expects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/world_query.h"
#include "engine/core/transform.h"
#include "engine/support/engine_fixture.h"

namespace kestrel::app {
namespace {

using kestrel::testing::EngineFixture;

/// A behaviour with one field of each reflected kind.
class Probe : public Behaviour {
    KESTREL_COMPONENT(Probe)
public:
    // Declaring the copy constructor stops the compiler from supplying a default one, so it is
    // asked for here.
    Probe() = default;
    Probe(const Probe&) = default;
    bool flag = true;
    int count = 3;
    float speed = 2.5f;
    std::string label = "hi";
    Vector3 offset{1, 2, 3};
    // A quarter turn about y has y and w equal to sin 45° = cos 45°, about 0.7071, which is the
    // value expected of turn.y below.
    Quaternion turn = Quaternion::Euler(0, 90, 0);
    Color tint{1, 0, 0, 1};
    Ref<GameObject> target;
    std::vector<int> scores{4, 5};
    std::vector<Ref<GameObject>> targets;
    Color nested{0, 1, 0, 1};
    void Reflect(Reflector& r) override {
        // The base class adds its own fields first. The path "enabled" in the tests is found
        // through this call, since Probe does not declare it.
        Behaviour::Reflect(r);
        KESTREL_FIELD(flag);
        KESTREL_FIELD(count);
        KESTREL_FIELD(speed);
        KESTREL_FIELD(label);
        KESTREL_FIELD(offset);
        KESTREL_FIELD(turn);
        KESTREL_FIELD(tint);
        KESTREL_FIELD(target);
        KESTREL_FIELD(scores);
        KESTREL_FIELD(targets);
        // The reflected name itself contains a dot, so a path cannot simply be split at its first
        // dot: "colors.nested" is the whole field and "colors.nested.g" its green part.
        r.field("colors.nested", nested);
    }
};

class WorldQueryTest : public EngineFixture {
protected:
    // Builds the roots Canvas, Left, Right, Popup and ProbeHost. Two objects are called Marker and
    // two Canvas, one of these a root and the other under Popup, so a bare name can be ambiguous
    // while a longer path is not.
    WorldQueryTest() {
        GameObject* canvas = Create("Canvas");
        Create("PauseBtn", Create("Pause", canvas));
        Create("Marker", Create("Left"));
        Create("Marker", Create("Right"));
        GameObject* nested = Create("Canvas", Create("Popup"));
        Create("OkBtn", nested);
        probe = Create("ProbeHost")->AddComponent<Probe>();
        probe->target = Create("Target", canvas);
        // One live reference and one null, so that both can be read from a list.
        probe->targets = {Ref<GameObject>(probe->target.get()), nullptr};
    }
    Probe* probe = nullptr;
};

TEST_F(WorldQueryTest, ObjectsByNameOrPath) {
    struct Case {
        const char* ask;
        const char* path;   // found, or nullptr
        const char* error;  // part of the message otherwise
    };
    // Without a leading slash the text may match the end of an object's path; with one it must
    // start at a root. So "Pause/PauseBtn" is found but "/Pause/PauseBtn" is not, and "/Canvas"
    // picks the root where "Canvas" fits two objects. Case counts for a match, but not for the
    // similar names offered in the message.
    const Case cases[] = {
        {"PauseBtn", "Canvas/Pause/PauseBtn", nullptr},
        {"Pause/PauseBtn", "Canvas/Pause/PauseBtn", nullptr},
        {"Canvas/Pause/PauseBtn", "Canvas/Pause/PauseBtn", nullptr},
        {"/Canvas/Pause/PauseBtn", "Canvas/Pause/PauseBtn", nullptr},
        {"/Pause/PauseBtn", nullptr, "no object at \"/Pause/PauseBtn\""},
        {"Left/Marker", "Left/Marker", nullptr},
        {"Marker", nullptr, "\"Marker\" is ambiguous: 2 objects match (Left/Marker, Right/Marker)"},
        {"Canvas", nullptr, "is ambiguous"},
        {"/Canvas", "Canvas", nullptr},
        {"Popup/Canvas/OkBtn", "Popup/Canvas/OkBtn", nullptr},
        // A path matches whole names only.
        {"use/PauseBtn", nullptr, "no object at"},
        {"pausebtn", nullptr,
         "no object named \"pausebtn\" (similar: Canvas/Pause, Canvas/Pause/PauseBtn)"},
        {"Nothing", nullptr, "no object named \"Nothing\""},
    };
    for (const Case& c : cases) {
        std::string error;
        GameObject* o = FindObject(world, c.ask, error);
        if (c.path) {
            // Fatal, because the next line dereferences the object.
            ASSERT_NE(o, nullptr) << c.ask << ": " << error;
            EXPECT_EQ(PathOf(*o), c.path) << c.ask;
        } else {
            EXPECT_EQ(o, nullptr) << c.ask;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.ask << ": " << error;
        }
    }
}

TEST_F(WorldQueryTest, InactiveObjectsAreFoundAndDestroyedOnesAreNot) {
    std::string error;
    GameObject* pause = FindObject(world, "Pause", error);
    ASSERT_NE(pause, nullptr);
    // Only the parent is switched off. PauseBtn becomes inactive through it and must still be
    // found.
    pause->SetActive(false);
    EXPECT_NE(FindObject(world, "PauseBtn", error), nullptr);
    // Destroying the parent takes its Marker along, which leaves one object of that name, so the
    // search below is no longer ambiguous.
    world.Destroy(FindObject(world, "Right", error));
    // Gone from the finds at once, though removed only at the end of the frame.
    GameObject* marker = FindObject(world, "Marker", error);
    ASSERT_NE(marker, nullptr) << error;
    EXPECT_EQ(PathOf(*marker), "Left/Marker");
}

TEST_F(WorldQueryTest, AddressesFindTheSameObjectAmongNamesakes) {
    GameObject* a = Create("Crate");
    GameObject* b = Create("Crate");
    // Both crates have the same path, so the address also needs a rank. It counts from 0: the
    // second crate has rank 1, and rank 2 finds nothing.
    const ObjectAddress ab = AddressOf(world, *b);
    EXPECT_EQ(ab.path, "Crate");
    EXPECT_EQ(ab.rank, 1);
    EXPECT_EQ(Resolve(world, ab), b);
    EXPECT_EQ(Resolve(world, AddressOf(world, *a)), a);
    EXPECT_EQ(Resolve(world, {"Crate", 2}), nullptr);
}

TEST_F(WorldQueryTest, FieldsAndTheirParts) {
    struct Case {
        const char* path;
        std::string value;  // FormatValue of the result, or part of the error
        bool ok;
    };
    // Paths name a field, then perhaps a part or a list index. The magnitude is the square root of
    // 1 + 4 + 9 = 14, about 3.7416575. Indexes count from 0, so [2] is just past the end of two
    // scores. A whole list is not a value and is refused with a hint.
    const Case cases[] = {
        {"flag", "true", true},
        {"count", "3", true},
        {"speed", "2.5", true},
        {"label", "\"hi\"", true},
        {"label.length", "2", true},
        {"offset", "(1, 2, 3)", true},
        {"offset.y", "2", true},
        {"offset.magnitude", "3.7416575", true},
        {"turn.y", "0.70710677", true},
        {"tint", "#FF0000FF", true},
        {"tint.g", "0", true},
        {"target", "Canvas/Target", true},
        {"scores[1]", "5", true},
        {"scores.length", "2", true},
        {"targets[0]", "Canvas/Target", true},
        {"targets[1]", "null", true},
        {"colors.nested", "#00FF00FF", true},
        {"colors.nested.g", "1", true},
        {"enabled", "true", true},
        {"scores[2]", "list index 2 is out of range (the list has 2)", false},
        {"scores", "the field is a list: use [i] or .length", false},
        {"scores[x]", "bad list index [x]", false},
        {"offset.w", "a vector has the parts .x .y .z and .magnitude", false},
        {"count.x", "the field has no part .x", false},
        {"nothing", "Probe has no field \"nothing\"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Value> v = ReadComponentField(*probe, c.path, error);
        if (c.ok) {
            // Fatal, since the value is dereferenced next.
            ASSERT_TRUE(v.has_value()) << c.path << ": " << error;
            EXPECT_EQ(FormatValue(*v), c.value) << c.path;
        } else {
            EXPECT_FALSE(v.has_value()) << c.path;
            EXPECT_NE(error.find(c.value), std::string::npos) << c.path << ": " << error;
        }
    }
    // A reference to an object that is gone reads as null.
    world.Destroy(probe->target.get());
    // Runs a frame, because a destroyed object is removed only at its end.
    Step();
    std::string error;
    EXPECT_EQ(FormatValue(*ReadComponentField(*probe, "target", error)), "null");
}

Literal Lit(std::string_view text) {
    std::vector<Token> tokens;
    std::string error;
    // After a word, as in a scenario line (a line starting with # is a comment).
    EXPECT_TRUE(Tokenize("value " + std::string(text), tokens, error)) << error;
    TokenCursor cursor(tokens);
    // Skips the word "value" put in front, so the cursor stands at the literal.
    cursor.next();
    Literal lit;
    // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(cursor.literal(lit, error)) << text << ": " << error;
    return lit;
}

TEST(Compare, ValuesAgainstWhatIsExpected) {
    struct Case {
        // The type held here decides how the expected text is taken. The number 1.0 equals true
        // and false equals 0, but true against 2 is refused. Text compares as text even with an
        // unquoted 500, and its alphabetical order also puts timestamps of this form in order of
        // time.
        Value actual;
        const char* op;
        // Two numbers for a vector leave z at 0, while a single one is refused. A colour without
        // alpha digits is opaque, so "#FF8000" does not equal a colour with alpha 0.5.
        const char* expected;
        // Empty means the built-in tolerance, which accepts 2.00001 as 2 but not 2.01. For
        // rotations it is an angle in degrees: 91 against 90 holds with 2.0.
        std::optional<double> tolerance;
        int result;  // 1 holds, 0 does not, -1 cannot be compared
    };
    // Not null, with a name and a path, either of which may be used to compare it. A default
    // RefValue is the null reference.
    RefValue ref{false, "PauseBtn", "Canvas/PauseBtn"};
    // For rotations three numbers are Euler angles and four are x, y, z, w. Turns of 90 and -270
    // degrees are the same rotation, but their quaternions have opposite signs, so comparing part
    // by part would wrongly tell them apart.
    const Case cases[] = {
        {2.0, "==", "2", {}, 1},
        {2.00001, "==", "2", {}, 1},
        {2.01, "==", "2", {}, 0},
        {2.01, "==", "2", 0.1, 1},
        {2.01, "!=", "2", {}, 1},
        {3.0, "<", "4", {}, 1},
        {4.0, "<=", "4", {}, 1},
        {4.0, ">", "4", {}, 0},
        {5.0, ">=", "4.5", {}, 1},
        {1.0, "==", "true", {}, 1},
        {0.0, "==", "false", {}, 1},
        {1.0, "<", "true", {}, -1},
        {1.0, "==", "\"1\"", {}, -1},
        {true, "==", "true", {}, 1},
        {true, "!=", "false", {}, 1},
        {false, "==", "0", {}, 1},
        {true, "==", "2", {}, -1},
        {true, "<", "true", {}, -1},
        {std::string(":500"), "==", "\":500\"", {}, 1},
        {std::string("500"), "==", "500", {}, 1},
        {std::string("True"), "==", "True", {}, 1},
        {std::string("b"), ">", "a", {}, 1},
        {std::string("2024-07-01 00:00:10"), ">=", "\"2024-07-01 00:00:09\"", {}, 1},
        {Vector3(1, 2, 3), "==", "1 2 3", {}, 1},
        {Vector3(1, 2, 3.01f), "==", "1 2 3", {}, 0},
        {Vector3(1, 2, 3.01f), "==", "1 2 3", 0.05, 1},
        {Vector3(1, 2, 0), "==", "1 2", {}, 1},
        {Vector3(1, 2, 3), "<", "1 2 3", {}, -1},
        {Vector3(1, 2, 3), "==", "1", {}, -1},
        {Quaternion::Euler(0, 90, 0), "==", "0 90 0", {}, 1},
        {Quaternion::Euler(0, 90, 0), "==", "0 -270 0", {}, 1},
        {Quaternion::Euler(0, 90, 0), "==", "0 0.70710677 0 0.70710677", {}, 1},
        {Quaternion::Euler(0, 91, 0), "==", "0 90 0", {}, 0},
        {Quaternion::Euler(0, 91, 0), "==", "0 90 0", 2.0, 1},
        {Color(1, 0.5f, 0, 1), "==", "#FF8000", {}, 1},
        {Color(1, 0.5f, 0, 1), "==", "#FF8000FF", {}, 1},
        {Color(1, 0.5f, 0, 0.5f), "==", "#FF8000", {}, 0},
        {Color(1, 0.5f, 0, 1), "==", "#FF7F00", 0.01, 1},
        {Color(1, 0, 0, 1), "==", "red", {}, -1},
        {ref, "==", "PauseBtn", {}, 1},
        {ref, "==", "Canvas/PauseBtn", {}, 1},
        {ref, "==", "OtherBtn", {}, 0},
        {ref, "==", "null", {}, 0},
        {RefValue{}, "==", "null", {}, 1},
        {RefValue{}, "!=", "null", {}, 0},
        {ref, ">", "PauseBtn", {}, -1},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<bool> r =
            Compare(c.actual, *ParseCompareOp(c.op), Lit(c.expected), c.tolerance, error);
        const std::string what = FormatValue(c.actual) + " " + c.op + " " + c.expected;
        // "Cannot be compared" is an empty result with a message, and must not be mistaken for a
        // comparison that is false. This also holds for "!=".
        if (c.result < 0) {
            EXPECT_FALSE(r.has_value()) << what;
            EXPECT_FALSE(error.empty()) << what;
        } else {
            ASSERT_TRUE(r.has_value()) << what << ": " << error;
            EXPECT_EQ(*r, c.result == 1) << what;
        }
    }
}

}  // namespace
}  // namespace kestrel::app
