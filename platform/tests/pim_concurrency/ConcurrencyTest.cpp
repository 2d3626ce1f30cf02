// The store under many threads and two processes at once: writers through
// the object model and readers through both faces never see half a save,
// one application object serves several threads, and a writer killed in the
// middle of its transaction leaves every committed batch whole and nothing
// of the one it was writing.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <random>
#include <thread>

#include "../pim_cedb/CedbTestSupport.h"
#include "../pim_poom/PoomTestSupport.h"
#include "ChildProcess.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::testing;

// A writer's task carries its writer's mark in its subject and, saved in the
// same transaction, in its categories: a reader that sees one without the
// other has seen half a save.
std::u16string MarkOf(const std::u16string& subject) { return subject.substr(0, subject.find(u'-')); }

class Concurrency : public PoomTest {};

TEST_F(Concurrency, WritersAndReadersOfBothFacesAtOnce) {
    constexpr int kWriters = 3, kSavesEach = 40, kReaders = 3;
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0}, walks{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&, w] {
            // Each writer has its own application object, as a thread of
            // another part of the program would.
            Ptr<IPOutlookApp2> app;
            if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                                        app.OutVoid())) ||
                FAILED(app->Logon(0))) {
                ++failures;
                return;
            }
            const std::u16string mark = u"W" + pal::FromUtf8(std::to_string(w));
            CEOID last = 0;
            for (int i = 0; i < kSavesEach; ++i) {
                Ptr<IDispatch> d;
                if (i % 3 == 2 && last) {
                    app->GetItemFromOid(last, d.Out());  // change an earlier one
                } else {
                    app->CreateItem(olTaskItem, d.Out());
                }
                Ptr<ITask> task = d.As<ITask>(IID_ITask);
                if (!task) {
                    ++failures;
                    continue;
                }
                task->put_Subject(Bstr(mark + u"-" + pal::FromUtf8(std::to_string(i))));
                task->put_Categories(Bstr(mark + u", Shared"));
                if (FAILED(task->Save())) ++failures;
                task->get_Oid(&last);
            }
        });
    }
    // Record walks: count, then seek and read, as the task loader does.
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            MountedVolume volume;
            while (writing.load()) {
                Database tasks(volume, u"Tasks Database");
                for (CEOID oid = tasks.SeekFirst(); oid; oid = tasks.SeekNext()) {
                    auto read = tasks.ReadProps({PIMPR_SUBJECT, PIMPR_CATEGORIES});
                    if (!read->oid) continue;  // deleted meanwhile
                    const std::u16string subject = read->Text(PIMPR_SUBJECT);
                    const std::u16string categories = read->Text(PIMPR_CATEGORIES);
                    if (categories != MarkOf(subject) + u", Shared") ++failures;
                }
                ++walks;
            }
        });
    }
    // One application object shared by two threads: collections and GetProps.
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            while (writing.load()) {
                Ptr<IFolder> folder;
                Ptr<IPOutlookItemCollection> items;
                if (FAILED(app_->GetDefaultFolder(olFolderTasks, folder.Out())) ||
                    FAILED(folder->get_Items(items.Out()))) {
                    ++failures;
                    return;
                }
                int count = 0;
                items->get_Count(&count);
                for (int i = 1; i <= count; ++i) {
                    Ptr<IDispatch> d;
                    if (FAILED(items->Item(i, d.Out()))) continue;
                    Ptr<IItem> item = d.As<IItem>(IID_IItem);
                    const CEPROPID ids[] = {PIMPR_SUBJECT, PIMPR_CATEGORIES};
                    CEPROPVAL* v = nullptr;
                    ULONG size = 0;
                    if (FAILED(item->GetProps(ids, CEDB_ALLOWREALLOC, 2, &v, &size, GetProcessHeap()))) {
                        ++failures;
                        continue;
                    }
                    const std::u16string subject = v[0].val.lpwstr, categories = v[1].val.lpwstr;
                    if (categories != MarkOf(subject) + u", Shared") ++failures;
                    HeapFree(GetProcessHeap(), 0, v);
                }
            }
        });
    }
    for (int w = 0; w < kWriters; ++w) threads[w].join();
    writing = false;
    for (std::size_t i = kWriters; i < threads.size(); ++i) threads[i].join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(walks.load(), 0);
    // Every writer's saves are there: two of three saves made a new task.
    Ptr<IFolder> folder;
    Ptr<IPOutlookItemCollection> items;
    ASSERT_EQ(app_->GetDefaultFolder(olFolderTasks, folder.Out()), S_OK);
    folder->get_Items(items.Out());
    int count = 0;
    items->get_Count(&count);
    EXPECT_EQ(count, kWriters * (kSavesEach - kSavesEach / 3));
}

