// flagvault_query of 1,000 stored keys and flagvault_set of 1,000 stored items, each beside
// the same lookups or writes made with SQLite prepared statements straight on the keychain's
// database, in the same run; prints the ratios.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Flagvault/Flagvault.h"
#include "foundation/DeviceDirectory.h"
#include "foundation/testing/ScopedDeviceDirectory.h"
#include "security/AccessGroups.h"

namespace {

constexpr int kCount = 1000;
constexpr const char* kService = "com.quenfold.Flagvault";
constexpr const char* kGroup = "group.com.quenfold.debugconfig";
// The keychain's file in the device directory, and its table (platform/security).
constexpr const char* kKeychainFile = "keychain.db";

struct Workload {
    std::vector<std::string> keys;
    std::vector<std::string> payloads;  // each key's value data, as the store writes it
    std::string queryRequest;
    std::string setRequest;
};

const Workload& workload() {
    static const Workload work = [] {
        Workload made;
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (int i = 0; i < kCount; ++i) {
            std::string key = fmt::format("debug.flag.{:04}", i);
            std::string value = fmt::format("value of flag {}", i);
            items.push_back({{"key", key}, {"type", "String"}, {"value", value}});
            made.payloads.push_back(
                nlohmann::ordered_json{{"type", "String"}, {"value", value}}.dump());
            made.keys.push_back(std::move(key));
        }
        made.queryRequest = nlohmann::ordered_json{{"keys", made.keys}}.dump();
        made.setRequest = nlohmann::ordered_json{{"items", items}}.dump();
        return made;
    }();
    return work;
}

// A connection of its own to the keychain's database, set up as the keychain sets up its own.
class DirectDatabase {
  public:
    DirectDatabase() {
        std::string path = (device::directory() / kKeychainFile).string();
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_busy_timeout(db_, 10000) != SQLITE_OK ||
            sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
            fail("open");
        select_ = prepare(
            "SELECT data FROM generic_password WHERE account = ? AND service = ? AND access_group "
            "= ? "
            "AND synchronizable = 0 LIMIT 1");
        upsert_ = prepare(
            "INSERT INTO generic_password (account, service, access_group, synchronizable, data) "
            "VALUES (?, ?, ?, 0, ?) ON CONFLICT (service, access_group, account, synchronizable) "
            "DO UPDATE SET data = excluded.data");
    }
    DirectDatabase(const DirectDatabase&) = delete;
    DirectDatabase& operator=(const DirectDatabase&) = delete;
    ~DirectDatabase() {
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    std::string read(const std::string& key) {
        bindPlace(select_, key);
        std::string data;
        if (sqlite3_step(select_) == SQLITE_ROW)
            data.assign(static_cast<const char*>(sqlite3_column_blob(select_, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
        sqlite3_reset(select_);
        return data;
    }

    void write(const std::string& key, const std::string& payload) {
        bindPlace(upsert_, key);
        sqlite3_bind_blob64(upsert_, 4, payload.data(), payload.size(), SQLITE_STATIC);
        if (sqlite3_step(upsert_) != SQLITE_DONE) fail("write");
        sqlite3_reset(upsert_);
    }

  private:
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK)
            fail("prepare");
        return statement;
    }

    void bindPlace(sqlite3_stmt* statement, const std::string& key) {
        sqlite3_bind_blob64(statement, 1, key.data(), key.size(), SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, kService, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, kGroup, -1, SQLITE_STATIC);
    }

    [[noreturn]] void fail(const char* what) {
        fmt::print(stderr, "keychain database: {}: {}\n", what, sqlite3_errmsg(db_));
        std::exit(1);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_FlagvaultQuery(benchmark::State& state) {
    const Workload& work = workload();
    for (auto _ : state) {
        char* answer = flagvault_query(work.queryRequest.c_str());
        benchmark::DoNotOptimize(answer);
        std::free(answer);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FlagvaultQuery)->Unit(benchmark::kMillisecond);

void BM_SQLiteQuery(benchmark::State& state) {
    const Workload& work = workload();
    DirectDatabase db;
    for (auto _ : state) {
        for (const std::string& key : work.keys) {
            std::string data = db.read(key);
            benchmark::DoNotOptimize(data);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SQLiteQuery)->Unit(benchmark::kMillisecond);

// Every key is stored already, so each set replaces a payload, as a game's repeated sets do.
void BM_FlagvaultSet(benchmark::State& state) {
    const Workload& work = workload();
    for (auto _ : state) flagvault_set(work.setRequest.c_str());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_FlagvaultSet)->Unit(benchmark::kMillisecond);

void BM_SQLiteSet(benchmark::State& state) {
    const Workload& work = workload();
    DirectDatabase db;
    for (auto _ : state)
        for (int i = 0; i < kCount; ++i) db.write(work.keys[i], work.payloads[i]);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_SQLiteSet)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration, in seconds, for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

void printRatio(const RecordingReporter& reporter, const char* what, const std::string& flagvault,
                const std::string& direct) {
    auto mine = reporter.seconds.find(flagvault);
    auto theirs = reporter.seconds.find(direct);
    if (mine == reporter.seconds.end() || theirs == reporter.seconds.end()) return;
    fmt::print("{} of {} keys, Flagvault / direct SQLite: {:.2f}\n", what, kCount,
               mine->second / theirs->second);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ScopedDeviceDirectory device;
    security::ScopedAccessGroups groups({kGroup});
    flagvault_set(workload().setRequest.c_str());

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printRatio(reporter, "query", "BM_FlagvaultQuery", "BM_SQLiteQuery");
    printRatio(reporter, "set", "BM_FlagvaultSet", "BM_SQLiteSet");
    return 0;
}
