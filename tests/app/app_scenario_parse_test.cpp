// Reading scenario files: words, comments and quotes; every command's mistakes caught before
// the first frame with the line and the reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/conditions.h"
#include "app/scenario.h"
#include "app/scenario_syntax.h"

namespace kestrel::app {
namespace {

// Quoted tokens come back in angle brackets, so a case can tell "True" from a bare True, and an
// empty quoted word from no word at all.
std::vector<std::string> Texts(std::string_view line) {
    std::vector<Token> tokens;
    std::string error;
    EXPECT_TRUE(Tokenize(line, tokens, error)) << error;
    std::vector<std::string> out;
    for (const Token& t : tokens)
        out.push_back(t.quoted ? "<" + t.text + ">" : t.text);
    return out;
}

// The table pins down when # starts a comment: in the cases here it does so when a space or tab
// follows it. #FF8800 stays a word, which colour comparisons need, and inside quotes # is plain
// text.
TEST(ScenarioTokens, QuotesEscapesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"click  PlayBtn", {"click", "PlayBtn"}},
        {"store set string \"Sound Status\" \"True\"",
         {"store", "set", "string", "<Sound Status>", "<True>"}},
        {R"(type Name "say \"hi\"\\ \n")", {"type", "Name", "<say \"hi\"\\ \n>"}},
        {"type Name \"\"", {"type", "Name", "<>"}},
        {"# a whole-line comment", {}},
        {"   # indented comment", {}},
        {"wait 1 # the rest is a comment", {"wait", "1"}},
        {"expect color Panel == #FF8800", {"expect", "color", "Panel", "==", "#FF8800"}},
        {"expect text Label == \"# not a comment\"",
         {"expect", "text", "Label", "==", "<# not a comment>"}},
        {"wait 1\t#\ttab comment", {"wait", "1"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(c.line), c.tokens) << c.line;
}

