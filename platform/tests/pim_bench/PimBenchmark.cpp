// Benchmarks of the PIM store.
//
// Contacts: 10,000 contacts read with the contact list's properties (record
// id, file-as, last name, preferred number and the 21 numbers and
// addresses) by a plain SQLite query of the same rows and columns, through
// the record databases (the list loader's seek-and-read walk, unsorted and
// in file-as order), and through the object model (collection, Item,
// IItem::GetProps). The record-database walk is to stay within twice the
// plain read.
//
// Calendar: a month restricted with its recurrences expanded, over 100 to
// 3,000 recurring series: the time per month and how it grows with them.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <memory>
#include <random>
#include <string>

#include "TempDevice.h"
#include "pim/store/ItemDraft.h"
#include "pim/store/PimTime.h"
#include "platform/cedb.h"
#include "platform/kernel.h"
#include "platform/poom.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::pim;

// This is also the number of rows that the contact benchmarks must count in an iteration. Any
// other total marks the run as failed, so a read that skips records cannot pass as a fast one.
constexpr int kContacts = 10000;

// The order matters. The record id must stay first because the value loops start at index 1 to
// pass over it, and kPlainSql must name its columns in this same order. A property added here
// needs its column there.
constexpr CEPROPID kListIds[] = {PIMPR_OID,
                                 PIMPR_FILEAS,
                                 PIMPR_LAST_NAME,
                                 PIMPR_SMARTPROP,
                                 PIMPR_EMAIL1_ADDRESS,
                                 PIMPR_EMAIL2_ADDRESS,
                                 PIMPR_EMAIL3_ADDRESS,
                                 PIMPR_IM1_ADDRESS,
                                 PIMPR_IM2_ADDRESS,
                                 PIMPR_IM3_ADDRESS,
                                 PIMPR_MOBILE_TELEPHONE_NUMBER,
                                 PIMPR_BUSINESS_TELEPHONE_NUMBER,
                                 PIMPR_BUSINESS2_TELEPHONE_NUMBER,
                                 PIMPR_HOME_TELEPHONE_NUMBER,
                                 PIMPR_HOME2_TELEPHONE_NUMBER,
                                 PIMPR_PAGER_NUMBER,
                                 PIMPR_CAR_TELEPHONE_NUMBER,
                                 PIMPR_RADIO_TELEPHONE_NUMBER,
                                 PIMPR_COMPANY_TELEPHONE_NUMBER,
                                 PIMPR_ASSISTANT_TELEPHONE_NUMBER,
                                 PIMPR_SMS,
                                 PIMPR_MMS,
                                 PIMPR_BUSINESS_FAX_NUMBER,
                                 PIMPR_HOME_FAX_NUMBER,
                                 PIMPR_WEB_PAGE};
// The value is 25, and it also bounds the column loop of the plain read, so the query has to
// select exactly that many columns.
constexpr int kListCount = static_cast<int>(std::size(kListIds));
// The same properties as columns, for the plain read.
constexpr const char* kPlainSql =
    "SELECT oid, file_as, last_name, smart_prop, email1, email2, email3, im1, im2, im3, mobile_phone, business_phone, "
    "business2_phone, home_phone, home2_phone, pager, car_phone, radio_phone, company_phone, assistant_phone, sms, "
    "mms, business_fax, home_fax, web_page FROM contacts ORDER BY oid";

// One device for the whole run.
pal::testing::TempDevice& TheDevice() {
    // The device is made on first use and is not deleted, so it stays in place for the benchmarks
    // that run later and for the application object that App keeps.
    static auto* device = new pal::testing::TempDevice();
    return *device;
}

