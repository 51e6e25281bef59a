#pragma once

#include <gtest/gtest.h>

#include "support/TempAssets.h"
#include "support/TestEngine.h"
#include "toolkit/Toolkit.h"
#include "toolkit/save/SaveProfiles.h"
#include "toolkit/variables/GlobalVariables.h"

namespace test {

// A headless engine with the repository's assets and the toolkit installed, its save profiles in
// a throw-away folder.
class ToolkitFixture : public ::testing::Test {
protected:
    ToolkitFixture() {
        EXPECT_TRUE(toolkit::Install(engine.Engine(), {.dataDir = dataDir.Dir(), .profile = 1}));
        engine.Log().Clear();
    }

    toolkit::GlobalVariables& Globals() { return toolkit::GlobalVariables::Require(); }
    toolkit::SaveProfiles& Profiles() { return toolkit::SaveProfiles::Require(); }

    TempAssets dataDir;
    TestEngine engine;
};

}  // namespace test
