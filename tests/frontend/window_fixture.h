#pragma once
// Windowed front-end tests on a private Xvfb display: one display for each test suite, and the
// options of a test window (no sound, no vsync, a fixed size, interface language 0).

#include <gtest/gtest.h>

#include <memory>

#include "frontend/frontend.h"
#include "frontend/virtual_display.h"

namespace kestrel::frontend {

template <int Width, int Height>
class OnVirtualDisplay : public ::testing::Test {
protected:
    static constexpr int kDisplayWidth = Width;
    static constexpr int kDisplayHeight = Height;

    static void SetUpTestSuite() { Display() = VirtualDisplay::Start(Width, Height); }
    static void TearDownTestSuite() { Display().reset(); }

    /// For SetUp: ASSERT_TRUE(HaveDisplay()) << kNoDisplay;
    static bool HaveDisplay() { return Display() != nullptr; }
    static constexpr const char* kNoDisplay = "Xvfb is needed (scripts/deps.sh installs it)";

    static FrontendOptions WindowOptions() {
        FrontendOptions options;
        options.width = Width;
        options.height = Height;
        options.audio = false;
        options.vsync = false;
        options.resizable = false;
        options.languageIndex = [] { return 0; };
        return options;
    }

private:
    static std::unique_ptr<VirtualDisplay>& Display() {
        static std::unique_ptr<VirtualDisplay> display;
        return display;
    }
};

}  // namespace kestrel::frontend