// Each contact benchmark calls this first, so any of them can run alone through a filter. The flag
// makes later calls return at once, and the 10,000 contacts are not added twice.
void MakeContacts() {
    static bool made = false;
    if (made) return;
    made = true;
    // The device has to exist before the session is opened on its store.
    TheDevice();
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    // The fixed seed makes the names the same in each run, so timings of different runs are taken
    // over the same data.
    std::mt19937 random(42);
    // One transaction spans the whole loop, so the contacts are committed together and not one by
    // one, which would make the preparation much slower.
    WriteTransaction transaction(*session);
    (void)transaction.Begin();
    for (int i = 0; i < kContacts; ++i) {
        ItemDraft c = ItemDraft::New(ItemKind::Contact);
        auto text = [&](CEPROPID id, const std::string& v) { (void)c.Set(id, PropValue::Text(pal::FromUtf8(v))); };
        text(PIMPR_FIRST_NAME, "First" + std::to_string(random() % 5000));
        // With 8,000 possible last names for 10,000 contacts some names must repeat, so the
        // file-as order has entries that share a last name.
        text(PIMPR_LAST_NAME, "Last" + std::to_string(random() % 8000));
        text(PIMPR_EMAIL1_ADDRESS, "person" + std::to_string(i) + "@example.com");
        text(PIMPR_MOBILE_TELEPHONE_NUMBER, "+1 555 " + std::to_string(1000000 + i));
        // Odd contacts get a home number, and those not divisible by three get a business number,
        // so the reads also meet absent values. Contact 0 has neither, 1 has both, 2 only the
        // business one and 3 only the home one.
        if (i % 2) text(PIMPR_HOME_TELEPHONE_NUMBER, "+1 555 " + std::to_string(2000000 + i));
        if (i % 3) text(PIMPR_BUSINESS_TELEPHONE_NUMBER, "+1 555 " + std::to_string(3000000 + i));
        (void)c.Save(*session);
    }
    (void)transaction.Commit();
}

