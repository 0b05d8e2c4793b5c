// ScopedRedirectBundle: for the object's life, the main bundle is a new app bundle in
// `directory` whose Info.plist names `redirectScheme` as the sign-in redirect scheme (or
// names none); then the previous main bundle is back. For tests, which run outside any
// bundle. Throws plist::Error when the bundle cannot be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/PropertyList.h"
#include "foundation/testing/ScopedMainBundle.h"
#include "signin/SignInClient.h"

class ScopedRedirectBundle {
  public:
    ScopedRedirectBundle(const std::filesystem::path& directory,
                         std::optional<std::string> redirectScheme)
        : mainBundle_(writeBundle(directory / "Reelwick.app", std::move(redirectScheme))) {}

  private:
    static std::filesystem::path writeBundle(const std::filesystem::path& bundle,
                                             std::optional<std::string> redirectScheme) {
        PropertyValue::Dictionary info{{"CFBundleIdentifier", "com.quenfold.reelwick"},
                                       {"CFBundleExecutable", "Reelwick"}};
        if (redirectScheme) info.emplace(kSignInRedirectSchemeKey, std::move(*redirectScheme));
        plist::writeFile(bundle / "Info.plist", PropertyValue(std::move(info)), plist::Format::xml);
        return bundle;
    }

    ScopedMainBundle mainBundle_;
};
