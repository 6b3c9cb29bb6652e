#pragma once
/// Runs a scenario against a headless game host: one step after the other, frames at a fixed
/// frame time, every player action fed through the same input path as the desktop's (touches
/// at the controls' places on the screen, keys, tilt), everything else through scripted events
/// that a recording keeps for the replay.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/conditions.h"
#include "app/host.h"
#include "app/scenario.h"
#include "engine/core/object.h"
#include "engine/input/input_state.h"
#include "engine/math/vector2.h"

namespace kestrel {
class GameObject;
}

namespace kestrel::app {

class SessionRecorder;

struct RunnerOptions {
    /// Print each step before it runs (and let the game's log through).
    bool verbose = false;
    /// A line per step and a summary.
    bool progress = false;
    /// The frame time at start, seconds.
    float frameTime = 1.0f / 60.0f;
};

/// What a watcher of the frames (the window of `play --scenario`) says after each frame.
enum class FrameVerdict {
    Go,
    /// End the run here as if the scenario ended: exit 0, or 1 when something failed before.
    Stop,
    /// The run is cut short from outside (its window was closed): exit kInterruptedExit.
    Interrupt,
};

/// The exit code of a run cut short from outside: what a shell reports for a command stopped
/// with Ctrl-C.
constexpr int kInterruptedExit = 130;

struct RunTotals {
    int steps = 0;
    int expectations = 0;
    int failed = 0;
};

class ScenarioRunner {
public:
    ScenarioRunner(GameHost& host, std::ostream& out, RunnerOptions options);

    /// Records the scripted events (the host's frames are recorded by the recorder itself).
    void SetRecorder(SessionRecorder* recorder) { recorder_ = recorder; }

    /// Called after every frame with its frame time. Once it says other than Go, no frame runs
    /// any more: the step under way ends at once and is not reported, no later step runs.
    void SetFrameWatcher(std::function<FrameVerdict(float dt)> watcher) {
        watcher_ = std::move(watcher);
    }
    /// A watcher ended the run.
    bool stopped() const { return verdict_ != FrameVerdict::Go; }

    /// Runs every step. Exit code: 0 everything held, 1 something failed, 2 malformed,
    /// kInterruptedExit when a watcher interrupted it.
    int Run(const Scenario& scenario);
    const RunTotals& totals() const { return totals_; }

    // ---- What the steps use ----------------------------------------------------------------
    GameHost& host() { return host_; }
    World& world();

    void SetFrameTime(float seconds) { frameTime_ = seconds; }
    float frameTime() const { return frameTime_; }
    /// One frame of the current frame time (none once a watcher ended the run).
    void Frame();
    void Frames(std::int64_t count);
    /// Enough frames to cover `seconds` of real time (at least one for a positive time).
    void Seconds(double seconds);
    /// How many frames Seconds(seconds) runs at the current frame time.
    std::int64_t FramesFor(double seconds) const;
    /// Frames until the condition holds (checked before each frame), up to `timeout` seconds.
    StepResult WaitUntil(const Condition& condition, double timeout);

    /// Loads a scene and runs the frame that builds it (its objects awake and start in it).
    StepResult Load(int buildIndex);

    /// Applies a scripted event and records it.
    StepResult Event(nlohmann::json event);

    /// The object named in a scenario, or a Malformed result.
    GameObject* Find(const std::string& name, StepResult& result);
    /// The address of an object for an event.
    nlohmann::json Address(GameObject& object);

    // Player actions. Pointer actions touch the screen at the control (a finger each, so
    // several controls can be held at once). A click or a slider touch lasts two frames: down
    // in the first, up in the second.
    StepResult Click(const std::string& name);
    StepResult Press(const std::string& name);
    StepResult Release(const std::string& name);
    StepResult Hold(const std::string& name, double seconds);
    StepResult SetSlider(const std::string& name, double value);
    /// The named object when it is a slider with a rect; otherwise nullptr and `r` says why.
    GameObject* FindSlider(const std::string& name, StepResult& r);
    StepResult Slide(const std::string& name, double value, double seconds,
                     const std::optional<Condition>& until);
    StepResult Type(const std::string& name, const std::string& text);
    StepResult Work(const std::string& name, const Condition& until, double timeout);
    /// Sets an axis of the scripted game controller (id 0). With `seconds`, holds it that long,
    /// puts it back to rest and runs one frame; with `until`, holds it until the condition holds
    /// (checked after every frame, failing after `timeout`), then the same; with neither, only
    /// sets it (no frame).
    StepResult Controller(ControllerAxis axis, float value, std::optional<double> seconds,
                          const std::optional<Condition>& until, double timeout);

    // Moving things.
    StepResult Place(const std::string& name, const std::string& at);
    StepResult Place(const std::string& name, Vector3 position, std::optional<Vector3> euler);
    struct DriveGoal {
        std::string target;  // an object, or empty for `point`
        Vector3 point;
        double radius = 3.0;
        double speedKmh = 25.0;
        double timeout = 60.0;
    };
    StepResult Drive(const std::string& vehicle, const DriveGoal& goal);

    /// An expectation.
    StepResult Expect(const Condition& condition);

    /// `counts from-here` (true) / `counts from-start` (false): where the counting conditions
    /// start counting.
    StepResult CountFrom(bool here);

private:
    struct Finger {
        int id = 0;
        Ref<GameObject> target;
        Vector2 position;
    };
    /// Where a pointer reaches the control: the centre of its rect, or `point` if given;
    /// Fail when it is hidden, off the screen or covered.
    StepResult Reach(GameObject& object, std::optional<Vector2> point, Vector2& at);
    int FreeFinger() const;
    /// A touch at `at`: down for one frame, up in the next.
    void Tap(Vector2 at);

    GameHost& host_;
    std::ostream& out_;
    RunnerOptions options_;
    float frameTime_;
    SessionRecorder* recorder_ = nullptr;
    std::function<FrameVerdict(float dt)> watcher_;
    FrameVerdict verdict_ = FrameVerdict::Go;
    std::map<int, Finger> fingers_;
    RunTotals totals_;
    /// Set by `counts from-here`.
    std::optional<CountBaseline> counted_;
    const CountBaseline* since() const { return counted_ ? &*counted_ : nullptr; }
};

}  // namespace kestrel::app
