#include "KeychainDatabase.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "foundation/DeviceLayout.h"

namespace security {
namespace {

// Long enough for every process of the device to get its turn at writing.
constexpr int kBusyTimeoutMilliseconds = 10000;
constexpr int kJournalRetryMilliseconds = 5;

// The account is a blob, compared byte for byte; texts are compared byte for byte too.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS generic_password (
    account BLOB NOT NULL CHECK (typeof(account) = 'blob'),
    service TEXT NOT NULL,
    access_group TEXT NOT NULL,
    synchronizable INTEGER NOT NULL CHECK (synchronizable IN (0, 1)),
    data BLOB NOT NULL CHECK (typeof(data) = 'blob'),
    PRIMARY KEY (service, access_group, account, synchronizable)
) WITHOUT ROWID
)sql";

using Bytes = std::span<const std::uint8_t>;
using SqlValue = std::variant<std::int64_t, std::string_view, Bytes>;

// A statement's text and the values of its parameters, built together; values are only
// ever bound, never written into the text.
struct Sql {
    std::string text;
    std::vector<SqlValue> values;

    void add(std::string_view fragment, SqlValue value) {
        text += fragment;
        values.push_back(value);
    }
};

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw DatabaseError(fmt::format("keychain database: {}: {}", what, sqlite3_errmsg(db)));
}

// One run of a prepared statement, with its parameters bound; reset when it ends, so the
// statement can run again.
class Execution {
  public:
    Execution(sqlite3* db, sqlite3_stmt* statement, const std::vector<SqlValue>& values)
        : db_(db), statement_(statement) {
        int index = 0;
        for (const SqlValue& value : values) bind(++index, value);
    }
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;
    ~Execution() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

    // SQLITE_ROW, SQLITE_DONE or SQLITE_CONSTRAINT_PRIMARYKEY; throws on any other result.
    int step() {
        int result = sqlite3_step(statement_);
        if (result != SQLITE_ROW && result != SQLITE_DONE && result != SQLITE_CONSTRAINT_PRIMARYKEY)
            fail(db_, "step");
        return result;
    }

    KeychainItem item() const {
        return {blob(0), text(1), text(2), sqlite3_column_int64(statement_, 3) != 0, blob(4)};
    }

  private:
    void bind(int index, const SqlValue& value) {
        int result = std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int64_t>) {
                    return sqlite3_bind_int64(statement_, index, v);
                } else if constexpr (std::is_same_v<V, std::string_view>) {
                    // A null pointer would bind NULL, not the empty text.
                    return sqlite3_bind_text64(statement_, index, v.empty() ? "" : v.data(),
                                               v.size(), SQLITE_STATIC, SQLITE_UTF8);
                } else {
                    // Likewise: zero bytes are a blob of length zero, not NULL.
                    if (v.empty()) return sqlite3_bind_zeroblob(statement_, index, 0);
                    return sqlite3_bind_blob64(statement_, index, v.data(), v.size(),
                                               SQLITE_STATIC);
                }
            },
            value);
        if (result != SQLITE_OK) fail(db_, "bind");
    }

    PropertyValue::Data blob(int column) const {
        auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
        auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
        return bytes == nullptr ? PropertyValue::Data()
                                : PropertyValue::Data(bytes, bytes + length);
    }

    std::string text(int column) const {
        auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
        return chars == nullptr ? std::string() : std::string(chars, length);
    }

    sqlite3* db_;
    sqlite3_stmt* statement_;
};

void appendFilter(Sql& sql, const ItemFilter& filter) {
    std::string_view joiner = " WHERE ";
    auto join = [&] { sql.text += std::exchange(joiner, " AND "); };
    if (filter.account) {
        join();
        sql.add("account = ?", Bytes(*filter.account));
    }
    if (filter.service) {
        join();
        sql.add("service = ?", *filter.service);
    }
    if (filter.accessGroups) {
        join();
        sql.text += "access_group IN (";
        std::string_view separator;
        for (const std::string& group : *filter.accessGroups) {
            sql.text += std::exchange(separator, ", ");
            sql.add("?", group);
        }
        sql.text += ")";
    }
    join();
    sql.add("synchronizable = ?", std::int64_t{filter.synchronizable});
}

// The connections that forked children inherited. SQLite forbids using a connection across a
// fork, and closing one in the child could disturb the parent's locks and log, so each is
// left as it is, and reachable, for the process's life.
void abandon(sqlite3* db) {
    static auto* inherited = new std::vector<sqlite3*>();
    inherited->push_back(db);
}

}  // namespace

void KeychainDatabase::use(const std::function<void(KeychainDatabase&)>& work) {
    static std::mutex mutex;
    static std::unique_ptr<KeychainDatabase> current;
    std::lock_guard lock(mutex);
    std::filesystem::path path = device::keychainFile();
    if (current && (current->owner_ != ::getpid() || !current->isAt(path))) current.reset();
    if (!current) current = std::make_unique<KeychainDatabase>(std::move(path));
    work(*current);
}

