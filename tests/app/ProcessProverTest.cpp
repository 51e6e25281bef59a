// A proof whose process cannot be started ends at once, not proved, saying why: the editor never
// waits for an outcome that cannot come.

#include <string>

#include <gtest/gtest.h>

#include "app/ProcessProver.h"

namespace {

TEST(ProcessProverTest, AProofThatCannotStartEndsNotProvedNamingTheProgram) {
    const std::string program = "/nonexistent/quarterturn";
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waited for" : "polled");
        app::ProcessProver prover(program, QT_TEST_ASSETS_DIR);
        prover.Start({"Mine.json", "Mine.solution.json", "Mine", true});
        EXPECT_FALSE(prover.Running());
        std::optional<game::LevelProver::Outcome> outcome = wait ? prover.Wait() : prover.Poll();
        ASSERT_TRUE(outcome.has_value());
        EXPECT_FALSE(outcome->proved);
        ASSERT_EQ(outcome->problems.size(), 1u);
        EXPECT_NE(outcome->problems[0].text.find(program), std::string::npos)
            << outcome->problems[0].text;
        // Given once, as any outcome is.
        EXPECT_FALSE(prover.Poll().has_value());
        EXPECT_FALSE(prover.Wait().has_value());
    }
}

}  // namespace
