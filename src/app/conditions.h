#pragma once
/// Conditions of `expect`, `wait-until` and `work ... until`: what to look at in the running
/// game, and the comparison it must pass.
///
///     active PauseBtn                    inactive LevelCompleteDialogue
///     exists Truck                       missing Crate(Clone)
///     audio paused                       audio playing
///     banner shown                       ad-overlay hidden
///     quit
///     scene == 2                         timescale == 0
///     store int Cash >= 500              static GameManagerzz.LevelClear == true
///     field Truck CarController.speed > 10
///     text RealReward == ":500"          position Truck == 10 0 5 within 0.5

#include <optional>
#include <string>
#include <vector>

#include "app/scenario_syntax.h"
#include "app/world_query.h"

namespace kestrel {
class World;
}

namespace kestrel::app {

enum class SubjectKind {
    // Unary: no comparison.
    Active,
    Inactive,
    Exists,
    Missing,
    /// The game asked to quit (Application.Quit).
    Quit,
    /// Some banner of the stand-in ad service is on screen / none is.
    BannerShown,
    BannerHidden,
    /// The stand-in's full-screen ad overlay is up / is not.
    AdOverlayShown,
    AdOverlayHidden,
    AudioPaused,
    AudioPlaying,
    // Compared.
    Scene,
    TimeScale,
    Time,
    Frame,
    StoreInt,
    StoreFloat,
    StoreString,
    Static,
    Field,
    Text,
    Sprite,
    Fill,
    ColorOf,
    Interactable,
    WidgetValue,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Events,
    Log,
    LogContaining,
    Sounds,
    Opened,
};

struct Condition {
    SubjectKind kind = SubjectKind::Scene;
    /// The object looked at (subjects on an object).
    std::string object;
    /// Key, static or field path, event, log text, clip or address.
    std::string name;
    /// ".x" of position/rotation subjects, without the dot.
    std::string part;
    CompareOp op = CompareOp::Eq;
    Literal expected;
    std::optional<double> tolerance;
    /// As written, for messages.
    std::string text;

    bool unary() const { return kind <= SubjectKind::AudioPlaying; }
};

/// Reads a condition from the cursor (it stops before an unquoted `timeout`). Errors are the
/// scenario's: unknown subject, missing or bad value, an operator that cannot apply.
bool ParseCondition(TokenCursor& cursor, Condition& out, std::string& error);

struct Evaluation {
    bool holds = false;
    /// What was found, for the failure message.
    std::string found;
    /// Set when the condition cannot be evaluated (missing or ambiguous object, no such field
    /// or component, values that do not compare): the scenario is at fault.
    std::string error;
};

/// What the counting conditions (events, log, log-containing, sounds, opened) leave out after
/// `counts from-here`: the entries kept at that moment. A count is then the entries found now
/// less those in the baseline (never below 0).
struct CountBaseline {
    std::vector<std::string> events;
    std::vector<std::string> log;
    std::vector<std::string> sounds;
    std::vector<std::string> opened;

    /// Everything the game has kept so far.
    static CountBaseline Now();
};

/// Evaluates against the running game. Reads only: the game's state is not touched. With
/// `since`, the counting conditions count only what came after it.
Evaluation Evaluate(const Condition& condition, World& world, const CountBaseline* since = nullptr);

}  // namespace kestrel::app
