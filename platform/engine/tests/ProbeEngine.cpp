// A stand-in engine framework for the launcher's test: it reports every message that the
// launcher sends it on stdout.

#include <cstdio>
#include <cstdlib>

#include "runtime/ClassBuilder.h"
#include "runtime/Strong.h"

namespace {

class ProbeEngine : public NSObject {};

Class probeClass();

id getInstance(id, SEL) {
    static const Strong<NSObject> shared = newObject(probeClass());
    std::printf("getInstance\n");
    return shared.get();
}

id appController(id self, SEL) {
    std::printf("appController\n");
    return std::getenv("PROBE_HAS_CONTROLLER") != nullptr ? self : nullptr;
}

void setExecuteHeader(id, SEL, const void* header) {
    std::printf("setExecuteHeader %s\n", header ? "set" : "null");
}

void run(id, SEL, int argc, char** argv) {
    std::printf("run argc=%d", argc);
    for (int i = 0; i < argc; ++i) std::printf(" [%s]", argv[i]);
    std::printf("\n");
}

Class probeClass() {
    static const Class cls = ClassBuilder("UnityFramework", NSObjectClass())
                                 .instances<ProbeEngine>()
                                 .classMethod("getInstance", &getInstance)
                                 .instanceMethod("appController", &appController)
                                 .instanceMethod("setExecuteHeader:", &setExecuteHeader)
                                 .instanceMethod("runUIApplicationMainWithArgc:argv:", &run)
                                 .build();
    return cls;
}

[[maybe_unused]] const bool kLoaded = [] {
    probeClass();
    std::printf("engine loaded\n");
    return true;
}();

}  // namespace
