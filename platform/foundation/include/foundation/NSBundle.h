// NSBundle: a bundle directory (an app, an app extension, a framework): its information
// property list ("Info.plist" at the bundle's top), its identifier and its executable,
// which can be loaded into the process, and its principal class.
//
// Bundles live for the process's life, one object per directory; every function may run
// on any thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "foundation/NSError.h"
#include "foundation/PropertyValue.h"
#include "runtime/Strong.h"

class NSBundle : public NSObject {
  public:
    static Class runtimeClass();

    // The bundle of the running program: the nearest ancestor ".app" or ".appex" directory
    // of its executable, or the path set by overrideMainBundlePath. A program outside any
    // bundle gets a bundle with no path, an empty information dictionary and no identifier.
    // The main bundle counts as loaded: its code is the running program.
    static NSBundle* mainBundle();

    // The bundle at a directory (the same object for every spelling of the path); null when
    // there is no directory there.
    static NSBundle* bundleWithPath(const std::filesystem::path& path);

    // Makes mainBundle() the bundle at `path` (which need not exist yet), or, given none,
    // the running program's again; answers the previous override. For tests, which are
    // plain programs; see foundation/testing/ScopedMainBundle.h.
    static std::optional<std::filesystem::path> overrideMainBundlePath(
        std::optional<std::filesystem::path> path);

    // The nearest ancestor directory of `executable` whose name ends ".app" or ".appex";
    // empty when there is none.
    static std::filesystem::path bundlePathForExecutable(const std::filesystem::path& executable);

    // Empty for the main bundle of a program outside any bundle.
    const std::filesystem::path& bundlePath() const { return path_; }

    // The information property list, read on first use and kept; empty when the file is
    // missing, unreadable or not a dictionary.
    const PropertyValue::Dictionary& infoDictionary() const;
    const PropertyValue* objectForInfoDictionaryKey(const std::string& key) const;
    // "CFBundleIdentifier" when it is a text, else null.
    const std::string* bundleIdentifier() const;

    // The bundle's path joined with "CFBundleExecutable"; empty when that is not a text.
    std::filesystem::path executablePath() const;

    // Loads the executable (once; RTLD_NOW | RTLD_GLOBAL), so that the classes it declares
    // register with the runtime. False, with the reason in *error when asked for, when there
    // is no executable or it cannot be loaded; a later call tries again.
    bool load(Strong<NSError>* error = nullptr);
    bool isLoaded() const { return loaded_.load(std::memory_order_acquire); }

    // The runtime class named by "NSPrincipalClass", after loading the bundle; null when the
    // bundle cannot be loaded, names no class or names one that is not registered.
    Class principalClass();

  private:
    static NSBundle* bundleAt(const std::filesystem::path& path);

    std::filesystem::path path_;
    mutable std::once_flag infoRead_;
    mutable PropertyValue::Dictionary info_;
    std::mutex loadMutex_;
    std::atomic<bool> loaded_{false};
};
