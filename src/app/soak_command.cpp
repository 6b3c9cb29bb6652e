/*
 * Plays a headless game with random input, frame by frame, and prints what was done and what the
 * game logged. RunSoak builds the host, hooks the log, then alternates Monkey::Play, which writes
 * into the shared InputState, with GameHost::Frame, which runs the game on it. The monkey draws
 * every choice from one seeded generator, so adding, removing or reordering a draw changes the
 * rest of the run for a given seed. The monkey, the log listener and the frame loop all add to the
 * same SoakTotals.
 */
#include "app/soak_command.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "app/host.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/input/key_code.h"
#include "engine/platform/platform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace kestrel::app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFingers = 3;
// Build indices looked at for registered scenes.
constexpr int kMaxBuildIndex = 64;

// Remembers which fingers, keys and mouse button it has down, so that each later move or release
// matches an earlier press.
class Monkey {
public:
    Monkey(GameHost& host, std::uint32_t seed, SoakTotals& totals)
        : host_(host), rng_(seed), totals_(totals) {
        // The list is built once, here: scenes must be registered before the monkey is
        // constructed, or they are never picked.
        for (int i = 0; i < kMaxBuildIndex; ++i) {
            if (SceneManager::IsRegistered(i))
                scenes_.push_back(i);
        }
    }

