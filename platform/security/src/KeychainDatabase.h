// The device's keychain: one SQLite database in the device directory, shared by every
// process of the device. Each process keeps one connection, opened on first use and opened
// anew when the device directory changes, when the file is replaced or removed, and in a
// forked child.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ItemDictionary.h"

struct sqlite3;
struct sqlite3_stmt;

namespace security {

struct KeychainItem {
    PropertyValue::Data account;
    std::string service;
    std::string accessGroup;
    bool synchronizable = false;
    PropertyValue::Data data;
};

// The items a search matches: those equal to it in every attribute it names.
struct ItemFilter {
    std::optional<PropertyValue::Data> account;
    std::optional<std::string> service;
    std::optional<std::vector<std::string>> accessGroups;  // one of these; none: any group
    bool synchronizable = false;
};

struct ItemChanges {
    std::optional<PropertyValue::Data> account;
    std::optional<std::string> service;
    std::optional<std::string> accessGroup;
    std::optional<bool> synchronizable;
    std::optional<PropertyValue::Data> data;
};

// The database could not be opened or a statement failed (busy beyond the time-out,
// full disk, damaged file).
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Each operation is one statement, so one transaction: it takes effect whole or not at all.
// Throws DatabaseError.
class KeychainDatabase {
  public:
    // Runs `work` with this process's connection, one call of the process at a time.
    static void use(const std::function<void(KeychainDatabase&)>& work);

    explicit KeychainDatabase(std::filesystem::path path);
    KeychainDatabase(const KeychainDatabase&) = delete;
    KeychainDatabase& operator=(const KeychainDatabase&) = delete;
    ~KeychainDatabase();

    // False, storing nothing, when an item with the same unique attributes exists.
    bool insert(const KeychainItem& item);
    // The matching items, at most `limit` of them unless `limit` is none.
    std::vector<KeychainItem> select(const ItemFilter& filter, std::optional<int> limit);
    // The number of items changed; none, changing nothing, when two would become equal.
    std::optional<int> update(const ItemFilter& filter, const ItemChanges& changes);
    // The number of items deleted.
    int remove(const ItemFilter& filter);

  private:
    // True while `path` is the file this connection opened.
    bool isAt(const std::filesystem::path& path) const;
    // A statement of this text, prepared once for the connection's life.
    sqlite3_stmt* prepare(const std::string& text);

    std::filesystem::path path_;
    std::pair<dev_t, ino_t> file_;
    pid_t owner_;
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace security
