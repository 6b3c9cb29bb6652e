// The monkey soak: a short run over every scene of the game with random touches, keys,
// controller input and scene changes ends, visits the scenes and logs no error; the same seed
// does the same.

#include <gtest/gtest.h>

#include <sstream>

#include "app/soak_command.h"
#include "engine/core/log.h"

namespace kestrel::app {
namespace {

TEST(Soak, AShortRunOverEveryScene) {
    SoakOptions options;
    options.seed = 11;
    options.frames = 6000;
    std::ostringstream out;
    SoakTotals totals;
    ASSERT_EQ(RunSoak(options, out, &totals), 0);
    EXPECT_EQ(totals.frames, 6000);
    EXPECT_GE(totals.sceneLoads, 3);
    EXPECT_GE(totals.scenesVisited, 2);
    EXPECT_GT(totals.touches, 0);
    EXPECT_GT(totals.keys, 0);
    EXPECT_GT(totals.controller, 0);
    EXPECT_EQ(totals.errors, 0) << out.str();
    EXPECT_NE(out.str().find("soak: seed 11, 6000 frames"), std::string::npos) << out.str();

    SoakTotals again;
    std::ostringstream out2;
    RunSoak(options, out2, &again);
    EXPECT_EQ(again.sceneLoads, totals.sceneLoads);
    EXPECT_EQ(again.touches, totals.touches);
    EXPECT_EQ(again.keys, totals.keys);
}

}  // namespace
}  // namespace kestrel::app