KeychainDatabase::KeychainDatabase(std::filesystem::path path)
    : path_(std::move(path)), owner_(::getpid()) {
    // Made here with the keychain's mode; SQLite gives its journal files the same mode.
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError(fmt::format("keychain database: cannot create {}: {}", path_.string(),
                                        std::strerror(errno)));
    struct stat info {};
    ::fstat(fd, &info);
    file_ = {info.st_dev, info.st_ino};
    ::close(fd);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_EXRESCODE,
                        nullptr) != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError(
            fmt::format("keychain database: cannot open {}: {}", path_.string(), message));
    }
    try {
        sqlite3_busy_timeout(db_, kBusyTimeoutMilliseconds);
        std::string mode;
        auto readMode = [](void* into, int, char** values, char**) {
            *static_cast<std::string*>(into) = values[0] != nullptr ? values[0] : "";
            return 0;
        };
        // Turning a new database's journal into a write-ahead log takes a lock that SQLite's
        // busy handler does not wait for, so another process opening it at once is waited
        // for here, as long as the handler would.
        int result = SQLITE_OK;
        for (int waited = 0;; waited += kJournalRetryMilliseconds) {
            result = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", readMode, &mode, nullptr);
            if ((result & 0xff) != SQLITE_BUSY || waited >= kBusyTimeoutMilliseconds) break;
            sqlite3_sleep(kJournalRetryMilliseconds);
        }
        if (result != SQLITE_OK) fail(db_, "journal mode");
        if (mode != "wal")
            throw DatabaseError("keychain database: the journal cannot be a write-ahead log");
        // Each finished call is on disk before it answers.
        if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(db_, "set-up");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

bool KeychainDatabase::isAt(const std::filesystem::path& path) const {
    struct stat info {};
    return path == path_ && ::stat(path.c_str(), &info) == 0 &&
           std::pair(info.st_dev, info.st_ino) == file_;
}

KeychainDatabase::~KeychainDatabase() {
    if (owner_ != ::getpid()) {
        abandon(db_);
        return;
    }
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

bool KeychainDatabase::insert(const KeychainItem& item) {
    Sql sql{
        "INSERT INTO generic_password (account, service, access_group, synchronizable, data) "
        "VALUES (?, ?, ?, ?, ?)",
        {Bytes(item.account), item.service, item.accessGroup, std::int64_t{item.synchronizable},
         Bytes(item.data)}};
    Execution run(db_, prepare(sql.text), sql.values);
    return run.step() != SQLITE_CONSTRAINT_PRIMARYKEY;
}

std::vector<KeychainItem> KeychainDatabase::select(const ItemFilter& filter,
                                                   std::optional<int> limit) {
    Sql sql{"SELECT account, service, access_group, synchronizable, data FROM generic_password",
            {}};
    appendFilter(sql, filter);
    // A negative limit is none.
    sql.add(" ORDER BY service, access_group, account, synchronizable LIMIT ?",
            std::int64_t{limit.value_or(-1)});
    Execution run(db_, prepare(sql.text), sql.values);
    std::vector<KeychainItem> items;
    while (run.step() == SQLITE_ROW) items.push_back(run.item());
    return items;
}

std::optional<int> KeychainDatabase::update(const ItemFilter& filter, const ItemChanges& changes) {
    Sql sql{"UPDATE generic_password SET ", {}};
    std::string_view separator;
    auto set = [&](std::string_view assignment, SqlValue value) {
        sql.text += std::exchange(separator, ", ");
        sql.add(assignment, value);
    };
    if (changes.account) set("account = ?", Bytes(*changes.account));
    if (changes.service) set("service = ?", *changes.service);
    if (changes.accessGroup) set("access_group = ?", *changes.accessGroup);
    if (changes.synchronizable) set("synchronizable = ?", std::int64_t{*changes.synchronizable});
    if (changes.data) set("data = ?", Bytes(*changes.data));
    appendFilter(sql, filter);
    Execution run(db_, prepare(sql.text), sql.values);
    // The statement is undone whole when any changed item would equal another.
    if (run.step() == SQLITE_CONSTRAINT_PRIMARYKEY) return std::nullopt;
    return sqlite3_changes(db_);
}

int KeychainDatabase::remove(const ItemFilter& filter) {
    Sql sql{"DELETE FROM generic_password", {}};
    appendFilter(sql, filter);
    Execution run(db_, prepare(sql.text), sql.values);
    run.step();
    return sqlite3_changes(db_);
}

sqlite3_stmt* KeychainDatabase::prepare(const std::string& text) {
    if (auto found = statements_.find(text); found != statements_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size() + 1),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        fail(db_, "prepare");
    statements_.emplace(text, statement);
    return statement;
}

}  // namespace security
