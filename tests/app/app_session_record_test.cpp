// Recorded input: what a frame's input is read back as must rebuild the very same input in a
// fresh InputState, frame after frame (a replay depends on it); and the device and store parts
// of a record read back as written.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/session_record.h"
#include "engine/input/input_state.h"
#include "engine/store/player_prefs.h"

namespace kestrel::app {
namespace {

using Feed = std::function<void(InputState&)>;

/// What the game can see of a frame's input.
std::string Observed(const InputState& in) {
    // The string is built for comparison only. A key leaves a mark only if it is held (+), went
    // down this frame (v) or went up this frame (^), and each kind of input has its own prefix, so
    // a failed comparison shows which part differs.
    std::string s;
    for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
        const auto k = static_cast<KeyCode>(i);
        if (in.key(k) || in.keyDown(k) || in.keyUp(k))
            s += std::string(KeyCodeName(k)) + (in.key(k) ? "+" : "") + (in.keyDown(k) ? "v" : "") +
                 (in.keyUp(k) ? "^" : "") + " ";
    }
    // Events are written in the order they are listed, so the same events in another order also
    // count as a difference.
    for (const auto& p : in.framePointerEvents())
        s += "p" + std::to_string(static_cast<int>(p.kind)) + ":" + std::to_string(p.pointerId) +
             "@" + std::to_string(p.position.x) + "," + std::to_string(p.position.y) + " ";
    for (const Touch& t : in.touches())
        s += "t" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) +
             "@" + std::to_string(t.position.x) + " ";
    const Vector3 m = in.mousePosition();
    const Vector2 d = in.mouseDelta();
    const Vector3 a = in.acceleration();
    // Both start at 0 because the result of axis() is not checked: a call that leaves its output
    // alone still gives a defined number to print.
    float h = 0, v = 0;
    in.axis("Horizontal", false, h);
    in.axis("Vertical", false, v);
    // std::to_string keeps six decimals, so smaller differences do not show here. The comparison
    // of the JSON in RoundTrip has no such rounding.
    s += "m" + std::to_string(m.x) + "," + std::to_string(m.y) + " d" + std::to_string(d.x) + "," +
         std::to_string(d.y) + " s" + std::to_string(in.mouseScrollDelta().y) + " a" +
         std::to_string(a.x) + " h" + std::to_string(h) + " v" + std::to_string(v) + " text[" +
         in.inputString() + "]";
    // The id is written even when the axes are all zero, so a controller listed in one state and
    // not in the other makes the strings differ.
    for (const auto& [id, axes] : in.controllers()) {
        s += " c" + std::to_string(id) + ":";
        for (const float a : axes)
            s += std::to_string(a) + ",";
    }
    return s;
}

/// Feeds each frame into one InputState, records it, rebuilds it from the record in another,
/// and checks that both show the same input and that the record reads back the same.
void RoundTrip(const std::vector<Feed>& frames) {
    // Both states live through all the frames of a case, so a key, finger or stick that stays as
    // it was must be carried over correctly, and a mistake in one frame can show in a later one.
    InputState original, rebuilt;
    // One capture reads only the original and the other only the rebuilt state, so neither mixes
    // what it has seen of the two.
    InputCapture capture, verify;
    int n = 0;
    for (const Feed& feed : frames) {
        ++n;
        feed(original);
        // The order is feed, NextFrame, then Capture: the record is taken of the frame that the
        // fed input belongs to. The rebuilt state goes the same way, with ApplyInputEvents in
        // place of the feed and the same time step, so the two stay in step.
        original.NextFrame(1.0f / 60.0f);
        const nlohmann::json events = capture.Capture(original);
        std::string error;
        // A fatal failure here returns from RoundTrip only, so the caller's loop still goes on to
        // the next case.
        ASSERT_TRUE(ApplyInputEvents(events, rebuilt, error)) << error;
        rebuilt.NextFrame(1.0f / 60.0f);
        EXPECT_EQ(Observed(rebuilt), Observed(original)) << "frame " << n << ": " << events.dump();
        // Recording the rebuilt state again must give the same events, which also catches
        // differences that Observed does not print.
        EXPECT_EQ(verify.Capture(rebuilt), events) << "frame " << n;
    }
}