    /// Writes this frame's input.
    void Play() {
        InputState& in = InputState::Get();
        // At least one pixel, so the random ranges below stay valid if the platform reports a size
        // of zero.
        const float w = static_cast<float>(std::max(1, Platform::Get().screenWidth()));
        const float h = static_cast<float>(std::max(1, Platform::Get().screenHeight()));
        if (Chance(0.08))
            Touch(in, w, h);
        // A finger put down a moment ago by Touch may already move in the same frame. Steps are at
        // most 40 pixels per axis, and clamping keeps the finger on the screen.
        for (auto& [id, at] : fingers_) {
            if (Chance(0.3)) {
                at = Vector2(Clamp(at.x + Uniform(-40, 40), 0, w),
                             Clamp(at.y + Uniform(-40, 40), 0, h));
                in.TouchMove(id, at);
            }
        }
        // The release sits in the else branch, so a click is never let go in the frame that
        // pressed it. After that each frame has an even chance of releasing it.
        if (Chance(0.02)) {
            in.MouseMove(Vector2(Uniform(0, w), Uniform(0, h)));
            in.MouseButtonDown(0);
            mouseDown_ = true;
            ++totals_.clicks;
        } else if (mouseDown_ && Chance(0.5)) {
            in.MouseButtonUp(0);
            mouseDown_ = false;
        }
        if (Chance(0.05))
            Key(in);
        // erase returns the next iterator, so the loop advances by itself only when nothing was
        // erased. At 5% per frame a key stays down for about 20 frames on average.
        for (auto it = held_.begin(); it != held_.end();) {
            if (Chance(0.05)) {
                in.KeyUp(*it);
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
        if (Chance(0.03)) {
            const int controller = static_cast<int>(Below(2));
            const auto axis =
                static_cast<ControllerAxis>(Below(static_cast<int>(ControllerAxis::Count)));
            in.SetControllerAxis(controller, axis, Uniform(-1.0f, 1.0f));
            ++totals_.controller;
        }
        if (Chance(0.001))
            in.ControllerDisconnected(static_cast<int>(Below(2)));
        if (Chance(0.01))
            in.SetAcceleration(Vector3(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1.5f, 0)));
        // The second branch brings the game back after about 20 frames on average. With the toggle
        // alone it would stay in the background for some 2000.
        if (Chance(0.0005)) {
            host_.SetBackground(!host_.inBackground());
            ++totals_.backgrounds;
        } else if (host_.inBackground() && Chance(0.05)) {
            host_.SetBackground(false);
        }
        // The counter starts at 1, so the very first frame loads a scene. Later gaps are 300 to
        // 1799 frames, about 5 to 30 seconds of game time at 60 frames per second.
        if (--untilSceneChange_ <= 0) {
            untilSceneChange_ = 300 + static_cast<int>(Below(1500));
            if (!scenes_.empty()) {
                const int index = scenes_[Below(static_cast<int>(scenes_.size()))];
                // Everything is let go before the load, so no press made by the monkey stays down
                // across the scene change.
                ReleaseAll(in);
                host_.LoadScene(index);
                // A set, so loading the same scene twice adds two to sceneLoads but one to the
                // scenes visited.
                visited_.insert(index);
                ++totals_.sceneLoads;
            }
        }
    }

    int visited() const { return static_cast<int>(visited_.size()); }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    // Gives 0 to n - 1, since the distribution includes both ends. n must be at least 1, which is
    // why callers check for empty lists first.
    std::size_t Below(int n) {
        return static_cast<std::size_t>(std::uniform_int_distribution<int>(0, n - 1)(rng_));
    }
    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

    // Half the touches go to a control that is up (the centre of a selectable's rect), the
    // rest anywhere; a finger already down lifts instead.
    void Touch(InputState& in, float w, float h) {
        const int id = static_cast<int>(Below(kFingers));
        if (auto it = fingers_.find(id); it != fingers_.end()) {
            // Lifts at the last known position, and is not counted: totals_.touches holds only the
            // touches that went down.
            in.TouchUp(id, it->second);
            fingers_.erase(it);
            return;
        }
        Vector2 at(Uniform(0, w), Uniform(0, h));
        if (Chance(0.5)) {
            std::vector<Vector2> targets;
            for (GameObject* o : host_.world().AllObjects()) {
                Selectable* s = o->GetComponent<Selectable>();
                RectTransform* rt = o->GetComponent<RectTransform>();
                if (s && rt && s->IsInteractable()) {
                    const Rect r = rt->ScreenRect();
                    targets.emplace_back(r.x + r.width / 2, r.y + r.height / 2);
                }
            }
            // With no usable control on screen the random point drawn above stands.
            if (!targets.empty())
                at = targets[Below(static_cast<int>(targets.size()))];
        }
        in.TouchDown(id, at);
        fingers_[id] = at;
        ++totals_.touches;
    }

    void Key(InputState& in) {
        // Mostly the game's own keys, now and then any key.
        static const KeyCode kGameKeys[] = {
            KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
            KeyCode::W,       KeyCode::A,         KeyCode::S,         KeyCode::D,
            KeyCode::Space,   KeyCode::Escape,    KeyCode::Return,    KeyCode::C,
            KeyCode::F1,      KeyCode::R,         KeyCode::Q,         KeyCode::E,
        };
        KeyCode k = kGameKeys[Below(static_cast<int>(std::size(kGameKeys)))];
        if (Chance(0.2)) {
            // Gives 1 to Count - 1, leaving out the key code 0. Mouse buttons are dropped before
            // anything is counted, because Play drives the mouse through its own calls and
            // mouseDown_.
            k = static_cast<KeyCode>(1 + Below(static_cast<int>(KeyCode::Count) - 1));
            if (k == KeyCode::Mouse0 || k == KeyCode::Mouse1 || k == KeyCode::Mouse2)
                return;
        }
        // Picking a held key releases it, so held_ never has to record a second press of the same
        // key.
        if (held_.contains(k)) {
            in.KeyUp(k);
            held_.erase(k);
        } else {
            in.KeyDown(k);
            held_.insert(k);
        }
        ++totals_.keys;
    }

    void ReleaseAll(InputState& in) {
        for (const auto& [id, at] : fingers_)
            in.TouchUp(id, at);
        fingers_.clear();
        for (KeyCode k : held_)
            in.KeyUp(k);
        held_.clear();
        if (mouseDown_)
            in.MouseButtonUp(0);
        mouseDown_ = false;
    }

    GameHost& host_;
    // The standard distributions may differ between standard libraries, so a seed repeats a run
    // only with the same one.
    std::mt19937 rng_;
    SoakTotals& totals_;
    std::vector<int> scenes_;
    std::set<int> visited_;
    std::map<int, Vector2> fingers_;
    std::set<KeyCode> held_;
    bool mouseDown_ = false;
    int untilSceneChange_ = 1;
};

}  // namespace

