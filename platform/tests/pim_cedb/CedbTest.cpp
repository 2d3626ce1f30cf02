// The record databases of the PIM volume: mounting, opening, object
// information, record writes with the store's rules, reads with the buffer
// rules, categories and associations, seeking with and without
// CEDB_AUTOINCREMENT, sort orders and notification requests.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "CedbTestSupport.h"
#include "pim/notify/MessagePoster.h"
#include "platform/locale.h"
#include "platform/user.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::testing;

constexpr CEPROPID kTaskListIds[] = {PIMPR_OID,
                                     PIMPR_CATEGORIES,
                                     PIMPR_SUBJECT,
                                     PIMPR_SENSITIVITY,
                                     PIMPR_IS_RECURRING,
                                     PIMPR_REMINDER_SET,
                                     PIMPR_IMPORTANCE,
                                     PIMPR_TEAM_TASK,
                                     PIMPR_START_DATE,
                                     PIMPR_DUE_DATE,
                                     PIMPR_DATE_COMPLETED,
                                     PIMPR_COMPLETE,
                                     PIMPR_RECURRING_REGENERATING};

// A missing value becomes a marker text, so a comparison can tell it from an empty string. The
// result is a copy and does not depend on the read buffer.
std::u16string ReadText(const CEPROPVAL& v) {
    return (v.wFlags & CEDB_PROPNOTFOUND) || !v.val.lpwstr ? u"<none>" : std::u16string(v.val.lpwstr);
}

// The value must be one of the file time type, since that member of the union is read without
// looking at the property id.
SYSTEMTIME TimeOf(const CEPROPVAL& v) {
    SYSTEMTIME t{};
    FileTimeToSystemTime(&v.val.filetime, &t);
    return t;
}

// ---------------------------------------------------------------------------
// Volume and databases
// ---------------------------------------------------------------------------

class CedbVolume : public DeviceTest {};

