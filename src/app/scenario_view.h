#pragma once
/// `kestrel play --scenario`: a scenario run exactly as `kestrel run` runs it, its frames shown
/// in a window. The window only looks on: its keyboard, mouse, touch and focus events reach
/// nothing in the game, and resizing it does not change the screen the game is told about, so
/// the run gives the same result as headless. The stand-in's ads are drawn as they come and go
/// by the scenario's script. Closing the window interrupts the run
/// (kInterruptedExit); `--exit-after N` ends it after N frames as if the scenario ended there.

#include <chrono>
#include <iosfwd>
#include <string>

#include "app/run_command.h"
#include "engine/input/input_state.h"
#include "frontend/frontend.h"

namespace kestrel {
class World;
}

namespace kestrel::app {

/// What the view needs of a window: the front-end's, or a stand-in in tests.
class ScenarioWindow {
public:
    virtual ~ScenarioWindow() = default;
    /// False (with a logged reason) when there is no window to show.
    virtual bool Open() = 0;
    /// The window's events since the last call, its input written into `input`.
    virtual frontend::FrameEvents PumpEvents(InputState& input) = 0;
    virtual void Render(World& world) = 0;
    virtual bool Screenshot(const std::string& path) = 0;
    virtual void Close() = 0;
};

struct ScenarioViewOptions {
    /// Saves a screenshot after this many frames of the run (none when negative).
    int screenshotFrame = -1;
    std::string screenshotFile;
    /// Ends the run after this many frames (0: at the scenario's end).
    int exitAfter = 0;
    /// Shows each frame for its frame time, so the run plays at the game's own speed; off, the
    /// frames go by as fast as they are made.
    bool paced = true;
    /// After the scenario's end the window stays open on its last frame until it is closed.
    bool stay = false;
};

/// Shows a run in a window: pass it to RunScenarioFile.
class ScenarioView final : public RunObserver {
public:
    /// `err` takes the view's own messages (a window that does not open, a screenshot frame
    /// the run never reached).
    ScenarioView(ScenarioWindow& window, ScenarioViewOptions options, std::ostream& err);

    bool Begin(GameHost& host) override;
    FrameVerdict AfterFrame(float dt) override;
    void End(int code) override;

    int framesShown() const { return frames_; }
    bool screenshotTaken() const { return screenshotTaken_; }

private:
    /// Reads the window's events into an input of their own, away from the game's, and keeps
    /// the game's screen at what it was before. True when the window was closed.
    bool Pump();

    ScenarioWindow& window_;
    ScenarioViewOptions options_;
    std::ostream& err_;
    GameHost* host_ = nullptr;
    /// Where the window's own input goes: nothing reads it.
    InputState ignored_;
    std::chrono::steady_clock::time_point due_;
    int frames_ = 0;
    bool screenshotTaken_ = false;
    bool closed_ = false;
    bool exited_ = false;
};

}  // namespace kestrel::app
