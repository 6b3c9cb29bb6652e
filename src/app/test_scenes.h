#pragma once
/// Small scenes for the runner's own tests, registered instead of the game's with
/// `--test-scenes`: a splash (build index 0) that loads a menu (1) after 1 s, a menu with one
/// of each kind of control, and a mission (2) with the mission manager, a drivable truck, a goal
/// volume, an arm with hold buttons and a slider, and a field of loose crates.
///
/// What is where is listed in docs/scenarios.md ("Test scenes").

namespace kestrel::app {

void RegisterTestScenes();

/// Loose crates in the test mission (they make its physics load mission-like).
inline constexpr int kTestMissionCrates = 40;

}  // namespace kestrel::app
