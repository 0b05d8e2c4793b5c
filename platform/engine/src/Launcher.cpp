// The app executable's main: starts the engine framework from the app bundle and hands it
// the process, as the engine's own launcher does. None of the results is tested.

#include "foundation/NSBundle.h"
#include "runtime/AutoreleasePool.h"
#include "runtime/MessageSend.h"
#include "runtime/Strong.h"

extern "C" const char __executable_start;  // the executable's image header, from the linker

int main(int argc, char* argv[]) {
    {
        AutoreleasePool pool;
        NSBundle* bundle = NSBundle::bundleWithPath(NSBundle::mainBundle()->bundlePath().string() +
                                                    "/Frameworks/UnityFramework.framework");
        if (bundle != nullptr && !bundle->isLoaded()) bundle->load();
        Class principal = bundle != nullptr ? bundle->principalClass() : nullptr;
        auto engine =
            Strong<NSObject>::retain(msgSend<id>(principal, sel_registerName("getInstance")));
        if (msgSend<id>(engine.get(), sel_registerName("appController")) == nullptr)
            msgSend<void>(engine.get(), sel_registerName("setExecuteHeader:"),
                          static_cast<const void*>(&__executable_start));
        msgSend<void>(engine.get(), sel_registerName("runUIApplicationMainWithArgc:argv:"), argc,
                      argv);
    }
    return 0;
}
