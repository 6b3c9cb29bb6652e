#pragma once
/// Scenario files: one command per line, read in full before anything runs, so a mistake
/// anywhere in the file stops the run before its first frame. The commands are described in
/// docs/scenarios.md.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::app {

class ScenarioRunner;

enum class StepStatus {
    Ok,
    /// The game is not as expected (an expectation, a control that cannot be reached, an
    /// autopilot that gave up).
    Failed,
    /// The scenario is at fault (an object that is not there or not unique, a field that does
    /// not exist, values that cannot be compared).
    Malformed,
};

struct StepResult {
    StepStatus status = StepStatus::Ok;
    std::string message;

    static StepResult Ok() { return {}; }
    static StepResult Fail(std::string m) { return {StepStatus::Failed, std::move(m)}; }
    static StepResult Bad(std::string m) { return {StepStatus::Malformed, std::move(m)}; }
};

struct Step {
    int line = 0;
    /// The command as written (comment and surrounding space removed).
    std::string text;
    /// An expectation: a failure is reported and the run goes on.
    bool expectation = false;
    std::function<StepResult(ScenarioRunner&)> run;
};

struct Scenario {
    std::string file;
    std::vector<Step> steps;
    /// "file:line: why", one per malformed line.
    std::vector<std::string> errors;
};

/// Reads a scenario from its text; `file` names it in messages.
Scenario ParseScenario(std::string_view text, const std::string& file);

/// Every command word, for messages and the docs.
const std::vector<std::string>& ScenarioCommands();

}  // namespace kestrel::app
