#include "foundation/NSBundle.h"

#include <dlfcn.h>

#include <map>

#include "foundation/PropertyList.h"
#include "runtime/ClassBuilder.h"

namespace {

struct Bundles {
    std::mutex mutex;
    std::map<std::filesystem::path, NSBundle*> byPath;
    std::optional<std::filesystem::path> mainOverride;
};

// Kept for the process's life, like the bundles in it.
Bundles& bundles() {
    static Bundles* all = new Bundles;
    return *all;
}

std::filesystem::path normalized(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::path canonical =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path), ignored);
    return (canonical.empty() ? path : canonical).lexically_normal();
}

std::string bundleName(const std::filesystem::path& path) { return path.stem().string(); }

Strong<NSError> loadError(std::int64_t code, const std::string& message,
                          const std::filesystem::path& file, const char* reason) {
    PropertyValue::Dictionary info{{NSLocalizedDescriptionKey, message}};
    if (!file.empty()) info.emplace(NSFilePathErrorKey, file.string());
    if (reason != nullptr) info.emplace(NSDebugDescriptionErrorKey, reason);
    return NSError::make(NSCocoaErrorDomain, code, std::move(info));
}

}  // namespace

Class NSBundle::runtimeClass() {
    static const Class cls =
        ClassBuilder("NSBundle", NSObjectClass()).instances<NSBundle>().build();
    return cls;
}

NSBundle* NSBundle::bundleAt(const std::filesystem::path& path) {
    std::filesystem::path key = path.empty() ? path : normalized(path);
    Bundles& all = bundles();
    std::lock_guard lock(all.mutex);
    NSBundle*& bundle = all.byPath[key];
    if (bundle == nullptr) {
        bundle = objc_cast<NSBundle>(class_createInstance(runtimeClass()));
        bundle->path_ = key;
    }
    return bundle;
}

NSBundle* NSBundle::mainBundle() {
    std::optional<std::filesystem::path> chosen;
    {
        Bundles& all = bundles();
        std::lock_guard lock(all.mutex);
        chosen = all.mainOverride;
    }
    static const std::filesystem::path running = [] {
        std::error_code error;
        std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::filesystem::path() : bundlePathForExecutable(executable);
    }();
    NSBundle* bundle = bundleAt(chosen ? *chosen : running);
    bundle->loaded_.store(true, std::memory_order_release);
    return bundle;
}

NSBundle* NSBundle::bundleWithPath(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_directory(path, error)) return nullptr;
    return bundleAt(path);
}

std::optional<std::filesystem::path> NSBundle::overrideMainBundlePath(
    std::optional<std::filesystem::path> path) {
    Bundles& all = bundles();
    std::lock_guard lock(all.mutex);
    return std::exchange(all.mainOverride, std::move(path));
}

std::filesystem::path NSBundle::bundlePathForExecutable(const std::filesystem::path& executable) {
    for (std::filesystem::path directory = executable.parent_path();
         !directory.empty() && directory != directory.parent_path();
         directory = directory.parent_path()) {
        std::filesystem::path extension = directory.extension();
        if (extension == ".app" || extension == ".appex") return directory;
    }
    return {};
}

const PropertyValue::Dictionary& NSBundle::infoDictionary() const {
    std::call_once(infoRead_, [this] {
        if (path_.empty()) return;
        try {
            std::optional<PropertyValue> info = plist::readFile(path_ / "Info.plist");
            if (info && info->dictionary() != nullptr) info_ = *info->dictionary();
        } catch (const plist::Error&) {
            // A bundle whose property list cannot be read has no information.
        }
    });
    return info_;
}

const PropertyValue* NSBundle::objectForInfoDictionaryKey(const std::string& key) const {
    const PropertyValue::Dictionary& info = infoDictionary();
    auto found = info.find(key);
    return found == info.end() ? nullptr : &found->second;
}

const std::string* NSBundle::bundleIdentifier() const {
    const PropertyValue* identifier = objectForInfoDictionaryKey("CFBundleIdentifier");
    return identifier != nullptr ? identifier->string() : nullptr;
}

std::filesystem::path NSBundle::executablePath() const {
    const PropertyValue* name = objectForInfoDictionaryKey("CFBundleExecutable");
    if (path_.empty() || name == nullptr || name->string() == nullptr || name->string()->empty())
        return {};
    return path_ / *name->string();
}

bool NSBundle::load(Strong<NSError>* error) {
    std::lock_guard lock(loadMutex_);
    if (isLoaded()) return true;
    std::filesystem::path executable = executablePath();
    std::error_code missing;
    if (executable.empty() || !std::filesystem::is_regular_file(executable, missing)) {
        if (error != nullptr)
            *error = loadError(NSFileNoSuchFileError,
                               "The bundle \u201c" + bundleName(path_) +
                                   "\u201d couldn\u2019t be loaded because its executable "
                                   "couldn\u2019t be located.",
                               executable, nullptr);
        return false;
    }
    // The handle is never closed: classes registered by the image stay valid for the process.
    if (::dlopen(executable.c_str(), RTLD_NOW | RTLD_GLOBAL) == nullptr) {
        if (error != nullptr)
            *error = loadError(
                NSExecutableLoadError,
                "The bundle \u201c" + bundleName(path_) + "\u201d couldn\u2019t be loaded.",
                executable, ::dlerror());
        return false;
    }
    loaded_.store(true, std::memory_order_release);
    return true;
}

Class NSBundle::principalClass() {
    if (!load()) return nullptr;
    const PropertyValue* name = objectForInfoDictionaryKey("NSPrincipalClass");
    if (name == nullptr || name->string() == nullptr) return nullptr;
    return NSClassFromString(*name->string());
}
