#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/NSFileManager.h"
#include "foundation/testing/PropertyValuePrinter.h"
#include "foundation/testing/ScopedDeviceDirectory.h"

namespace {

std::string contentOf(const std::filesystem::path& file) {
    std::ifstream stream(file);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class NSFileManagerTest : public ::testing::Test {
  protected:
    void write(const std::filesystem::path& file, const std::string& content) {
        std::ofstream(file) << content;
    }

    ScopedDeviceDirectory device_;
    std::filesystem::path dir_ = device_.path();
    NSFileManager* files_ = NSFileManager::defaultManager();
};

TEST_F(NSFileManagerTest, MovesAFileOrDirectoryIntoPlace) {
    write(dir_ / "download.tmp", "media");
    ASSERT_TRUE(files_->moveItemAtPath(dir_ / "download.tmp", dir_ / "download.tmp.jpg"));
    EXPECT_FALSE(files_->fileExistsAtPath(dir_ / "download.tmp"));
    EXPECT_EQ(contentOf(dir_ / "download.tmp.jpg"), "media");

    std::filesystem::create_directories(dir_ / "folder" / "inner");
    ASSERT_TRUE(files_->moveItemAtPath(dir_ / "folder", dir_ / "moved"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "moved" / "inner"));
}

TEST_F(NSFileManagerTest, MoveFailsWithoutReplacingAnything) {
    write(dir_ / "source", "new");
    write(dir_ / "taken", "old");
    std::filesystem::create_directories(dir_ / "taken-folder");
    struct MoveCase {
        const char* name;
        std::filesystem::path source;
        std::filesystem::path destination;
        std::int64_t code;
    };
    const MoveCase cases[] = {
        {"missing source", dir_ / "absent", dir_ / "anywhere", NSFileNoSuchFileError},
        {"existing destination file", dir_ / "source", dir_ / "taken", NSFileWriteFileExistsError},
        {"existing destination folder", dir_ / "source", dir_ / "taken-folder",
         NSFileWriteFileExistsError},
        {"missing destination folder", dir_ / "source", dir_ / "no" / "such",
         NSFileNoSuchFileError},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Strong<NSError> error;
        EXPECT_FALSE(files_->moveItemAtPath(c.source, c.destination, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain(), NSCocoaErrorDomain);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->userInfo().at(NSSourceFilePathErrorKey), PropertyValue(c.source.string()));
        EXPECT_EQ(error->userInfo().at(NSDestinationFilePathErrorKey),
                  PropertyValue(c.destination.string()));
    }
    EXPECT_EQ(contentOf(dir_ / "source"), "new");
    EXPECT_EQ(contentOf(dir_ / "taken"), "old");
    EXPECT_FALSE(files_->moveItemAtPath(dir_ / "source", dir_ / "taken"));  // no error asked for
}

TEST_F(NSFileManagerTest, RemovesFilesAndTrees) {
    write(dir_ / "file", "x");
    std::filesystem::create_directories(dir_ / "tree" / "a" / "b");
    write(dir_ / "tree" / "a" / "b" / "leaf", "y");
    EXPECT_TRUE(files_->removeItemAtPath(dir_ / "file"));
    EXPECT_TRUE(files_->removeItemAtPath(dir_ / "tree"));
    EXPECT_FALSE(files_->fileExistsAtPath(dir_ / "file"));
    EXPECT_FALSE(files_->fileExistsAtPath(dir_ / "tree"));

    Strong<NSError> error;
    EXPECT_FALSE(files_->removeItemAtPath(dir_ / "file", &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), NSFileNoSuchFileError);
}

TEST_F(NSFileManagerTest, TemporaryDirectoryIsInsideTheDeviceDirectory) {
    std::filesystem::path temporary = files_->temporaryDirectory();
    EXPECT_EQ(temporary, dir_ / "tmp");
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
}

}  // namespace
