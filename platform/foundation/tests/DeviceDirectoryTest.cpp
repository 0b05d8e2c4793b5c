#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <string>

#include "foundation/DeviceDirectory.h"
#include "foundation/DeviceLayout.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

// Sets an environment variable, or removes it given none, for the object's life.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        set(value);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() { set(previous_); }

  private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }

    const char* name_;
    std::optional<std::string> previous_;
};

unsigned modeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class DeviceDirectoryTest : public testing::Test {
  protected:
    ScopedDeviceDirectory scratch_;
    const std::filesystem::path root_ = scratch_.path();
};

TEST_F(DeviceDirectoryTest, DefaultsToAFolderUnderTheUsersDataDirectory) {
    ScopedVariable noDevice(device::kDirectoryVariable, std::nullopt);
    ScopedVariable home("HOME", (root_ / "home").string());
    {
        ScopedVariable data("XDG_DATA_HOME", (root_ / "data").string());
        EXPECT_EQ(device::directory(), root_ / "data" / "reelwick-device");
    }
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(unset == nullptr ? "no XDG_DATA_HOME" : "empty XDG_DATA_HOME");
        ScopedVariable data("XDG_DATA_HOME",
                            unset != nullptr ? std::optional<std::string>(unset) : std::nullopt);
        EXPECT_EQ(device::directory(), root_ / "home" / ".local" / "share" / "reelwick-device");
    }
    EXPECT_EQ(modeOf(root_ / "data" / "reelwick-device"), 0700u);
    EXPECT_EQ(modeOf(root_ / "home" / ".local" / "share" / "reelwick-device"), 0700u);
}

TEST_F(DeviceDirectoryTest, IsMadeOwnerOnlyWhateverItIsCalled) {
    const mode_t umask = ::umask(0);
    const std::pair<std::string, std::filesystem::path> cases[] = {
        {(root_ / "plain").string(), root_ / "plain"},
        {(root_ / "trailing").string() + "/", root_ / "trailing"},
        {(root_ / "a" / "b" / "nested").string(), root_ / "a" / "b" / "nested"},
        {"relative", root_ / "cwd" / "relative"},
    };
    std::filesystem::create_directories(root_ / "cwd");
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(root_ / "cwd");
    for (const auto& [variable, made] : cases) {
        SCOPED_TRACE(variable);
        ScopedVariable chosen(device::kDirectoryVariable, variable);
        EXPECT_NO_THROW({
            EXPECT_EQ(std::filesystem::absolute(device::directory()), made);
            EXPECT_EQ(modeOf(device::temporaryDirectory()), 0700u);
            EXPECT_EQ(modeOf(device::notificationStore()), 0700u);
        });
        EXPECT_EQ(modeOf(made), 0700u);
    }
    std::filesystem::current_path(cwd);
    ::umask(umask);
}

TEST_F(DeviceDirectoryTest, AFileInTheWayIsAnError) {
    std::ofstream(root_ / "file") << "not a directory";
    ScopedVariable chosen(device::kDirectoryVariable, (root_ / "file").string());
    EXPECT_THROW(device::directory(), std::filesystem::filesystem_error);
}

}  // namespace