TEST(ScenarioTokens, BadQuotesAreRefused) {
    // In order: a quote that is never closed, an escape that is not known, and text stuck directly
    // to a closing quote.
    const char* cases[] = {"type Name \"open", "type Name \"bad \\q escape\"", "type \"a\"b"};
    for (const char* line : cases) {
        std::vector<Token> tokens;
        std::string error;
        EXPECT_FALSE(Tokenize(line, tokens, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(ScenarioTokens, NumbersAreStrict) {
    EXPECT_EQ(ParseNumber("12"), 12.0);
    EXPECT_EQ(ParseNumber("-0.5"), -0.5);
    EXPECT_EQ(ParseNumber("+3"), 3.0);
    EXPECT_EQ(ParseNumber("1e3"), 1000.0);
    // The C library's strtod accepts nan, inf and 0x10 and stops quietly at the x of 1.5x. Here
    // the whole word must be a plain decimal number, or there is no result.
    for (const char* bad : {"", "1.5x", "x1", "nan", "inf", "1,5", "0x10", "--1"})
        EXPECT_FALSE(ParseNumber(bad).has_value()) << bad;
    EXPECT_EQ(ParseInt("42"), 42);
    // 99999999999 consists of digits alone but exceeds 32 bits; it is refused and not wrapped.
    for (const char* bad : {"4.2", "99999999999", "", "4a"})
        EXPECT_FALSE(ParseInt(bad).has_value()) << bad;
}

TEST(ScenarioParse, EveryCommandReadsItsWellFormedLines) {
    // Parsed but never run, so the objects and fields named here need not exist. A new command or
    // condition form belongs in this list, which is what shows that the parser accepts it.
    const char* text = R"(# one of each
device platform ios
device screen 1920 1080
device memory 1024
device language ChineseSimplified
device online
device offline
device apps com.a com.b
device apps
device clock 2024-02-29 08:00:00
device clock +3600
device clock -60
seed 42
store set int Cash 500
store set float Volume 0.75
store set string "Sound Status" True
store delete Cash
store clear
launch
load 2
frames 10
wait 2.5
wait-until scene == 1 timeout 5
frame-time 0.02
click PlayBtn
press Gas
release Gas
hold Brake 1.5
slider Volume 0.3
slide BucketSlider to 40 over 1 until local-rotation.x Bucket >= 30
slide BucketSlider to 40 over 1
type NameField "Dozer Dave"
key down Space
key up Space
key tap Escape
key hold UpArrow 2
axis Horizontal -1
axis Vertical 0
tilt 15
tilt 0.2 0 -0.98
background
foreground
place Truck at Spawn
place Truck at 1 2 3
place Truck at 1 2 3 rotation 0 90 0
drive Truck to Goal
drive Truck to 10 0 50 radius 4 speed 30 timeout 90
work BoomUpBtn until local-rotation.qx Boom <= -0.2 timeout 10
ads rewarded watched
ads rewarded closed-early
expect active PauseBtn
expect inactive PauseBtn
expect exists Truck
expect missing Crate
expect audio paused
expect audio playing
expect banner shown
expect banner hidden
expect ad-overlay shown
expect ad-overlay hidden
expect quit
expect scene == 2
expect timescale == 0
expect time > 3
expect frame >= 100
expect store int Cash >= 500
expect store float Volume == 0.5 within 0.01
expect store string "Sound Status" == "True"
expect static GameManagerzz.LevelClear == true
expect field Truck CarController.speed > 10
expect field Menu MyMenu.colors.normalColor.r == 1
expect text RealReward == ":500"
expect sprite Star1 == Star
expect fill TimerBar <= 0.5
expect color Panel == #FF0000
expect interactable NextBtn == false
expect value Volume == 0.5
expect position Truck == 10 0 5 within 0.5
expect position.y Truck > 1
expect local-position Boom == 0 2 0
expect rotation Truck == 0 90 0 within 1
expect rotation Truck == 0 0.7071 0 0.7071
expect local-rotation.qx Boom < 0.3
expect events start_Level_1 == 1
expect log "Clicked" == 2
expect log-containing "[mission]" == 0
expect sounds btn_click >= 1
expect opened "https://kestrel.example/" == 1
)";
    const Scenario sc = ParseScenario(text, "all.scn");
    // Lists every refused line, so one run of the test shows them all.
    for (const std::string& e : sc.errors)
        ADD_FAILURE() << e;
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(sc.steps.empty());
    EXPECT_EQ(sc.steps.front().line, 2);
    EXPECT_EQ(sc.steps.front().text, "device platform ios");
    // Exactly the expect lines are expectations (their failures do not stop a run).
    for (const Step& s : sc.steps)
        EXPECT_EQ(s.expectation, s.text.rfind("expect ", 0) == 0) << s.text;
}

// Every case is one bad line with one expected error, so the table also fixes which check speaks
// first when a line could be faulted in several ways.
TEST(ScenarioParse, MistakesAreReportedWithLineAndReason) {
    struct Case {
        const char* line;
        // A fragment of the error, so the wording around it may change without touching the table.
        const char* message;
    };
    // The limits at both ends are tested from outside: 0.00005 is half the shortest frame time,
    // and 40000000 seconds is forty times the longest wait. Values such as 1e300 or 1e39 read well
    // as doubles, so it takes a range check and not the number parser to refuse them.
    const Case cases[] = {
        {"clik PlayBtn", "unknown command \"clik\" (known: ads, axis,"},
        {"\"click\" PlayBtn", "a line starts with a command"},
        {"wait 1.5x", "wait: bad number \"1.5x\" for the seconds to wait"},
        {"wait -1", "the seconds to wait must not be negative"},
        {"frames 2.5", "bad whole number \"2.5\""},
        {"frames", "missing the number of frames"},
        {"click", "missing the control to click"},
        {"click A B", "unexpected \"B\" at the end of the line"},
        {"hold Gas", "missing the seconds to hold it"},
        {"device platform amiga", "unknown platform \"amiga\""},
        {"device language Klingon", "unknown system language \"Klingon\""},
        {"device screen 0 720", "the screen size must be from 1 to 65535"},
        {"device clock 2024-02-30 08:00:00", "bad clock \"2024-02-30 08:00:00\""},
        {"device colour red", "unknown device setting \"colour\""},
        {"seed -1", "the seed is a whole number"},
        {"store set bool Flag 1", "store set is followed by int, float or string"},
        {"store set int Cash lots", "bad whole number \"lots\" for the int value"},
        {"store wipe", "store is followed by set, delete or clear"},
        {"load -1", "a build index is not negative"},
        {"frame-time 0", "the frame time is from 0.0001"},
        {"key press Space", "key is followed by down, up, tap or hold"},
        {"key down Spacebar", "unknown key \"Spacebar\""},
        {"axis Sideways 1", "unknown axis \"Sideways\""},
        {"axis Horizontal 2", "an axis is held at -1, 0 or 1"},
        {"place Truck Goal", "write place OBJECT at OTHER"},
        {"place Truck at 1 2", "missing z"},
        {"place Truck at 1 2 x", "bad number \"x\" for z"},
        {"drive Truck Goal", "write drive VEHICLE to TARGET"},
        {"drive Truck to Goal fast", "unexpected \"fast\" (radius, speed or timeout)"},
        {"drive Truck to Goal speed 0", "the speed must be more than 0 km/h"},
        {"work BoomUpBtn", "write work CONTROL until CONDITION"},
        {"slide S to 1", "write slide SLIDER to VALUE over SECONDS"},
        {"ads rewarded skipped",
         "unknown rewarded-video outcome \"skipped\" (watched or closed-early)"},
        {"ads banner shown", "ads is followed by rewarded"},
        {"expect", "missing a condition"},
        {"expect colour X == #FFFFFF", "unknown condition \"colour\""},
        {"expect scene = 2", "unknown comparison \"=\""},
        {"expect scene ==", "missing the value to compare with"},
        {"expect scene == two", "bad number \"two\" to compare scene with"},
        {"expect color X == #GG0000", "bad colour \"#GG0000\""},
        {"expect position Truck == 1 2", "position compares with three numbers"},
        {"expect position Truck < 1 2 3", "position compares with == or != only"},
        {"expect position.w Truck == 1", "position has the parts .x .y .z"},
        {"expect rotation Truck == 1 2",
         "rotation compares with three Euler angles or a quaternion"},
        {"expect store bool Flag == 1", "store is followed by int, float or string"},
        {"expect static LevelClear == true", "write the field as Class.field"},
        {"expect field Truck speed > 1", "write the field as Class.field"},
        {"expect audio loud", "audio is followed by paused or playing"},
        {"expect banner visible", "banner is followed by shown or hidden, not \"visible\""},
        {"expect ad-overlay", "missing shown or hidden after ad-overlay"},
        {"expect active", "missing the object after active"},
        {"expect active A B", "unexpected \"B\""},
        {"expect scene == 2 within", "missing the tolerance after within"},
        {"wait-until scene == 1 timeout", "missing the seconds after timeout"},
        // Numbers at the edges: clear errors, never a wrap, an overflow or a silent change.
        {"frame-time 1e-300", "the frame time is from 0.0001 to 1 second"},
        {"frame-time 0.00005", "the frame time is from 0.0001 to 1 second"},
        {"wait 40000000", "the seconds to wait must be at most 1000000"},
        {"hold GasBtn 40000000", "the seconds to hold it must be at most 1000000"},
        {"key hold Space 1e300", "the seconds to hold the key must be at most 1000000"},
        {"slide S to 1 over 4e7", "the seconds the slide takes must be at most 1000000"},
        {"wait-until scene == 1 timeout 1e9", "must be at most 1000000"},
        {"device clock +400000000000", "the clock moves by at most"},
        {"device clock +1e15", "the clock moves by at most"},
        {"device clock -1e15", "the clock moves by at most"},
        {"device clock 10000-01-01 00:00:00", "bad clock"},
        {"store set float K 1e39", "out of the range of a 32-bit float"},
        {"store set float K -3.5e38", "out of the range of a 32-bit float"},
        {"device screen -5 720", "the screen size must be from 1 to 65535"},
        {"device screen 1280 70000", "the screen size must be from 1 to 65535"},
        // Control bytes in the line come back escaped, never raw.
        {"click \"\x1b[2J\" extra", "unexpected \"extra\""},
        {"\x1b[31mred", "unknown command \"\\x1B[31mred\""},
        {"key tap \x07", "unknown key \"\\x07\""},
    };
    for (const Case& c : cases) {
        const Scenario sc = ParseScenario(std::string("launch\n") + c.line + "\n", "bad.scn");
        // Exactly one error: a mistake must not set off a second message about the same line.
        // Fatal, because the checks below read errors[0].
        ASSERT_EQ(sc.errors.size(), 1u) << c.line;
        EXPECT_NE(sc.errors[0].find(std::string("bad.scn:2: ")), std::string::npos) << sc.errors[0];
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // pass for a control byte.
        for (const char ch : sc.errors[0])
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << "a raw control byte: " << c.line;
        EXPECT_NE(sc.errors[0].find(c.message), std::string::npos)
            << c.line << "\n  gave: " << sc.errors[0] << "\n  want: " << c.message;
    }
}

TEST(ScenarioParse, EveryMalformedLineIsReportedNotJustTheFirst) {
    const Scenario sc = ParseScenario("wait x\nlaunch\nclick\n\nfly away\n", "many.scn");
    ASSERT_EQ(sc.errors.size(), 3u);
    EXPECT_EQ(sc.errors[0].rfind("many.scn:1: ", 0), 0u);
    EXPECT_EQ(sc.errors[1].rfind("many.scn:3: ", 0), 0u);
    EXPECT_EQ(sc.errors[2].rfind("many.scn:5: ", 0), 0u);
}

TEST(ScenarioParse, ConditionKeepsItsTextAndTolerance) {
    // The line has both a tolerance and a timeout, so the condition must stop after "within 0.5"
    // and leave "timeout 9" to the command.
    const Scenario sc =
        ParseScenario("wait-until position Truck == 1 2 3 within 0.5 timeout 9\n", "c.scn");
    // The streamed errors[0] is evaluated only when the assertion fails, and then there is at
    // least one error to read.
    ASSERT_TRUE(sc.errors.empty()) << sc.errors[0];
    ASSERT_EQ(sc.steps.size(), 1u);
    EXPECT_EQ(sc.steps[0].text, "wait-until position Truck == 1 2 3 within 0.5 timeout 9");
    // A wait-until holds a condition like an expect line does, but it is not an expectation, so
    // its failure is not one that the run may pass over.
    EXPECT_FALSE(sc.steps[0].expectation);

    std::vector<Token> tokens;
    std::string error;
    // The second half calls the condition parser directly, since it is the parsed fields that are
    // of interest here and not the text of the step.
    ASSERT_TRUE(Tokenize("text Label != \"a b\" within 2", tokens, error));
    TokenCursor cursor(tokens);
    Condition cond;
    ASSERT_TRUE(ParseCondition(cursor, cond, error)) << error;
    EXPECT_EQ(cond.kind, SubjectKind::Text);
    EXPECT_EQ(cond.object, "Label");
    EXPECT_EQ(cond.op, CompareOp::Ne);
    // The quotes make the value a string, and its inner space survives because the tokenizer keeps
    // it in one token.
    EXPECT_EQ(cond.expected.kind, Literal::Kind::String);
    EXPECT_EQ(cond.expected.text, "a b");
    // The tolerance is kept for a text comparison too; the parser stores it whatever the subject
    // is here.
    EXPECT_EQ(cond.tolerance, 2.0);
}

}  // namespace
}  // namespace kestrel::app