TEST(InputRecord, FramesRebuildTheSameInput) {
    struct Case {
        const char* name;
        std::vector<Feed> frames;
    };
    // A frame with no new input: what is held must stay held, and the down and up marks of the
    // frame before must not be repeated.
    const Feed none = [](InputState&) {};
    // Each function in a list is one frame. Calls inside one function all come before the same
    // NextFrame, and their order matters.
    const std::vector<Case> cases = {
        {"key held over frames, then let go",
         {[](InputState& in) { in.KeyDown(KeyCode::UpArrow); }, none, none,
          [](InputState& in) { in.KeyUp(KeyCode::UpArrow); }, none}},
        {"tapped within one frame",
         {[](InputState& in) {
              // The key is up both before and after this frame, so a record of held keys alone
              // would lose the press.
              in.KeyDown(KeyCode::Space);
              in.KeyUp(KeyCode::Space);
          },
          none}},
        {"let go and pressed again within one frame",
         {[](InputState& in) { in.KeyDown(KeyCode::A); },
          [](InputState& in) {
              // Here the key is held both before and after the frame, so only the up and down
              // marks tell that it was let go.
              in.KeyUp(KeyCode::A);
              in.KeyDown(KeyCode::A);
          },
          [](InputState& in) { in.KeyUp(KeyCode::A); }}},
        {"mouse drag with the left button",
         {[](InputState& in) {
              // The pointer is placed a frame before the press, so the drag starts from a known
              // point.
              in.MouseMove({100, 100});
          },
          [](InputState& in) {
              in.MouseButtonDown(0);
              // Two moves in one frame: from (100, 100) through (110, 100) to (130, 105), 30
              // across and 5 along y in all.
              in.MouseMove({110, 100});
              in.MouseMove({130, 105});
          },
          [](InputState& in) {
              // The move comes before the release, so the button is let go at (150, 110), not
              // where the last frame ended.
              in.MouseMove({150, 110});
              in.MouseButtonUp(0);
          },
          [](InputState& in) {
              // A move with no button held, after the drag is over.
              in.MouseMove({10, 10});
          }}},
        {"a click between two frames",
         {[](InputState& in) {
              in.MouseMove({300, 200});
              in.MouseButtonDown(0);
              in.MouseButtonUp(0);
          },
          none}},
        {"right and middle buttons, scroll",
         {[](InputState& in) {
              in.MouseButtonDown(1);
              in.MouseScroll({0, 2});
          },
          [](InputState& in) {
              in.MouseButtonUp(1);
              // The middle button is clicked within the very frame in which the right one is let
              // go.
              in.MouseButtonDown(2);
              in.MouseButtonUp(2);
          }}},
        {"two fingers: pedal held while steering",
         {[](InputState& in) {
              // Finger 0 stays down through the whole life of finger 1, including a frame without
              // any event, and must not be disturbed by it.
              in.TouchDown(0, {1200, 100});
          },
          [](InputState& in) {
              in.TouchDown(1, {100, 100});
          },
          [](InputState& in) {
              in.TouchMove(1, {140, 120});
          },
          none,
          [](InputState& in) {
              in.TouchUp(1, {140, 120});
          },
          [](InputState& in) {
              in.TouchUp(0, {1200, 100});
          },
          none}},
        {"a touch that begins and ends between two frames, and a cancel",
         {[](InputState& in) {
              in.TouchDown(0, {50, 60});
              in.TouchUp(0, {50, 60});
          },
          none,
          [](InputState& in) {
              // Finger ids need not start at 0 or follow one another.
              in.TouchDown(3, {5, 5});
          },
          [](InputState& in) { in.TouchCancel(3); }, none}},
        {"two controllers' sticks and triggers, one unplugged",
         {[](InputState& in) {
              in.SetControllerAxis(0, ControllerAxis::LeftX, 0.5f);
              in.SetControllerAxis(0, ControllerAxis::RightTrigger, 1.0f);
          },
          none,
          [](InputState& in) {
              // Only the stick of controller 0 changes; its trigger keeps the 1.0 set two frames
              // before. Controller 3 appears now, and must outlast the unplugging of controller 0.
              in.SetControllerAxis(0, ControllerAxis::LeftX, -0.8f);
              in.SetControllerAxis(3, ControllerAxis::LeftY, 0.3f);
          },
          [](InputState& in) { in.ControllerDisconnected(0); }, none,
          [](InputState& in) { in.SetControllerAxis(3, ControllerAxis::LeftY, 0.0f); }}},
        {"typing and tilting",
         {[](InputState& in) {
              // The space at the end belongs to the text. Observed puts the text in brackets, so
              // losing the space would show.
              in.TypeText("Dozer ");
              in.SetAcceleration({0.5f, 0, -0.866f});
          },
          [](InputState& in) { in.TypeText("Dave"); }, none,
          [](InputState& in) {
              in.SetAcceleration({0, 0, -1});
          }}},
    };
    for (const Case& c : cases) {
        // Names the case in each failure reported from inside RoundTrip.
        SCOPED_TRACE(c.name);
        RoundTrip(c.frames);
    }
}

