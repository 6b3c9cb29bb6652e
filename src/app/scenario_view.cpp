#include "app/scenario_view.h"

#include <ostream>
#include <thread>

#include "app/host.h"
#include "engine/platform/fake_platform.h"
#include "frontend/ad_overlay.h"

namespace kestrel::app {

namespace {

/// Falling further behind than this (a slow frame, a dragged window), the pace starts afresh
/// instead of rushing to catch up.
constexpr std::chrono::milliseconds kMostBehind{250};
/// How often the window is drawn while it stays open after the run.
constexpr std::chrono::milliseconds kStayFrame{16};

}  // namespace

ScenarioView::ScenarioView(ScenarioWindow& window, ScenarioViewOptions options, std::ostream& err)
    : window_(window), options_(std::move(options)), err_(err) {}

bool ScenarioView::Pump() {
    // The window tells the platform its size when it opens and on every resize; the game keeps
    // the screen the scenario gave it.
    FakePlatform* fake = host_->fakePlatform();
    const int width = fake ? fake->screenWidth() : 0;
    const int height = fake ? fake->screenHeight() : 0;
    const frontend::FrameEvents ev = window_.PumpEvents(ignored_);
    if (fake && (fake->screenWidth() != width || fake->screenHeight() != height))
        fake->setScreenSize(width, height);
    // The window's input and its focus changes are the watcher's, not the player's.
    ignored_.Reset();
    return ev.quitRequested;
}

bool ScenarioView::Begin(GameHost& host) {
    host_ = &host;
    FakePlatform* fake = host.fakePlatform();
    const int width = fake ? fake->screenWidth() : 0;
    const int height = fake ? fake->screenHeight() : 0;
    // Opening the window tells the game's input about this machine's touch screen and mouse;
    // the scenario's device decides those.
    InputState& input = InputState::Get();
    const bool touch = input.touchSupported();
    const bool mouse = input.mousePresent();
    if (!window_.Open()) {
        err_ << "kestrel play: cannot open the game window (see the log above)\n";
        return false;
    }
    input.SetTouchSupported(touch);
    input.SetMousePresent(mouse);
    if (fake && (fake->screenWidth() != width || fake->screenHeight() != height))
        fake->setScreenSize(width, height);
    // The scripted ads are drawn as a player would see them (the headless host draws none).
    frontend::SetAdScreenSource([&host] { return host.adScreen(); });
    due_ = std::chrono::steady_clock::now();
    return true;
}

FrameVerdict ScenarioView::AfterFrame(float dt) {
    ++frames_;
    if (Pump()) {
        closed_ = true;
        return FrameVerdict::Interrupt;
    }
    window_.Render(host_->world());
    if (frames_ == options_.screenshotFrame)
        screenshotTaken_ = window_.Screenshot(options_.screenshotFile);
    if (options_.exitAfter > 0 && frames_ >= options_.exitAfter) {
        exited_ = true;
        return FrameVerdict::Stop;
    }
    if (options_.paced) {
        const auto now = std::chrono::steady_clock::now();
        due_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(dt));
        if (due_ > now) {
            std::this_thread::sleep_until(due_);
        } else if (now - due_ > kMostBehind) {
            due_ = now;
        }
    }
    return FrameVerdict::Go;
}

void ScenarioView::End(int code) {
    if (!host_)
        return;
    if (options_.screenshotFrame > 0 && frames_ < options_.screenshotFrame) {
        err_ << "kestrel play: the run ended after " << frames_ << " frames, before frame "
             << options_.screenshotFrame << ": no screenshot taken\n";
    }
    if (options_.stay && !closed_ && !exited_ && code != kInterruptedExit) {
        // The last frame again and again; the world does not move on.
        while (!Pump()) {
            window_.Render(host_->world());
            std::this_thread::sleep_for(kStayFrame);
        }
    }
    frontend::SetAdScreenSource(nullptr);
    window_.Close();
    host_ = nullptr;
}

}  // namespace kestrel::app
