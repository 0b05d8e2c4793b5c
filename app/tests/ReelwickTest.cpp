// The app bundle end to end: the launcher starts the engine, which plays the game script
// against the plug-ins, loaded from the bundle by name.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/DeviceState.h"
#include "foundation/testing/RunProgram.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

class ReelwickTest : public ::testing::Test {
  protected:
    ProgramOutcome reelwick(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), REELWICK_EXECUTABLE);
        return runProgram(std::move(arguments), scratch_.path());
    }

    std::string script(const std::string& text) {
        std::filesystem::path path = scratch_.path() / "script.txt";
        std::ofstream(path) << text;
        return path.string();
    }

    ScopedDeviceDirectory scratch_;
    ScopedDeviceDirectory device_;  // made last, so the one the app sees
};

TEST_F(ReelwickTest, TheDefaultScriptShowsEveryPlugInAtWork) {
    device::installScheme("tweakport");
    device::installScheme("sharingapp");
    ProgramOutcome run = reelwick();
    ASSERT_EQ(run.status, 0) << run.err;
    const char* expected[] = {
        "callback onSuccess {\"idTokenString\":\"sample-id-token.for-the-player\"}\n",
        "call flagvault_isAvailable -> true\n",
        "-> {\"items\":[{\"key\":\"reels\",\"type\":\"Int\",\"value\":\"5\"},"
        "{\"key\":\"turbo\",\"type\":\"Bool\",\"value\":\"true\"}]}\n",
        "-> {\"items\":[{\"key\":\"reels\",\"type\":\"Int\",\"value\":\"5\"}]}\n",
        "call picpostHelper_shareImage <166 bytes> -> true\n",
        "call googleSignIn_signOut\n",
    };
    for (const char* line : expected)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    EXPECT_NE(run.err.find("[GoogleSignIn - VERBOSE] Url is handled by SignInClient"),
              std::string::npos)
        << run.err;
}

TEST_F(ReelwickTest, ScriptsRunAsGivenAndABadLineStopsWithItsNumber) {
    ProgramOutcome run = reelwick({"--script", script("call flagvault_isAvailable\n"
                                                      "call flagvault_query '{\"keys\":[]}'\n")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "call flagvault_isAvailable -> false\ncall flagvault_query \"{\\\"keys\\\":[]}\" -> "
              "{\"items\":[]}\n");

    run = reelwick({"--script", script("call flagvault_clear\n\ncall flagvault_set 42\n")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "nothing runs before the whole script reads";
    EXPECT_NE(run.err.find("line 3: wrong arguments for flagvault_set"), std::string::npos)
        << run.err;

    run = reelwick({"--script", "/no/such/script"});
    EXPECT_EQ(run.status, 2);
}

}  // namespace