int RunSoak(const SoakOptions& options, std::ostream& out, SoakTotals* totalsOut) {
    const auto started = std::chrono::steady_clock::now();
    SoakTotals totals;
    HostOptions ho;
    ho.mode = HostMode::Headless;
    ho.dataDir = options.dataDir;
    ho.testScenes = options.testScenes;
    ho.seed = options.seed;
    GameHost host(ho);
    // The echo is off so the game's own lines don't mix with the report. Restore turns it on
    // again.
    Debug::SetEcho(false);
    Debug::ClearCaptured();
    // Lines are counted as they come: the capture keeps only the newest of a long run.
    Debug::SetListener([&totals](const LogLine& line) {
        totals.errors += line.level == LogLevel::Error ? 1 : 0;
        totals.warnings += line.level == LogLevel::Warning ? 1 : 0;
    });
    // The listener refers to the local totals, so it must be removed before they go. Being
    // declared after the host, this guard runs before the host is destroyed, and also when an
    // exception leaves the function.
    struct Restore {
        ~Restore() {
            Debug::SetListener(nullptr);
            Debug::SetEcho(true);
        }
    } restore;
    Monkey monkey(host, options.seed, totals);
    host.Launch();
    for (std::int64_t f = 0; f < options.frames; ++f) {
        monkey.Play();
        // Play comes first so that this frame sees the input just written.
        host.Frame(kFrame);
        ++totals.frames;
        // The first test also guards the remainder against division by zero. The line is flushed
        // at once, so the last progress stays visible if a later frame hangs.
        if (options.reportEvery > 0 && totals.frames % options.reportEvery == 0) {
            out << "soak: frame " << totals.frames << ", scene " << SceneManager::activeBuildIndex()
                << ", time scale " << Time::timeScale() << ", " << host.world().AllObjects().size()
                << " objects, " << totals.sceneLoads << " scene loads" << std::endl;
        }
    }
    // Quitting before the summary lets errors logged on the way out count too.
    host.Quit();
    totals.scenesVisited = monkey.visited();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "soak: seed " << options.seed << ", " << totals.frames << " frames, "
        << totals.sceneLoads << " scene loads over " << totals.scenesVisited << " scenes, "
        << totals.touches << " touches, " << totals.clicks << " clicks, " << totals.keys
        << " keys, " << totals.controller << " controller moves, " << totals.backgrounds
        << " trips to the background; the game logged " << totals.errors << " errors and "
        << totals.warnings << " warnings; " << seconds << " s\n";
    if (totalsOut)
        *totalsOut = totals;
    return 0;
}

void AddSoakCommand(CLI::App& app) {
    // The options are shared because CLI11 keeps references to these fields and fills them when it
    // parses, after this function has returned. The callback's copies of the pointers keep them
    // alive.
    auto options = std::make_shared<SoakOptions>();
    auto dataDir = std::make_shared<std::string>();
    CLI::App* soak = app.add_subcommand(
        "soak", "Drive the game headless with random input over every scene (a monkey test)");
    soak->add_option("--seed", options->seed, "Seed of the random input (and of the game)");
    soak->add_option("--frames", options->frames, "Frames to run")
        ->check(CLI::Range(std::int64_t{0}, std::int64_t{1'000'000'000}));
    soak->add_option("--data-dir", *dataDir,
                     "Data directory for progress.db (default: the store runs in memory)");
    soak->add_option("--report-every", options->reportEvery, "A progress line every N frames")
        ->check(CLI::NonNegativeNumber);
    soak->add_flag("--test-scenes", options->testScenes,
                   "Use the runner's own test scenes instead of the game's");
    soak->callback([options, dataDir] {
        options->dataDir = *dataDir;
        const int code = RunSoak(*options, std::cout);
        std::cout.flush();
        // CLI11 carries an exit code out of a callback as an exception, so the output is flushed
        // before it is thrown.
        if (code != 0)
            throw CLI::RuntimeError(code);
    });
}

}  // namespace kestrel::app
