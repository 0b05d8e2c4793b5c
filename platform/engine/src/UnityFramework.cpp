// The engine framework's principal class: the shared instance that the launcher starts.
// Running the application sets up the application object (the engine's app controller as
// its delegate, one window with a root view controller), plays the game script and serves
// the main run loop until nothing is left.

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>

#include "GamePlayer.h"
#include "GameScript.h"
#include "foundation/NSBundle.h"
#include "foundation/RunLoop.h"
#include "runtime/ClassBuilder.h"
#include "uikit/UIApplication.h"

namespace {

constexpr auto kDrainLimit = std::chrono::seconds(5);

class UnityFramework : public NSObject {
  public:
    const void* executeHeader = nullptr;
    Strong<NSObject> appController;
};

bool appControllerOpenURL(id, SEL, id, id, id) { return false; }

Class appControllerClass() {
    static const Class cls =
        ClassBuilder("EngineAppController", NSObjectClass())
            .instanceMethod("application:openURL:options:", &appControllerOpenURL)
            .build();
    return cls;
}

Class unityFrameworkClass();

id getInstance(id, SEL) {
    static const Strong<NSObject> shared = newObject(unityFrameworkClass());
    return shared.get();
}

id appController(id self, SEL) { return objc_cast<UnityFramework>(self)->appController.get(); }

void setExecuteHeader(id self, SEL, const void* header) {
    objc_cast<UnityFramework>(self)->executeHeader = header;
}

[[noreturn]] void stop(int status, const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "Reelwick: %s\n", message.c_str());
    std::exit(status);
}

std::string scriptText(int argc, char** argv) {
    if (argc <= 1) return std::string(engine::defaultScript());
    if (argc != 3 || std::string_view(argv[1]) != "--script")
        stop(2, "usage: Reelwick [--script FILE]");
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) stop(2, fmt::format("cannot read the script '{}'", argv[2]));
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void runApplicationMain(id self, SEL, int argc, char** argv) {
    auto* engine = objc_cast<UnityFramework>(self);
    UIApplication* application = UIApplication::sharedApplication();
    engine->appController = newObject(appControllerClass());
    application->setDelegate(engine->appController);
    application->addWindow(
        UIWindow::make(newObject<UIViewController>(UIViewController::runtimeClass())));

    try {
        std::vector<engine::Step> steps = engine::parseScript(scriptText(argc, argv));
        engine::GamePlayer(NSBundle::mainBundle()->bundlePath() / "Frameworks").play(steps);
    } catch (const engine::ScriptError& error) {
        stop(2, fmt::format("bad script: {}", error.what()));
    } catch (const std::exception& error) {
        stop(1, error.what());
    }
    RunLoop::runMainUntilIdle(kDrainLimit);
}

Class unityFrameworkClass() {
    static const Class cls =
        ClassBuilder("UnityFramework", NSObjectClass())
            .instances<UnityFramework>()
            .classMethod("getInstance", &getInstance)
            .instanceMethod("appController", &appController)
            .instanceMethod("setExecuteHeader:", &setExecuteHeader)
            .instanceMethod("runUIApplicationMainWithArgc:argv:", &runApplicationMain)
            .build();
    return cls;
}

// Registered when the framework loads, so the bundle's principal class is found by name.
[[maybe_unused]] const Class kRegisteredAtLoad = unityFrameworkClass();

}  // namespace
