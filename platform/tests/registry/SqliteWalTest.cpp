// The switch to write-ahead logging while another connection has the file:
// SQLite refuses it at once, without its busy handler, so a store opened
// while another process opens the same file must wait and try again.
#include "storage/SqliteWal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempDevice.h"

namespace {

using namespace std::chrono_literals;

struct Connection {
    explicit Connection(const std::filesystem::path& file) {
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(db, 10000);
    }
    ~Connection() { sqlite3_close_v2(db); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3* db = nullptr;
};

TEST(SqliteWal, ConnectionsOpeningOneNewFileTogetherAllGetTheLog) {
    constexpr int kRounds = 20;
    constexpr int kOpeners = 12;
    pal::testing::TempFolder folder;
    for (int round = 0; round < kRounds; ++round) {
        const std::filesystem::path file = folder.Path() / ("store" + std::to_string(round) + ".db");
        std::atomic<int> ready{0};
        std::atomic<int> failed{0};
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i) {
            openers.emplace_back([&] {
                Connection connection(file);
                ++ready;
                while (ready.load() < kOpeners) std::this_thread::yield();
                if (pal::EnableWriteAheadLog(connection.db, 10000) != SQLITE_OK ||
                    connection.Exec("CREATE TABLE IF NOT EXISTS t(x)") != SQLITE_OK)
                    ++failed;
            });
        }
        for (std::thread& t : openers) t.join();
        ASSERT_EQ(failed.load(), 0) << "round " << round;
    }
}

TEST(SqliteWal, AFileAlreadyInWalTakesNoLock) {
    pal::testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "store.db";
    Connection first(file);
    ASSERT_EQ(pal::EnableWriteAheadLog(first.db, 10000), SQLITE_OK);
    ASSERT_EQ(first.Exec("CREATE TABLE t(x); BEGIN EXCLUSIVE;"), SQLITE_OK);
    // With no time to wait at all, while another connection writes.
    Connection second(file);
    EXPECT_EQ(pal::EnableWriteAheadLog(second.db, 0), SQLITE_OK);
    first.Exec("COMMIT");
}

}  // namespace