TEST(InputRecord, BadEventsAreRefused) {
    // Each text is valid JSON, so the refusal has to come from ApplyInputEvents and not from the
    // parser. Among them are an unknown key name, an unknown event tag, events with too few values
    // and an object where the list of events belongs.
    const char* cases[] = {
        R"([["kd","NoSuchKey"]])",   R"([["pd",0,1]])", R"([["zz"]])",
        R"([["md","left"]])",        R"({"kd":1})",     R"([["ca",0,0.5]])",
        R"([["ca","pad",0,0,0,0]])", R"([["cr"]])",
    };
    for (const char* text : cases) {
        InputState in;
        std::string error;
        EXPECT_FALSE(ApplyInputEvents(nlohmann::json::parse(text), in, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(SessionRecord, DeviceAndStoreReadBackAsWritten) {
    Device d;
    d.platform = RuntimePlatform::Android;
    d.screenWidth = 1920;
    d.screenHeight = 1080;
    d.memoryMb = 1536;
    d.language = SystemLanguage::Hindi;
    d.online = false;
    d.installedApps = {"com.kestrel.other"};
    d.clock = {2025, 2, 28, 23, 59, 59};
    Device back;
    std::string error;
    ASSERT_TRUE(DeviceFromJson(DeviceToJson(d), back, error)) << error;
    EXPECT_EQ(back, d);
    EXPECT_FALSE(DeviceFromJson(nlohmann::json{{"platform", "amiga"}}, back, error));
    // Well formed, but 2025 is not a leap year, so the day does not exist.
    EXPECT_FALSE(DeviceFromJson(nlohmann::json{{"clock", "2025-02-29 00:00:00"}}, back, error));

    PlayerPrefs::OpenInMemory();
    PlayerPrefs::SetInt("Cash", 500);
    PlayerPrefs::SetFloat("Volume", 0.1f);
    PlayerPrefs::SetString("Sound Status", "True");
    const nlohmann::json saved = StoreToJson();
    PlayerPrefs::OpenInMemory();
    // Set after the save, so the saved JSON does not have it. Loading must replace the store's
    // contents, not merge into them.
    PlayerPrefs::SetInt("Stale", 1);
    ASSERT_TRUE(StoreFromJson(saved, error)) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 500);
    // Compared exactly, though 0.1 has no exact binary form: the JSON must keep enough digits to
    // give back the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("Sound Status"), "True");
    EXPECT_FALSE(PlayerPrefs::HasKey("Stale"));
    EXPECT_FALSE(StoreFromJson(nlohmann::json{{"Cash", {{"kind", "int"}, {"value", "x"}}}}, error));
    // The store is reached through static calls and outlives the test, so it is opened anew for
    // whatever runs next.
    PlayerPrefs::OpenInMemory();
}

TEST(SessionRecord, DatesAndTimes) {
    EXPECT_EQ(ParseDateTime("2024-01-02 03:04:05"), (LocalDateTime{2024, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ParseDateTime("2024-01-02T03:04:05"), (LocalDateTime{2024, 1, 2, 3, 4, 5}));
    // Several of these have the right length of 19 characters, such as "+024-01-02 03:04:05" and
    // "2024-01-02 03:04:5 ", so checking the length alone would let them through. 2024 is a leap
    // year, but even then February ends on the 29th.
    for (const char* bad : {"2024-02-30 00:00:00", "2024-01-02", "2024-01-02 03:04:05x",
                            "2024-01-02_03:04:05", "24:00:00 2024-01-02",
                            // Only the exact form: no short fields, signs or spaces.
                            "1-1-1 1:1:1", "+024-01-02 03:04:05", " 2024-1-02 03:04:05",
                            "2024-01-02 03:04:-5", "2024-01-02 03:04:5 ", "0000-01-01 00:00:00"})
        EXPECT_FALSE(ParseDateTime(bad).has_value()) << bad;
}

}  // namespace
}  // namespace kestrel::app