// The baseline for the other reads. Opening the file and preparing the statement happen before the
// timed loop, so an iteration costs only the stepping and the fetching of column values.
void PlainSqliteRead(benchmark::State& state) {
    MakeContacts();
    sqlite3* db = nullptr;
    sqlite3_open_v2((TheDevice().Root() / "pim.vol").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kPlainSql, -1, &statement, nullptr);
    for (auto _ : state) {
        long rows = 0;
        std::size_t chars = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            chars += static_cast<std::size_t>(sqlite3_column_int64(statement, 0) & 1);
            for (int c = 1; c < kListCount; ++c) {
                // The text must be fetched before its size is asked, because
                // sqlite3_column_bytes16 then reports the length of that UTF-16 form. A NULL
                // column gives a null pointer and adds nothing.
                const void* text = sqlite3_column_text16(statement, c);
                if (text) chars += static_cast<std::size_t>(sqlite3_column_bytes16(statement, c));
            }
        }
        // Rewinds the prepared statement, so that the next iteration starts again at the first
        // row.
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(chars);
        if (rows != kContacts) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    // The library multiplies this counter by the iterations and divides by the time. An iteration
    // of 50 ms would show as 10,000 / 0.05 = 200,000 records/s.
    state.counters["records/s"] = benchmark::Counter(kContacts, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(PlainSqliteRead)->Unit(benchmark::kMillisecond);

// Shared body of the two record database benchmarks. The volume is mounted once outside the
// timing, while opening and closing the database belong to the timed pass, so the cost of setting
// up a sort order is included.
void RecordDatabaseWalk(benchmark::State& state, bool sorted) {
    MakeContacts();
    CEGUID guid{};
    WCHAR vol[] = u"pim.vol";
    CeMountDBVolEx(&guid, vol, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID);
    std::vector<BYTE> buffer(20480);
    // The read call takes a pointer to ids that are not const, hence this copy of the constant
    // list.
    CEPROPID ids[std::size(kListIds)];
    std::copy(std::begin(kListIds), std::end(kListIds), ids);
    for (auto _ : state) {
        SORTORDERSPECEX sort{};
        sort.wVersion = SORTORDERSPECEX_VERSION;
        sort.wNumProps = 1;
        sort.rgPropID[0] = PIMPR_FILEAS;
        sort.rgdwFlags[0] = CEDB_SORT_CASEINSENSITIVE;
        // Zero together with a name opens the database by name. The call writes the id it found
        // back here, so the variable is set anew for each pass.
        CEOID oid = 0;
        WCHAR name[] = u"Contacts Database";
        HANDLE h = CeOpenDatabaseInSession(nullptr, &guid, &oid, name, sorted ? &sort : nullptr, 0, nullptr);
        long rows = 0;
        std::size_t chars = 0;
        // The database is opened without CEDB_AUTOINCREMENT, so a read leaves the cursor where it
        // is and the seek by 1 moves it on. A seek that finds no record returns 0 and ends the
        // walk.
        for (CEOID r = CeSeekDatabaseEx(h, CEDB_SEEK_BEGINNING, 0, 0, nullptr); r;
             r = CeSeekDatabaseEx(h, CEDB_SEEK_CURRENT, 1, 0, nullptr)) {
            // The count, pointer and size are set again for each record because the call can write
            // to them. Reallocation is not allowed here, so a record that did not fit in 20,480
            // bytes would be skipped and show up in the row count.
            WORD count = kListCount;
            LPBYTE p = buffer.data();
            DWORD size = static_cast<DWORD>(buffer.size());
            if (!CeReadRecordPropsEx(h, 0, &count, ids, &p, &size, nullptr)) continue;
            ++rows;
            auto* values = reinterpret_cast<CEPROPVAL*>(p);
            for (int c = 1; c < kListCount; ++c) {
                // The type is part of the property id. Only a value that was found and is a string
                // is counted, and chars grows by one for it, not by its length.
                if (!(values[c].wFlags & CEDB_PROPNOTFOUND) && TypeFromPropID(values[c].propid) == CEVT_LPWSTR) {
                    chars += 1;
                }
            }
        }
        CloseHandle(h);
        benchmark::DoNotOptimize(chars);
        if (rows != kContacts) state.SkipWithError("wrong record count");
    }
    CeUnmountDBVol(&guid);
    state.counters["records/s"] = benchmark::Counter(kContacts, benchmark::Counter::kIsIterationInvariantRate);
}
// BENCHMARK registers functions that take just the state, so these two wrappers fix the sorted
// argument.
void RecordDatabaseRead(benchmark::State& state) { RecordDatabaseWalk(state, false); }
void RecordDatabaseReadFileAsOrder(benchmark::State& state) { RecordDatabaseWalk(state, true); }
BENCHMARK(RecordDatabaseRead)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordDatabaseReadFileAsOrder)->Unit(benchmark::kMillisecond);

// Creates the application object and logs on once, on first use, and keeps it for the rest of the
// run. Both users call MakeContacts or MakeSeries beforehand, so the device is there before the
// logon.
IPOutlookApp2* App() {
    static IPOutlookApp2* app = [] {
        IPOutlookApp2* a = nullptr;
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                         reinterpret_cast<void**>(&a));
        a->Logon(0);
        return a;
    }();
    return app;
}