// The test mounts one volume under two spellings, which must give the same id, and then undoes the
// mounts one at a time. Case and a leading backslash do not make another volume.
TEST_F(CedbVolume, MountsAreCountedAndOnlyThePimVolumeExists) {
    CEGUID a{}, b{};
    WCHAR pim[] = u"pim.vol", upper[] = u"\\PIM.VOL", other[] = u"other.vol";
    ASSERT_TRUE(CeMountDBVolEx(&a, pim, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID));
    ASSERT_TRUE(CeMountDBVolEx(&b, upper, nullptr, OPEN_ALWAYS));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_TRUE(std::filesystem::exists(device_.Root() / "pim.vol"));
    EXPECT_FALSE(CeMountDBVolEx(&b, other, nullptr, OPEN_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // The device's volume is never made anew by a mount.
    EXPECT_FALSE(CeMountDBVolEx(&b, pim, nullptr, CREATE_ALWAYS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    CEOID oid = 0;
    WCHAR tasks[] = u"Tasks Database";
    // This handle is opened while the volume is mounted and is kept, so that its use after the
    // last unmount can be checked below.
    HANDLE open = CeOpenDatabaseInSession(nullptr, &a, &oid, tasks, nullptr, 0, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CeUnmountDBVol(&a));
    EXPECT_TRUE(CeUnmountDBVol(&a));
    // Two successful mounts were made, and the failed ones do not count, so the third unmount has
    // nothing left to undo.
    EXPECT_FALSE(CeUnmountDBVol(&a));
    // Unmounted: no database opens, but the open one stays usable.
    oid = 0;
    EXPECT_EQ(CeOpenDatabaseInSession(nullptr, &a, &oid, tasks, nullptr, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(CeSeekDatabaseEx(open, CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    // The code is that of an empty database and not ERROR_INVALID_HANDLE, which shows that the
    // handle itself is still accepted.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    EXPECT_TRUE(CloseHandle(open));
}

TEST_F(CedbVolume, TheVolumeIsOneSqliteFileInWalModeWithItsSchemaVersion) {
    MountedVolume volume;
    ASSERT_TRUE(volume.Mounted());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((device_.Root() / "pim.vol").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Runs one statement and gives the first column of its first row as text. No row gives an
    // empty string, which matches none of the expected values. The statement is finalized here
    // because sqlite3_close refuses a connection with open statements.
    auto scalar = [&](const char* sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        std::string out = sqlite3_step(s) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : "";
        sqlite3_finalize(s);
        return out;
    };
    // WAL mode is stored in the database file, so this separate connection sees it although it did
    // not set it. It is opened read-only and so cannot switch the mode itself.
    EXPECT_EQ(scalar("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(scalar("PRAGMA user_version"), "1");
    EXPECT_EQ(scalar("PRAGMA encoding"), "UTF-16le");
    sqlite3_close(db);
}

class CedbOpen : public VolumeTest {};

// A zero id with a name opens by name and writes the id back. That id with a null name must then
// lead to the same database. The name is given in lower case to show that case is ignored.
TEST_F(CedbOpen, ByNameOrObjectIdAndTheNamesThatDoNotExist) {
    CEOID byName = 0;
    HANDLE h = volume_.Open(u"contacts database", 0, nullptr, nullptr, &byName);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    CEOID byOid = byName;
    HANDLE h2 = CeOpenDatabaseInSession(nullptr, volume_.Guid(), &byOid, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(h2, INVALID_HANDLE_VALUE);
    EXPECT_EQ(byOid, byName);
    CloseHandle(h2);

    for (const WCHAR* name : {u"\\SimEntries", u"clog.db", u"speed.db", u"PIMNamedPropVals", u"Nothing"}) {
        EXPECT_EQ(volume_.Open(name), INVALID_HANDLE_VALUE) << pal::ToUtf8(name);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    }
    // With neither an id nor a name there is nothing to look for, so the error is the one for a
    // bad parameter and not the one for a missing database.
    CEOID none = 0;
    EXPECT_EQ(CeOpenDatabaseInSession(nullptr, volume_.Guid(), &none, nullptr, nullptr, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    WCHAR tasks[] = u"Tasks Database";
    // Here the name is valid and the session handle is not null, so it is the handle that gets the
    // open refused.
    EXPECT_EQ(CeOpenDatabaseInSession(reinterpret_cast<HANDLE>(1), volume_.Guid(), &none, tasks, nullptr, 0, nullptr),
              INVALID_HANDLE_VALUE);
}

// An open can fail on its sort order or on its notification request. The table tries orders on the
// contacts, where a property that contacts lack, the picture and an older structure version must
// be refused.
TEST_F(CedbOpen, SortOrdersAndNotificationRequestsAreChecked) {
    struct Case {
        const char* name;
        std::vector<CEPROPID> props;
        WORD version;
        bool opens;
    };
    const Case cases[] = {
        {"file-as", {PIMPR_FILEAS}, SORTORDERSPECEX_VERSION, true},
        {"two keys", {PIMPR_LAST_NAME, PIMPR_FIRST_NAME}, SORTORDERSPECEX_VERSION, true},
        {"a date", {PIMPR_BIRTHDAY}, SORTORDERSPECEX_VERSION, true},
        {"a task property", {PIMPR_DUE_DATE}, SORTORDERSPECEX_VERSION, false},
        {"the picture", {PIMPR_PICTURE}, SORTORDERSPECEX_VERSION, false},
        {"old version", {PIMPR_FILEAS}, 1, false},
    };
    for (const Case& c : cases) {
        SORTORDERSPECEX sort{};
        sort.wVersion = c.version;
        sort.wNumProps = static_cast<WORD>(c.props.size());
        // The ids go into a fixed array inside the structure, so a row may not list more
        // properties than that array holds.
        std::copy(c.props.begin(), c.props.end(), sort.rgPropID);
        HANDLE h = volume_.Open(u"Contacts Database", 0, &sort);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.name;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    CENOTIFYREQUEST request{};
    request.dwSize = 20;  // the 32-bit size; the device wants sizeof
    request.dwFlags = CEDB_EXNOTIFICATION;
    EXPECT_EQ(volume_.Open(u"Tasks Database", 0, nullptr, &request), INVALID_HANDLE_VALUE);
    // The same request with only the size changed now opens, so the size alone caused the refusal
    // above.
    request.dwSize = sizeof request;
    HANDLE h = volume_.Open(u"Tasks Database", 0, nullptr, &request);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
}

// One structure is reused for databases and records. Its object type says which member of the
// union was filled, so the type is checked before infDatabase or infRecord is relied on.
TEST_F(CedbOpen, ObjectInformationOfDatabasesAndRecords) {
    Database tasks(volume_, u"Tasks Database");
    const CEOID t1 = tasks.Write({TextValue(PIMPR_SUBJECT, u"One")});
    const CEOID t2 = tasks.Write({TextValue(PIMPR_SUBJECT, u"Two")});
    ASSERT_NE(t1, 0u);
    ASSERT_NE(t2, 0u);

    // The database is opened only to learn its id, which is written to the last argument, and the
    // handle can be closed at once because the information call works with the volume and the id.
    CEOID contactsOid = 0;
    HANDLE c = volume_.Open(u"Contacts Database", 0, nullptr, nullptr, &contactsOid);
    CloseHandle(c);
    CEOIDINFOEX info{};
    info.wVersion = CEOIDINFOEX_VERSION;
    ASSERT_TRUE(CeOidGetInfoEx2(volume_.Guid(), contactsOid, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_DATABASE);
    EXPECT_EQ(std::u16string(info.infDatabase.szDbaseName), u"Contacts Database");
    EXPECT_EQ(info.infDatabase.dwNumRecords, 0u);
    // The contacts are kept in file-as order, ignoring case.
    ASSERT_GE(info.infDatabase.wNumSortOrder, 1);
    EXPECT_EQ(info.infDatabase.rgSortSpecs[0].wNumProps, 1);
    EXPECT_EQ(info.infDatabase.rgSortSpecs[0].rgPropID[0], PIMPR_FILEAS);
    EXPECT_EQ(info.infDatabase.rgSortSpecs[0].rgdwFlags[0], CEDB_SORT_CASEINSENSITIVE);

    CEOID tasksOid = 0;
    HANDLE t = volume_.Open(u"Tasks Database", 0, nullptr, nullptr, &tasksOid);
    CloseHandle(t);
    ASSERT_TRUE(CeOidGetInfoEx2(volume_.Guid(), tasksOid, &info));
    EXPECT_EQ(info.infDatabase.dwNumRecords, 2u);
    // The high half of a file time is non-zero for any present-day date, so this shows that the
    // two writes set a modification time.
    EXPECT_NE(info.infDatabase.ftLastModified.dwHighDateTime, 0u);

    ASSERT_TRUE(CeOidGetInfoEx2(volume_.Guid(), t1, &info));
    EXPECT_EQ(info.wObjType, OBJTYPE_RECORD);
    // A record names its database as parent, which must be the same id that opening the database
    // gave.
    EXPECT_EQ(info.infRecord.oidParent, tasksOid);
    ASSERT_TRUE(CeDeleteRecord(tasks.Get(), t1));
    EXPECT_FALSE(CeOidGetInfoEx2(volume_.Guid(), t1, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    // The id is still valid here, so the failure comes from the structure version.
    info.wVersion = 1;
    EXPECT_FALSE(CeOidGetInfoEx2(volume_.Guid(), tasksOid, &info));
}

// ---------------------------------------------------------------------------
// Item records: ids, values, the store's rules
// ---------------------------------------------------------------------------

class CedbItems : public VolumeTest {};

// The top two bits of an object id tell the kind: 11 for a task, 10 for a contact and 01 for an
// appointment. The lower 30 bits are the number, which is compared across the kinds below.
TEST_F(CedbItems, ObjectIdsCarryTheKindAndAreNeverReused) {
    Database tasks(volume_, u"Tasks Database");
    Database contacts(volume_, u"Contacts Database");
    Database appointments(volume_, u"Appointments Database");
    const CEOID task = tasks.Write({TextValue(PIMPR_SUBJECT, u"T")});
    const CEOID contact = contacts.Write({TextValue(PIMPR_FIRST_NAME, u"C")});
    const CEOID appt = appointments.Write({TextValue(PIMPR_SUBJECT, u"A")});
    EXPECT_EQ(task & 0xC0000000u, 0xC0000000u);
    EXPECT_EQ(contact & 0xC0000000u, 0x80000000u);
    EXPECT_EQ(appt & 0xC0000000u, 0x40000000u);
    // The record id property is the whole object id.
    tasks.SeekTo(task);
    auto r = tasks.ReadProps({PIMPR_OID});
    ASSERT_NE(r->oid, 0u);
    EXPECT_EQ(r->values[0].val.ulVal, task);

    ASSERT_TRUE(CeDeleteRecord(tasks.Get(), task));
    const CEOID again = tasks.Write({TextValue(PIMPR_SUBJECT, u"T")});
    // The first task was deleted, yet the new one must be numbered above the appointment, which
    // was written after that task. The freed number is not given out again, and the numbering runs
    // on across the databases.
    EXPECT_GT(again & 0x3FFFFFFFu, appt & 0x3FFFFFFFu);
    // A record of another database is not this one's to delete.
    EXPECT_FALSE(CeDeleteRecord(tasks.Get(), contact));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
}

// A read answers with one value for each id asked, in the order asked, whether or not the record
// has it. Missing data shows in two ways: a not-found flag for the categories and the foreign
// property, and a far date for the completion date.
TEST_F(CedbItems, ValuesComeBackInRequestOrderWithNotFoundFlags) {
    Database tasks(volume_, u"Tasks Database");
    const CEOID task = tasks.Write({TextValue(PIMPR_SUBJECT, u"Report"), NumberValue(PIMPR_IMPORTANCE, 2),
                                    FileTimeValue(PIMPR_DUE_DATE, SystemTimeOf(2026, 3, 15))});
    ASSERT_NE(task, 0u) << GetLastError();
    ASSERT_EQ(tasks.SeekFirst(), task);
    std::vector<CEPROPID> ids(std::begin(kTaskListIds), std::end(kTaskListIds));
    ids.push_back(PIMPR_FILEAS);  // a contact property: never in a task
    auto r = tasks.ReadProps(ids);
    ASSERT_EQ(r->oid, task);
    ASSERT_EQ(r->values.size(), ids.size());
    // The property id is filled in for values that were not found too, so a caller can rely on
    // positions.
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(r->values[i].propid, ids[i]) << i;
    // Dereferencing the result is fine for the ids used below, since each of them was requested
    // and the loop above checked that it came back.
    auto v = [&](CEPROPID id) { return *r->Find(id); };
    EXPECT_EQ(ReadText(v(PIMPR_SUBJECT)), u"Report");
    EXPECT_EQ(v(PIMPR_IMPORTANCE).val.ulVal, 2u);
    // The sensitivity was not written, so this expects 0 as its default.
    EXPECT_EQ(v(PIMPR_SENSITIVITY).val.ulVal, 0u);
    EXPECT_FALSE(v(PIMPR_IS_RECURRING).val.boolVal);
    EXPECT_TRUE(v(PIMPR_CATEGORIES).wFlags & CEDB_PROPNOTFOUND);
    EXPECT_TRUE(v(PIMPR_FILEAS).wFlags & CEDB_PROPNOTFOUND);
    const SYSTEMTIME due = TimeOf(v(PIMPR_DUE_DATE));
    EXPECT_EQ(due.wYear, 2026);
    EXPECT_EQ(due.wDay, 15);
    // A date the task lacks is 1 January 4501.
    const SYSTEMTIME done = TimeOf(v(PIMPR_DATE_COMPLETED));
    EXPECT_EQ(done.wYear, 4501);
    EXPECT_EQ(done.wMonth, 1);
    EXPECT_EQ(done.wDay, 1);
}

// Each part writes one property to an existing record and reads back another that the store had to
// adjust. A write with a record id changes that record and returns the same id, and without one it
// makes a new record.
TEST_F(CedbItems, WritesKeepTheStoreRules) {
    Database tasks(volume_, u"Tasks Database");
    Database appointments(volume_, u"Appointments Database");
    // A start date without a due date gets one.
    const CEOID task = tasks.Write({FileTimeValue(PIMPR_START_DATE, SystemTimeOf(2026, 5, 2))});
    tasks.SeekTo(task);
    auto r = tasks.ReadProps({PIMPR_START_DATE, PIMPR_DUE_DATE});
    EXPECT_EQ(TimeOf(r->values[1]).wDay, 2);
    // Completing gives a completion date; a completion date completes.
    ASSERT_EQ(tasks.Write({BoolValue(PIMPR_COMPLETE, true)}, task), task);
    tasks.SeekTo(task);
    r = tasks.ReadProps({PIMPR_COMPLETE, PIMPR_DATE_COMPLETED});
    EXPECT_TRUE(r->values[0].val.boolVal);
    // The year 4501 stands for no date, so an earlier year means that a real completion date was
    // set.
    EXPECT_LT(TimeOf(r->values[1]).wYear, 4501);
    // Taking the completion back must also clear the date, or the two properties would contradict
    // each other.
    ASSERT_EQ(tasks.Write({BoolValue(PIMPR_COMPLETE, false)}, task), task);
    tasks.SeekTo(task);
    r = tasks.ReadProps({PIMPR_COMPLETE, PIMPR_DATE_COMPLETED});
    EXPECT_FALSE(r->values[0].val.boolVal);
    EXPECT_EQ(TimeOf(r->values[1]).wYear, 4501);

    // An appointment's new start keeps its duration; an end before the start
    // is the start.
    const CEOID appt = appointments.Write({FileTimeValue(PIMPR_START, SystemTimeOf(2026, 1, 5, 9)),
                                           FileTimeValue(PIMPR_END, SystemTimeOf(2026, 1, 5, 10, 30))});
    // The appointment ran from 9:00 to 10:30. Only the start is written, as 14:00 on the next day,
    // so the end has to follow to 15:30 for the 90 minutes to stay.
    ASSERT_EQ(appointments.Write({FileTimeValue(PIMPR_START, SystemTimeOf(2026, 1, 6, 14))}, appt), appt);
    appointments.SeekTo(appt);
    r = appointments.ReadProps({PIMPR_START, PIMPR_END, PIMPR_DURATION});
    EXPECT_EQ(TimeOf(r->values[1]).wHour, 15);
    EXPECT_EQ(TimeOf(r->values[1]).wMinute, 30);
    EXPECT_EQ(r->values[2].val.ulVal, 90u);
    // The new end on 1 January lies before the start on 6 January. The write succeeds with the end
    // drawn up to the start, which leaves a duration of 0.
    ASSERT_EQ(appointments.Write({FileTimeValue(PIMPR_END, SystemTimeOf(2026, 1, 1))}, appt), appt);
    appointments.SeekTo(appt);
    r = appointments.ReadProps({PIMPR_DURATION});
    EXPECT_EQ(r->values[0].val.ulVal, 0u);

    // CEDB_PROPDELETE takes a property away.
    CEPROPVAL remove = TextValue(PIMPR_SUBJECT, nullptr);
    // The flag makes this a removal, and the null text is not taken as a new value.
    remove.wFlags = CEDB_PROPDELETE;
    ASSERT_EQ(tasks.Write({TextValue(PIMPR_SUBJECT, u"Gone soon")}, task), task);
    // The subject was set just before, so that there is something to remove. Reading it afterwards
    // has to give the not-found marker, not an empty text.
    ASSERT_EQ(tasks.Write({remove}, task), task);
    tasks.SeekTo(task);
    EXPECT_EQ(tasks.ReadProps({PIMPR_SUBJECT})->Text(PIMPR_SUBJECT), u"<none>");
}

// Every row is one write that must fail with its own error. The table covers bad property ids, bad
// values, a computed property and a missing record.
TEST_F(CedbItems, BadWritesAreRefusedAndWriteNothing) {
    Database tasks(volume_, u"Tasks Database");
    // The values in the table hold pointers into this string, so it has to live as long as the
    // table does.
    const std::u16string tooLong(1024, u'x');
    struct Case {
        const char* name;
        std::vector<CEPROPVAL> values;
        CEOID record;
        DWORD error;
    };
    const Case cases[] = {
        {"a property tasks lack", {TextValue(PIMPR_FILEAS, u"x")}, 0, ERROR_INVALID_PARAMETER},
        {"the wrong type", {NumberValue(CEPROPID_OF(0x20, CEVT_I4), 1)}, 0, ERROR_INVALID_PARAMETER},
        {"a text too long", {TextValue(PIMPR_SUBJECT, tooLong.c_str())}, 0, ERROR_INVALID_PARAMETER},
        {"importance 3", {NumberValue(PIMPR_IMPORTANCE, 3)}, 0, ERROR_INVALID_PARAMETER},
        {"a computed property", {BoolValue(PIMPR_IS_RECURRING, true)}, 0, ERROR_ACCESS_DENIED},
        {"a record that is gone", {TextValue(PIMPR_SUBJECT, u"x")}, 0xC0000FFFu, ERROR_NOT_FOUND},
        {"a category name with a comma", {TextValue(PIMPR_CATEGORIES, u"A,B x, C\u0001")}, 0, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        std::vector<CEPROPVAL> values = c.values;
        // A valid subject is put in front of the bad value. A store that applied the values one
        // after another would leave a record with this text, which the seek after the loop would
        // find.
        values.insert(values.begin(), TextValue(PIMPR_SUBJECT, u"partial"));
        EXPECT_EQ(tasks.Write(values, c.record), 0u) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // Nothing was half-written.
    EXPECT_EQ(tasks.SeekFirst(), 0u);
}

// The notes can be read as text or as a stream, and both must come from the same data. The stream
// form is a length of four bytes, the UTF-16 text and a two-byte terminator, so n characters take
// 2n + 6 bytes.
TEST_F(CedbItems, TheBodyIsOneFactSeenAsTextAndAsStream) {
    Database tasks(volume_, u"Tasks Database");
    struct Case {
        std::u16string notes;
        bool hasNotes;  // the loaders' test: five characters or more
    };
    const Case cases[] = {
        {u"", false}, {u"1234", false}, {u"12345", true}, {u"A\r\nB", false}, {std::u16string(200, u'n'), true}};
    for (const Case& c : cases) {
        const CEOID task = tasks.Write({TextValue(PIMPR_BODY_TEXT, c.notes.c_str())});
        ASSERT_NE(task, 0u);
        ASSERT_EQ(tasks.SeekTo(task), task) << GetLastError();
        // The size of the stream, asked without reading it.
        CEPROPID stream = PIMPR_BODY_BINARY;
        WORD count = 1;
        LPBYTE none = nullptr;
        DWORD size = 0;
        // With no buffer and a size of 0 the read fails on purpose and writes the size it needs,
        // which is how a caller learns the length without fetching the notes.
        EXPECT_EQ(CeReadRecordProps(tasks.Get(), 0, &count, &stream, &none, &size), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        // Empty notes have no stream, so only the value structure is counted.
        const DWORD expected = c.notes.empty() ? sizeof(CEPROPVAL) : sizeof(CEPROPVAL) + 2 * c.notes.size() + 6;
        EXPECT_EQ(size, expected);
        // Four characters give a stream of 14 bytes and five give 16, so a size above 14 separates
        // them. The line break in A\r\nB counts as two characters, which keeps it at four.
        EXPECT_EQ(size > sizeof(CEPROPVAL) + 14, c.hasNotes);
        CEPROPID text = PIMPR_BODY_TEXT;
        // The size has to go back to 0 because the call before wrote the needed size into it.
        size = 0;
        CeReadRecordProps(tasks.Get(), 0, &count, &text, &none, &size);
        if (!c.notes.empty()) {
            // The text form has only its terminator in addition: four characters take 10 bytes and
            // five take 12, so its limit is 10.
            EXPECT_EQ(size > sizeof(CEPROPVAL) + 10, c.hasNotes);
        }
        // The stream read back gives the text back.
        auto r = tasks.ReadProps({PIMPR_BODY_BINARY, PIMPR_BODY_TEXT});
        if (c.notes.empty()) {
            EXPECT_TRUE(r->values[0].wFlags & CEDB_PROPNOTFOUND);
            continue;
        }
        const CEBLOB& blob = r->values[0].val.blob;
        ASSERT_EQ(blob.dwCount, 2 * c.notes.size() + 6);
        // The lowest byte of the length is enough to check here, since the longest notes in the
        // table have 200 characters.
        EXPECT_EQ(blob.lpb[0], c.notes.size() & 0xff);
        EXPECT_EQ(std::memcmp(blob.lpb + 4, c.notes.data(), 2 * c.notes.size()), 0);
        EXPECT_EQ(ReadText(r->values[1]), c.notes);
    }
    // Binary notes in another form replace the text; in the text's form, set it.
    const CEOID task = tasks.Write({TextValue(PIMPR_BODY_TEXT, u"old notes")});
    // These nine bytes do not have the layout of a text stream, so the store keeps them as they
    // are and the old text must be gone.
    BYTE ink[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    CEPROPVAL v{};
    v.propid = PIMPR_BODY_BINARY;
    v.val.blob = {sizeof ink, ink};
    ASSERT_EQ(tasks.Write({v}, task), task);
    tasks.SeekTo(task);
    auto r = tasks.ReadProps({PIMPR_BODY_TEXT, PIMPR_BODY_BINARY});
    EXPECT_TRUE(r->values[0].wFlags & CEDB_PROPNOTFOUND);
    EXPECT_EQ(r->values[1].val.blob.dwCount, sizeof ink);
    // The length is 2, followed by the letters h and i as UTF-16 and the terminator: 4 + 4 + 2 =
    // 10 bytes. Writing it as a stream has to make the text readable again.
    BYTE textForm[] = {2, 0, 0, 0, 'h', 0, 'i', 0, 0, 0};
    v.val.blob = {sizeof textForm, textForm};
    ASSERT_EQ(tasks.Write({v}, task), task);
    tasks.SeekTo(task);
    EXPECT_EQ(tasks.ReadProps({PIMPR_BODY_TEXT})->Text(PIMPR_BODY_TEXT), u"hi");
}

// ---------------------------------------------------------------------------
// Read buffers
// ---------------------------------------------------------------------------

class CedbBuffers : public VolumeTest {
protected:
    // Leaves the cursor on the one contact, so the tests can read without seeking first. The
    // file-as name is not written, and the tests expect the store to form it as Lovelace, Ada.
    void SetUp() override {
        VolumeTest::SetUp();
        contacts_ = std::make_unique<Database>(volume_, u"Contacts Database");
        oid_ = contacts_->Write({TextValue(PIMPR_FIRST_NAME, u"Ada"), TextValue(PIMPR_LAST_NAME, u"Lovelace"),
                                 TextValue(PIMPR_EMAIL1_ADDRESS, u"ada@example.org")});
        ASSERT_NE(oid_, 0u);
        ASSERT_EQ(contacts_->SeekFirst(), oid_);
    }
    // The database is opened in SetUp, after the base fixture has prepared the volume. As a member
    // of the derived class it is also destroyed before the members of the base.
    std::unique_ptr<Database> contacts_;
    CEOID oid_ = 0;
    // The contact has no mobile number, so the middle value comes back as not found. The array is
    // not const because the read calls take a plain pointer to it.
    CEPROPID ids_[3] = {PIMPR_EMAIL1_ADDRESS, PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_FILEAS};
};

// Goes through the three answers to a caller's own buffer: none given, one byte too small, and
// exactly large enough. The first two report the needed size and return no record.
TEST_F(CedbBuffers, CallerBuffersAreFilledOrRefusedWithTheSizeNeeded) {
    WORD count = 3;
    DWORD needed = 0;
    LPBYTE none = nullptr;
    ASSERT_EQ(CeReadRecordPropsEx(contacts_->Get(), 0, &count, ids_, &none, &needed, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // Texts count with their terminators: 16 characters make 32 bytes and 14 make 28, so 60 bytes
    // follow the three values. The missing mobile number needs no text space.
    EXPECT_EQ(needed, 3 * sizeof(CEPROPVAL) + sizeof(u"ada@example.org") + sizeof(u"Lovelace, Ada"));

    // The 64-bit elements align the buffer for the values, and dividing by 8 and adding 2 rounds
    // up with room to spare. The pattern makes a stray write visible.
    std::vector<std::uint64_t> storage(needed / 8 + 2, 0xABABABABABABABABull);
    auto* buffer = reinterpret_cast<LPBYTE>(storage.data());
    DWORD small = needed - 1;
    EXPECT_EQ(CeReadRecordPropsEx(contacts_->Get(), 0, &count, ids_, &buffer, &small, nullptr), 0u);
    EXPECT_EQ(small, needed);
    EXPECT_EQ(storage[0], 0xABABABABABABABABull);  // untouched

    DWORD size = needed;
    ASSERT_EQ(CeReadRecordPropsEx(contacts_->Get(), 0, &count, ids_, &buffer, &size, nullptr), oid_);
    // Reallocation was not allowed, so the data must be in the caller's block and the pointer must
    // still point there.
    EXPECT_EQ(buffer, reinterpret_cast<LPBYTE>(storage.data()));
    auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
    EXPECT_EQ(ReadText(values[0]), u"ada@example.org");
    EXPECT_TRUE(values[1].wFlags & CEDB_PROPNOTFOUND);
    EXPECT_EQ(ReadText(values[2]), u"Lovelace, Ada");
    // The texts live in the same buffer, after the values.
    for (int i : {0, 2}) {
        EXPECT_GE(reinterpret_cast<LPBYTE>(values[i].val.lpwstr), buffer + 3 * sizeof(CEPROPVAL));
        EXPECT_LT(reinterpret_cast<LPBYTE>(values[i].val.lpwstr), buffer + needed);
    }
}

// With CEDB_ALLOWREALLOC the read provides the block and the caller frees it. The plain call uses
// the local heap, so LocalFree applies, while the extended call uses the heap passed to it, so
// HeapFree with that heap applies.
TEST_F(CedbBuffers, ReallocationGrowsLocalOrHeapBlocks) {
    WORD count = 3;
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    ASSERT_EQ(CeReadRecordProps(contacts_->Get(), CEDB_ALLOWREALLOC, &count, ids_, &buffer, &size), oid_);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(LocalSize(buffer), size);
    // LocalFree returns null when it has freed the block.
    EXPECT_EQ(LocalFree(buffer), nullptr);

    // Eight bytes cannot hold the values, so the block has to grow. It may move in doing so, and
    // only the pointer written back may be used and freed afterwards.
    buffer = static_cast<LPBYTE>(LocalAlloc(LMEM_FIXED, 8));
    size = 8;
    ASSERT_EQ(CeReadRecordProps(contacts_->Get(), CEDB_ALLOWREALLOC, &count, ids_, &buffer, &size), oid_);
    EXPECT_EQ(ReadText(reinterpret_cast<CEPROPVAL*>(buffer)[0]), u"ada@example.org");
    LocalFree(buffer);

    buffer = nullptr;
    size = 0;
    ASSERT_EQ(CeReadRecordPropsEx(contacts_->Get(), CEDB_ALLOWREALLOC, &count, ids_, &buffer, &size, GetProcessHeap()),
              oid_);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, buffer));
}

// An empty list of ids asks for all properties of the record. Unlike a read with a list, the
// answer leaves out what the contact lacks, so no value may carry the not-found flag.
TEST_F(CedbBuffers, AllPropertiesAreTheOnesTheRecordHas) {
    auto r = contacts_->ReadProps({});
    ASSERT_EQ(r->oid, oid_);
    std::map<CEPROPID, std::u16string> texts;
    for (const auto& v : r->values) {
        EXPECT_FALSE(v.wFlags & CEDB_PROPNOTFOUND);
        // Only string values may be read through the text pointer, as other types keep something
        // else in the same union.
        if (TypeFromPropID(v.propid) == CEVT_LPWSTR) texts[v.propid] = v.val.lpwstr;
    }
    EXPECT_EQ(texts[PIMPR_FIRST_NAME], u"Ada");
    EXPECT_EQ(texts[PIMPR_FILEAS], u"Lovelace, Ada");
    // Looks up with count, because the index operator would insert an empty entry for a missing
    // key.
    EXPECT_EQ(texts.count(PIMPR_MOBILE_TELEPHONE_NUMBER), 0u);
    EXPECT_NE(r->Find(PIMPR_OID), nullptr);
}

// ---------------------------------------------------------------------------
// Categories and associations
// ---------------------------------------------------------------------------

class CedbCategories : public VolumeTest {
protected:
    // Returns the id of the new category, or 0 if the store refuses the name, in which case the
    // reason is in GetLastError.
    CEOID AddCategory(Database& main, const WCHAR* name) {
        return main.Write({TextValue(PIMPR_CATEGORY_NAME, name), NumberValue(PIMPR_CATEGORY_FLAGS, 1)});
    }
};

// Only the name and flags are written, and the record comes back with a third property, the
// category id, which equals the object id of the record. The table then tries names at and beyond
// the limits.
TEST_F(CedbCategories, NewCategoriesGetTheirIdAndNamesAreChecked) {
    Database main(volume_, u"CategoryMainDB");
    const CEOID business = AddCategory(main, u"Business");
    ASSERT_NE(business, 0u);
    main.SeekTo(business);
    auto r = main.ReadProps({});
    ASSERT_EQ(r->values.size(), 3u);
    EXPECT_EQ(r->Find(PIMPR_CATEGORY_ID)->val.lVal, static_cast<LONG>(business));
    EXPECT_EQ(r->Text(PIMPR_CATEGORY_NAME), u"Business");
    EXPECT_EQ(r->Find(PIMPR_CATEGORY_FLAGS)->val.lVal, 1);

    // One name is exactly as long as allowed and the other one character longer, so both sides of
    // the limit are checked.
    const std::u16string max(PIM_CATEGORY_NAME_MAX, u'c'), over(PIM_CATEGORY_NAME_MAX + 1, u'c');
    struct Case {
        std::u16string name;
        DWORD error;  // 0: accepted
    };
    // The order of the rows matters little, but the category Business must already exist for
    // BUSINESS to clash with it. The clash shows that names are compared without regard to case.
    const Case cases[] = {{max, 0},
                          {over, ERROR_INVALID_PARAMETER},
                          {u"", ERROR_INVALID_PARAMETER},
                          {u"A, B", ERROR_INVALID_PARAMETER},
                          {u" Lead", ERROR_INVALID_PARAMETER},
                          {u"line\nbreak", ERROR_INVALID_PARAMETER},
                          {u"BUSINESS", ERROR_ALREADY_EXISTS},
                          {u"Personal", 0}};
    for (const Case& c : cases) {
        const CEOID oid = AddCategory(main, c.name.c_str());
        EXPECT_EQ(oid != 0, c.error == 0) << pal::ToUtf8(c.name);
        if (!oid) {
            EXPECT_EQ(GetLastError(), c.error) << pal::ToUtf8(c.name);
        }
    }
}

// An association record links one category to one item, and the categories text of the item is put
// together from these links. The test changes the links and reads the text, then writes the text
// and looks at the links.
TEST_F(CedbCategories, AssociationsAreTheItemsCategoriesText) {
    Database main(volume_, u"CategoryMainDB");
    Database assoc(volume_, u"CategoryAssocDB");
    Database tasks(volume_, u"Tasks Database");
    const CEOID work = AddCategory(main, u"Work");
    const CEOID home = AddCategory(main, u"Home");
    const CEOID task = tasks.Write({TextValue(PIMPR_SUBJECT, u"Both")});
    const CEOID a1 = assoc.Write({NumberValue(PIMPR_CATEGORYASSOC_CATEGORY, static_cast<LONG>(work)),
                                  UnsignedValue(PIMPR_CATEGORYASSOC_ITEM, task)});
    const CEOID a2 = assoc.Write({NumberValue(PIMPR_CATEGORYASSOC_CATEGORY, static_cast<LONG>(home)),
                                  UnsignedValue(PIMPR_CATEGORYASSOC_ITEM, task)});
    ASSERT_NE(a1, 0u);
    ASSERT_NE(a2, 0u);
    tasks.SeekTo(task);
    // The expected text is not alphabetical: Work was created and linked before Home.
    EXPECT_EQ(tasks.ReadProps({PIMPR_CATEGORIES})->Text(PIMPR_CATEGORIES), u"Work, Home");

    // Each pair once; only categories and items that exist.
    EXPECT_EQ(assoc.Write({NumberValue(PIMPR_CATEGORYASSOC_CATEGORY, static_cast<LONG>(work)),
                           UnsignedValue(PIMPR_CATEGORYASSOC_ITEM, task)}),
              0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(
        assoc.Write({NumberValue(PIMPR_CATEGORYASSOC_CATEGORY, 999999), UnsignedValue(PIMPR_CATEGORYASSOC_ITEM, task)}),
        0u);
    EXPECT_EQ(assoc.Write({NumberValue(PIMPR_CATEGORYASSOC_CATEGORY, static_cast<LONG>(work)),
                           UnsignedValue(PIMPR_CATEGORYASSOC_ITEM, 0xC0FFFFFFu)}),
              0u);

    // A category in use is not deleted; once unused it is.
    EXPECT_FALSE(CeDeleteRecord(main.Get(), work));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // Removing the link frees the category for deletion and at the same time takes its name out of
    // the text of the task.
    ASSERT_TRUE(CeDeleteRecord(assoc.Get(), a1));
    tasks.SeekTo(task);
    EXPECT_EQ(tasks.ReadProps({PIMPR_CATEGORIES})->Text(PIMPR_CATEGORIES), u"Home");
    EXPECT_TRUE(CeDeleteRecord(main.Get(), work));

    // Putting the text makes the missing categories and replaces the
    // associations; deleting the item takes its associations along.
    ASSERT_EQ(tasks.Write({TextValue(PIMPR_CATEGORIES, u"home, Travel")}, task), task);
    tasks.SeekTo(task);
    // The written home matches the existing category without regard to case, so its own spelling
    // comes back and no second category is made. Only Travel is new.
    EXPECT_EQ(tasks.ReadProps({PIMPR_CATEGORIES})->Text(PIMPR_CATEGORIES), u"Home, Travel");
    std::vector<std::u16string> names;
    for (CEOID r = main.SeekFirst(); r; r = main.SeekNext())
        names.push_back(main.ReadProps({PIMPR_CATEGORY_NAME})->Text(PIMPR_CATEGORY_NAME));
    // Work was deleted above, so the two names left are the old Home and the Travel made by the
    // write.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Home", u"Travel"}));
    ASSERT_TRUE(CeDeleteRecord(tasks.Get(), task));
    // No links to other items were made, so the association database must now be empty.
    EXPECT_EQ(assoc.SeekFirst(), 0u);
}

// ---------------------------------------------------------------------------
// Seeking, CEDB_AUTOINCREMENT, snapshots and sort orders
// ---------------------------------------------------------------------------

class CedbCursor : public VolumeTest {
protected:
    // The names are written in mixed case and out of alphabetical order, so that record order and
    // sorted order differ. An index into oids_ is the position of that contact in an unsorted
    // walk.
    void SetUp() override {
        VolumeTest::SetUp();
        Database contacts(volume_, u"Contacts Database");
        for (const WCHAR* name : {u"Eve", u"bob", u"Dave", u"alice", u"Carol"}) {
            oids_.push_back(contacts.Write({TextValue(PIMPR_FILEAS, name)}));
        }
    }
    // The file-as names read by the loaders' walk: seek to the first, read,
    // seek one on, until a seek gives no record.
    std::vector<std::u16string> Walk(DWORD flags, SORTORDERSPECEX* sort = nullptr) {
        // Each walk opens a handle of its own, so it starts at the first record with just the
        // flags and sort order given.
        Database db(volume_, u"Contacts Database", flags, sort);
        std::vector<std::u16string> names;
        for (CEOID r = db.SeekFirst(); r; r = db.SeekNext()) {
            auto read = db.ReadProps({PIMPR_FILEAS});
            // A read can come up empty once automatic advance has passed the last record, and such
            // a read adds no name.
            if (read->oid) names.push_back(read->Text(PIMPR_FILEAS));
        }
        return names;
    }
    std::vector<CEOID> oids_;
};

// With automatic advance the walk seeks to Eve, the read moves on to bob, and the next seek goes
// one further to Dave. In the same way alice is passed over, which leaves three names of five.
TEST_F(CedbCursor, SeekAndReadWithAndWithoutAutoIncrement) {
    EXPECT_EQ(Walk(0), (std::vector<std::u16string>{u"Eve", u"bob", u"Dave", u"alice", u"Carol"}));
    // Every read moves on by itself, so the walk's own seeks skip a record.
    EXPECT_EQ(Walk(CEDB_AUTOINCREMENT), (std::vector<std::u16string>{u"Eve", u"Dave", u"Carol"}));
    // Reading alone walks every record.
    Database db(volume_, u"Contacts Database", CEDB_AUTOINCREMENT);
    std::vector<std::u16string> names;
    // There is one more try than there are records, so the sixth read runs into the end and its
    // error is checked. No seek comes before the loop, so a new handle must start at the first
    // record.
    for (int i = 0; i < 6; ++i) {
        auto r = db.ReadProps({PIMPR_FILEAS});
        if (!r->oid) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
            break;
        }
        names.push_back(r->Text(PIMPR_FILEAS));
    }
    EXPECT_EQ(names.size(), 5u);
}

// Seeks by position, relative to the cursor, from the end and by id. They run on one handle in
// sequence, so the relative seeks depend on where the one before left the cursor.
TEST_F(CedbCursor, SeekTypes) {
    Database db(volume_, u"Contacts Database");
    DWORD index = 99;
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_BEGINNING, 2, 0, &index), oids_[2]);
    EXPECT_EQ(index, 2u);
    // The offset is a DWORD that is taken as signed for this seek, so -1 goes back from position 2
    // to position 1.
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_CURRENT, static_cast<DWORD>(-1), 0, &index), oids_[1]);
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_END, 0, 0, &index), oids_[4]);
    EXPECT_EQ(index, 4u);
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_CURRENT, 1, 0, nullptr), 0u);
    // Seeking again past the end must fail again and not wrap round to the first record.
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_CURRENT, 1, 0, nullptr), 0u);
    EXPECT_EQ(db.ReadProps({PIMPR_FILEAS})->oid, 0u);
    // A seek by id works although the cursor had run off the end, and it also reports the position
    // of the record.
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_CEOID, oids_[3], 0, &index), oids_[3]);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(db.ReadProps({PIMPR_FILEAS})->Text(PIMPR_FILEAS), u"alice");
    EXPECT_EQ(CeSeekDatabaseEx(db.Get(), CEDB_SEEK_CEOID, 12345, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    EXPECT_EQ(CeSeekDatabaseEx(reinterpret_cast<HANDLE>(0x1234), CEDB_SEEK_BEGINNING, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// A seek to the beginning fixes the list of records for the pass. Another handle then adds one and
// deletes one. The added record must stay out of this pass, while the deleted one keeps its place
// and fails when it is read.
TEST_F(CedbCursor, APassSeesTheRecordsAsTheyWereWhenItBegan) {
    Database walker(volume_, u"Contacts Database");
    Database writer(volume_, u"Contacts Database");
    ASSERT_EQ(walker.SeekFirst(), oids_[0]);
    const CEOID added = writer.Write({TextValue(PIMPR_FILEAS, u"Zed")});
    ASSERT_TRUE(CeDeleteRecord(writer.Get(), oids_[2]));
    std::vector<std::u16string> names;
    int failed = 0;
    // The walker already stands on the first record, so the loop begins with its id and does not
    // seek to the beginning again, which would start a new pass.
    for (CEOID r = oids_[0]; r; r = walker.SeekNext()) {
        auto read = walker.ReadProps({PIMPR_FILEAS});
        if (read->oid) {
            names.push_back(read->Text(PIMPR_FILEAS));
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
            ++failed;
        }
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Eve", u"bob", u"alice", u"Carol"}));
    // The walk visits five positions: four give names, and the one of the deleted Dave gives
    // ERROR_NOT_FOUND.
    EXPECT_EQ(failed, 1);
    // The next pass sees the database as it is now.
    ASSERT_EQ(walker.SeekFirst(), oids_[0]);
    // The new seek to the beginning took a fresh list, so the contact added during the last pass
    // is now at its end.
    EXPECT_EQ(CeSeekDatabaseEx(walker.Get(), CEDB_SEEK_END, 0, 0, nullptr), added);
}

TEST_F(CedbCursor, SortOrdersWithTheirFlags) {
    // Builds a sort order with a single key. The structure is zeroed first, so the unused keys and
    // flags are 0.
    auto sortBy = [](CEPROPID id, DWORD flags) {
        SORTORDERSPECEX s{};
        s.wVersion = SORTORDERSPECEX_VERSION;
        s.wNumProps = 1;
        s.rgPropID[0] = id;
        s.rgdwFlags[0] = flags;
        return s;
    };
    SORTORDERSPECEX s = sortBy(PIMPR_FILEAS, CEDB_SORT_CASEINSENSITIVE);
    EXPECT_EQ(Walk(0, &s), (std::vector<std::u16string>{u"alice", u"bob", u"Carol", u"Dave", u"Eve"}));
    s = sortBy(PIMPR_FILEAS, CEDB_SORT_CASEINSENSITIVE | CEDB_SORT_DESCENDING);
    EXPECT_EQ(Walk(0, &s), (std::vector<std::u16string>{u"Eve", u"Dave", u"Carol", u"bob", u"alice"}));

    // Records without the key go last, or first with CEDB_SORT_UNKNOWNFIRST;
    // equal keys keep record-id order.
    Database contacts(volume_, u"Contacts Database");
    contacts.Write({TextValue(PIMPR_FILEAS, u"Bday1"), FileTimeValue(PIMPR_BIRTHDAY, SystemTimeOf(1980, 6, 1))}, 0);
    contacts.Write({TextValue(PIMPR_FILEAS, u"Bday0"), FileTimeValue(PIMPR_BIRTHDAY, SystemTimeOf(1970, 6, 1))}, 0);
    contacts.Write({TextValue(PIMPR_FILEAS, u"Bday2"), FileTimeValue(PIMPR_BIRTHDAY, SystemTimeOf(1970, 6, 1))}, 0);
    s = sortBy(PIMPR_BIRTHDAY, 0);
    auto names = Walk(0, &s);
    // These are the five contacts of the fixture, which have no birthday, and the three added
    // here.
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(std::vector<std::u16string>(names.begin(), names.begin() + 3),
              (std::vector<std::u16string>{u"Bday0", u"Bday2", u"Bday1"}));
    // Both flags together put the five contacts without a birthday first, then 1980 before 1970.
    // Bday0 and Bday2 share a date and stay in record order, which the descending order does not
    // reverse.
    s = sortBy(PIMPR_BIRTHDAY, CEDB_SORT_UNKNOWNFIRST | CEDB_SORT_DESCENDING);
    names = Walk(0, &s);
    EXPECT_EQ(std::vector<std::u16string>(names.begin() + 5, names.end()),
              (std::vector<std::u16string>{u"Bday1", u"Bday0", u"Bday2"}));
}

// The expected order is not written out but computed with CompareStringW, so the test asks that
// the database and that function agree on accents, apostrophes and spaces.
TEST_F(CedbCursor, TheFileAsOrderCollatesAsCompareStringDoes) {
    Database contacts(volume_, u"Contacts Database");
    std::vector<std::u16string> names = {
        u"Zo\u00eb",           u"zebra",   u"\u00c9mile", u"eagle",      u"\u00c4rger", u"apple",
        u"\u00c5ngstr\u00f6m", u"O'Brien", u"obrien",     u"de la Cruz", u"Dean"};
    for (const auto& n : names) contacts.Write({TextValue(PIMPR_FILEAS, n.c_str())});
    // The walk also returns the contacts written by the fixture, so they belong in the expected
    // list.
    names.insert(names.end(), {u"Eve", u"bob", u"Dave", u"alice", u"Carol"});
    std::stable_sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
        // The length -1 means that the strings end at their terminator. Only less-than gives true,
        // so names that compare equal count as equivalent, as a sort requires.
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_LESS_THAN;
    });
    SORTORDERSPECEX s{};
    s.wVersion = SORTORDERSPECEX_VERSION;
    s.wNumProps = 1;
    s.rgPropID[0] = PIMPR_FILEAS;
    s.rgdwFlags[0] = CEDB_SORT_CASEINSENSITIVE;
    EXPECT_EQ(Walk(0, &s), names);
}

// ---------------------------------------------------------------------------
// Notification requests
// ---------------------------------------------------------------------------

class CedbNotify : public VolumeTest {
protected:
    // Puts a function in place of the message poster that stores the messages in posted_, so no
    // real window or message queue is needed. The function captures the fixture, so the previous
    // poster must be back before the fixture goes.
    void SetUp() override {
        VolumeTest::SetUp();
        previous_ = pal::pim::SetMessagePoster([this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            posted_.push_back({w, m, wp, lp});
            return TRUE;
        });
    }
    void TearDown() override { pal::pim::SetMessagePoster(previous_); }
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
        // Carries the pointer to the CENOTIFICATION, which remains to be freed by whoever takes
        // the message.
        LPARAM lParam;
    };
    std::vector<Posted> posted_;
    pal::pim::MessagePoster previous_;
};

// The request is attached to the handle at opening. Only changes to that database are reported, in
// the order they happen, and the reports end when the handle is closed.
TEST_F(CedbNotify, ChangesOfTheDatabasePostNotificationsTheReceiverFrees) {
    // The value is no real window. It is only passed through to the replaced poster and compared
    // there.
    HWND window = reinterpret_cast<HWND>(0x5150);
    CENOTIFYREQUEST request{};
    request.dwSize = sizeof request;
    request.hwnd = window;
    request.dwFlags = CEDB_EXNOTIFICATION;
    // An arbitrary value of the caller that has to come back in each notification.
    request.dwParam = 77;
    CEOID dbOid = 0;
    HANDLE tasks = volume_.Open(u"Tasks Database", 0, nullptr, &request, &dbOid);
    ASSERT_NE(tasks, INVALID_HANDLE_VALUE);
    Database contacts(volume_, u"Contacts Database");
    contacts.Write({TextValue(PIMPR_FIRST_NAME, u"Nobody listens")});
    EXPECT_TRUE(posted_.empty());

    CEPROPVAL subject = TextValue(PIMPR_SUBJECT, u"Watched");
    const CEOID task = CeWriteRecordProps(tasks, 0, 1, &subject);
    // The same subject is written again, and this still counts as a change.
    CeWriteRecordProps(tasks, task, 1, &subject);
    CeDeleteRecord(tasks, task);
    ASSERT_EQ(posted_.size(), 3u);
    // Create, change and delete must arrive in this order, with the id of the same task in each of
    // them.
    const UINT types[] = {DB_CEOID_CREATED, DB_CEOID_CHANGED, DB_CEOID_RECORD_DELETED};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(posted_[i].window, window);
        EXPECT_EQ(posted_[i].message, WM_DBNOTIFICATION);
        auto* n = reinterpret_cast<CENOTIFICATION*>(posted_[i].lParam);
        EXPECT_EQ(n->uType, types[i]);
        EXPECT_EQ(n->oid, task);
        EXPECT_EQ(n->oidParent, dbOid);
        EXPECT_EQ(n->dwParam, 77u);
        // Each notification is a block of its own, so it is freed one by one and after its last
        // field has been read.
        EXPECT_TRUE(CeFreeNotification(&request, n));
    }
    CloseHandle(tasks);
    // The stored messages point to notifications that have been freed, so they are dropped before
    // the list is checked again.
    posted_.clear();
    Database again(volume_, u"Tasks Database");
    again.Write({TextValue(PIMPR_SUBJECT, u"Closed: nobody listens")});
    EXPECT_TRUE(posted_.empty());
}

}  // namespace
