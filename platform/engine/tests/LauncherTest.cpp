#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct ProbeRun {
    std::string output;
    int status;
};

ProbeRun runProbe(const std::string& prefix) {
    std::string command = prefix + " '" PROBE_EXECUTABLE "' first 'second word' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ProbeRun run{{}, -1};
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    run.status = ::pclose(pipe);
    return run;
}

TEST(Launcher, StartsTheEngineFromTheBundleWithMainsArguments) {
    ProbeRun run = runProbe("env -u PROBE_HAS_CONTROLLER");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output,
              "engine loaded\n"
              "getInstance\n"
              "appController\n"
              "setExecuteHeader set\n"
              "run argc=3 [" PROBE_EXECUTABLE "] [first] [second word]\n");
}

TEST(Launcher, LeavesAnExistingAppControllerAlone) {
    ProbeRun run = runProbe("env PROBE_HAS_CONTROLLER=1");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.find("setExecuteHeader"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("run argc=3"), std::string::npos) << run.output;
}

}  // namespace
