/*
 * Looks beneath the SecItem calls at the SQLite database they keep in the device directory. Items
 * are made and read through the shared helpers; the files themselves are opened, inspected or
 * removed for what those calls cannot show, such as permissions, the journal mode and recovery
 * after a removal.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include "KeychainTesting.h"

namespace keychain_testing {
namespace {

using KeychainFileTest = KeychainTest;

std::filesystem::path keychainFile() { return device::directory() / "keychain.db"; }

TEST_F(KeychainFileTest, TheDatabaseAndItsLogAreTheOwnersOnlyWhateverTheUmask) {
    // A umask of 0 clears no permission bits, so the modes seen below come from the keychain's own
    // code.
    mode_t previous = ::umask(0);
    OSStatus status = add({bytes("a")}, "x");
    ::umask(previous);
    // Checked after the umask is restored, because a failed ASSERT leaves the test at once.
    ASSERT_EQ(status, errSecSuccess);

    std::filesystem::path database = keychainFile();
    // SQLite removes the log and the shared memory file when the last connection closes in the
    // usual way, so finding them relies on the keychain's connection staying open after the add.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        struct stat info {};
        ASSERT_EQ(::stat((database.string() + suffix).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }

    sqlite3* db = nullptr;
    // Write-ahead logging is recorded in the database file, so a second connection sees the mode
    // too.
    ASSERT_EQ(sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST_F(KeychainFileTest, TextsThatLookLikeSqlAreStoredAsGiven) {
    // Pasted into a statement, this text would close its string literal and start a DELETE; the
    // account below would turn a condition into one that is true for each row.
    const std::string service = "x'); DELETE FROM generic_password; --";
    Place odd{bytes("a' OR '1'='1"), service, kGroup};
    ASSERT_EQ(add({bytes("plain")}, "kept"), errSecSuccess);
    ASSERT_EQ(add(odd, "odd"), errSecSuccess);
    EXPECT_EQ(read(odd), "odd");
    EXPECT_EQ(read({bytes("a")}), std::nullopt);
    EXPECT_EQ(read({bytes("plain")}), "kept");
}

TEST_F(KeychainFileTest, AKeychainRemovedWhileOpenIsMadeAnew) {
    ASSERT_EQ(add({bytes("old")}, "1"), errSecSuccess);
    // An open connection keeps working on removed files, so the next add has to notice that the
    // path is gone for the database to exist again.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(keychainFile().string() + suffix);

    ASSERT_EQ(add({bytes("new")}, "2"), errSecSuccess);
    EXPECT_TRUE(std::filesystem::exists(keychainFile()));
    EXPECT_EQ(read({bytes("old")}), std::nullopt);
    EXPECT_EQ(read({bytes("new")}), "2");
}

TEST_F(KeychainFileTest, ItemsStayWithTheDeviceDirectoryTheyWereAddedIn) {
    ASSERT_EQ(add({bytes("first")}, "1"), errSecSuccess);
    {
        // Redirects the calls to another directory until the block ends, with the first keychain
        // already in use by this process.
        ScopedDeviceDirectory other;
        EXPECT_EQ(read({bytes("first")}), std::nullopt);
        ASSERT_EQ(add({bytes("second")}, "2"), errSecSuccess);
    }
    EXPECT_EQ(read({bytes("first")}), "1");
    EXPECT_EQ(read({bytes("second")}), std::nullopt);
}

}  // namespace
}  // namespace keychain_testing