TEST_F(Concurrency, TwoProcessesWriteAtOnce) {
    ChildProcess helper(HelperProgram("platform_pim_helper"), {}, {DeviceEnvironment(device_.Root())});
    ASSERT_TRUE(helper.Started());
    constexpr int kEach = 60;
    std::thread local([&] {
        for (int i = 0; i < kEach; ++i) {
            auto t = NewTask();
            t->put_Subject(Bstr(u"local"));
            EXPECT_EQ(t->Save(), S_OK);
        }
    });
    for (int i = 0; i < kEach; ++i) {
        ASSERT_TRUE(helper.WriteLine("new-task remote"));
        auto reply = helper.ReadLine();
        ASSERT_TRUE(reply.has_value());
        EXPECT_NE(*reply, "oid 0");
    }
    local.join();
    ASSERT_TRUE(helper.WriteLine("count-tasks"));
    EXPECT_EQ(helper.ReadLine().value_or(""), "count " + std::to_string(2 * kEach));
    helper.CloseInput();
    helper.Wait();
}

// SIGKILL at a random moment of a writer that commits batches of tasks, each
// batch one transaction: the volume is whole, every batch it reported
// committed is there, and no part of another.
TEST_F(Concurrency, AWriterKilledInTheMiddleOfASaveLosesNothingCommitted) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr int kBatch = 50;
    for (int round = 0; round < 3; ++round) {
        ChildProcess writer(HelperProgram("platform_pim_helper"), {}, {DeviceEnvironment(device_.Root())});
        ASSERT_TRUE(writer.Started());
        ASSERT_TRUE(writer.WriteLine("write-batches " + std::to_string(kBatch)));
        long reported = 0;
        const int batches = 2 + static_cast<int>(random() % 3);
        for (int b = 0; b < batches; ++b) {
            auto line = writer.ReadLine();
            ASSERT_TRUE(line.has_value());
            reported = std::stol(line->substr(line->find(' ') + 1));
        }
        // Somewhere inside the next batch's transaction.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        writer.Signal(SIGKILL);
        writer.Wait();

        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((device_.Root() / "pim.vol").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        auto scalar = [&](const char* sql) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
            std::string out = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                                  : "";
            sqlite3_finalize(s);
            return out;
        };
        EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
        const long tasks = std::stol(scalar("SELECT count(*) FROM tasks"));
        EXPECT_EQ(tasks % kBatch, 0) << "a batch was half written";
        EXPECT_GE(tasks, reported);
        EXPECT_EQ(scalar("SELECT count(*) FROM category_items"), std::to_string(2 * tasks));
        EXPECT_EQ(scalar("SELECT count(*) FROM category_items a LEFT JOIN tasks t ON t.oid = a.item_oid "
                         "WHERE t.oid IS NULL"),
                  "0");
        EXPECT_EQ(scalar("SELECT group_concat(name, ',') FROM (SELECT name FROM categories ORDER BY name)"),
                  tasks ? "Batch,Killed" : "");
        sqlite3_close(db);
    }
}

}  // namespace