// Reads the same properties through the layers of the object model: folder, collection, item and
// then one GetProps call. The folder and collection are fetched again in each iteration and are
// part of the time.
void ObjectModelRead(benchmark::State& state) {
    MakeContacts();
    // The buffer is made of 64-bit elements so that it is aligned for the CEPROPVAL array placed
    // at its start. It has the same 20,480 bytes as the record database walk.
    std::vector<std::uint64_t> buffer(20480 / 8);
    for (auto _ : state) {
        IFolder* folder = nullptr;
        IPOutlookItemCollection* items = nullptr;
        App()->GetDefaultFolder(olFolderContacts, &folder);
        folder->get_Items(&items);
        int count = 0;
        items->get_Count(&count);
        long rows = 0;
        // Collection indexes start at 1, so the last item is at count itself.
        for (int i = 1; i <= count; ++i) {
            IDispatch* d = nullptr;
            if (FAILED(items->Item(i, &d))) continue;
            IItem* item = nullptr;
            d->QueryInterface(IID_IItem, reinterpret_cast<void**>(&item));
            auto* values = reinterpret_cast<CEPROPVAL*>(buffer.data());
            ULONG size = static_cast<ULONG>(buffer.size() * 8);
            if (SUCCEEDED(item->GetProps(kListIds, 0, kListCount, &values, &size, nullptr))) ++rows;
            // QueryInterface added a reference of its own, so both the item and the dispatch
            // pointer have to be released.
            item->Release();
            d->Release();
        }
        items->Release();
        folder->Release();
        if (rows != kContacts) state.SkipWithError("wrong item count");
    }
    state.counters["records/s"] = benchmark::Counter(kContacts, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ObjectModelRead)->Unit(benchmark::kMillisecond);

// The calendar: `series` recurring series from a year ago (weekly, daily,
// monthly and month-nth ones, some ending, some with exceptions) and some
// plain appointments.
void MakeSeries(int series) {
    // Counts the series made so far over all calls. A call for 300 after one for 100 adds only the
    // 200 that are lacking, and the loop below goes on from this number.
    static int made = 0;
    TheDevice();
    if (made >= series) return;
    Status s;
    StoreSession* session = StoreSession::ForThread(&s);
    // The seed moves with the count, so a later batch does not repeat the random values of the
    // first: the first batch uses 7, and one that starts at 100 uses 107.
    std::mt19937 random(7 + made);
    const std::int64_t start = DayOfCivil(2025, 6, 2);
    WriteTransaction transaction(*session);
    (void)transaction.Begin();
    for (; made < series; ++made) {
        ItemDraft a = ItemDraft::New(ItemKind::Appointment);
        const std::int64_t day = start + static_cast<std::int64_t>(random() % 60);
        // Starts fall from 08:00 to 17:59: 480 minutes plus a random 0 to 599.
        const LocalTicks at = StartOfDay(day) + (8 * 60 + static_cast<int>(random() % 600)) * kTicksPerMinute;
        (void)a.Set(PIMPR_SUBJECT, PropValue::Text(u"Series " + pal::FromUtf8(std::to_string(made))));
        (void)a.Set(PIMPR_START, PropValue::Number(at));
        (void)a.Set(PIMPR_END, PropValue::Number(at + 45 * kTicksPerMinute));
        RecurrenceRule r;
        r.startDay = day;
        // The remainder picks the pattern, so the four kinds stay evenly mixed at any size. Inside
        // a case the other remainders vary the rule: made = 5 is daily with an interval of 1 + 5 %
        // 3 = 3 days.
        switch (made % 4) {
            case 0:
                r.type = RecurrenceType::Weekly;
                r.dayOfWeekMask = 1 << (made % 7);
                break;
            case 1:
                r.type = RecurrenceType::Daily;
                r.interval = 1 + made % 3;
                break;
            case 2:
                r.type = RecurrenceType::Monthly;
                // The day is at most 28, so it exists in February too. For made = 6 it is the 7th.
                r.dayOfMonth = 1 + made % 28;
                break;
            default:
                r.type = RecurrenceType::MonthNth;
                r.dayOfWeekMask = 62;
                r.instance = 1 + made % 5;
                break;
        }
        // Every fifth series stops after 200 occurrences. A daily one with interval 1, such as
        // made = 45, has run out before June 2026, while made = 5 with its interval of 3 days
        // spans about 600 days and still reaches that month.
        if (made % 5 == 0) {
            r.end = RecurrenceEnd::AfterCount;
            r.occurrences = 200;
        }
        (void)a.SetRecurrence(r);
        (void)a.Save(*session);
        // The exception needs the object id, so it comes after the save. Multiples of ten are also
        // multiples of five, so these series have 200 occurrences and the third one, which is
        // deleted here, exists.
        if (made % 10 == 0) {
            AppointmentException e;
            e.originalStart = a.OccurrenceStartOn(*RecurrenceExpander(*a.Recurrence()).NthDay(3));
            e.deleted = true;
            (void)SaveOccurrence(*session, a.Oid(), e);
        }
        // The plain appointment lies 400 days after the series start, which is between 7 July and
        // 4 September 2026. It is therefore a row that the June restriction has to leave out.
        ItemDraft plain = ItemDraft::New(ItemKind::Appointment);
        (void)plain.Set(PIMPR_START, PropValue::Number(at + 400 * kTicksPerDay));
        (void)plain.Set(PIMPR_END, PropValue::Number(at + 400 * kTicksPerDay + 60 * kTicksPerMinute));
        (void)plain.Save(*session);
    }
    (void)transaction.Commit();
}

// The first argument is the number of series and the second says whether the occurrences are also
// read, so the two timings of one size show the cost of the restriction apart from that of the
// reading.
void RestrictMonth(benchmark::State& state) {
    MakeSeries(static_cast<int>(state.range(0)));
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    App()->GetDefaultFolder(olFolderCalendar, &folder);
    folder->get_Items(&items);
    // This has to be set before Restrict, so that the restricted collection holds the single
    // occurrences within the month.
    items->put_IncludeRecurrences(VARIANT_TRUE);
    // June 2026: "[End] > first day AND [Start] < the day after the last".
    const double from = OleDateOf(StartOfDay(DayOfCivil(2026, 6, 1)));
    const double until = OleDateOf(StartOfDay(DayOfCivil(2026, 7, 1)));
    // Dates go into the text as OLE day numbers with six decimals. For June 2026 it reads [End] >
    // 46174.000000 AND [Start] < 46204.000000, so something that ends exactly at the first
    // midnight is out.
    const std::u16string text =
        u"[End] > " + pal::FromUtf8(std::to_string(from)) + u" AND [Start] < " + pal::FromUtf8(std::to_string(until));
    BSTR restriction = SysAllocString(text.c_str());
    // Declared outside the loop because the count of the last iteration is reported as a counter
    // after it.
    int occurrences = 0;
    for (auto _ : state) {
        IPOutlookItemCollection* month = nullptr;
        items->Restrict(restriction, &month);
        month->get_Count(&occurrences);
        if (state.range(1)) {
            // The appointment loader's read: every occurrence's times and flags.
            const CEPROPID ids[] = {PIMPR_START,        PIMPR_END,          PIMPR_ALL_DAY_EVENT, PIMPR_BUSY_STATUS,
                                    PIMPR_REMINDER_SET, PIMPR_IS_RECURRING, PIMPR_DURATION,      PIMPR_SUBJECT};
            std::vector<std::uint64_t> buffer(20480 / 8);
            for (int i = 1; i <= occurrences; ++i) {
                IDispatch* d = nullptr;
                if (FAILED(month->Item(i, &d))) break;
                IItem* item = nullptr;
                d->QueryInterface(IID_IItem, reinterpret_cast<void**>(&item));
                auto* values = reinterpret_cast<CEPROPVAL*>(buffer.data());
                ULONG size = static_cast<ULONG>(buffer.size() * 8);
                item->GetProps(ids, 0, static_cast<WORD>(std::size(ids)), &values, &size, nullptr);
                item->Release();
                d->Release();
            }
        }
        month->Release();
    }
    SysFreeString(restriction);
    items->Release();
    folder->Release();
    state.counters["occurrences"] = occurrences;
}
// The series are added as the runs go on, so the runs go by growing count.
BENCHMARK(RestrictMonth)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({300, 0})
    ->Args({300, 1})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({3000, 0})
    ->Args({3000, 1})
    ->ArgNames({"series", "read"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The generated main also takes the library's command line, such as a filter. Running one
// benchmark alone works because each prepares the data it needs.
BENCHMARK_MAIN();
