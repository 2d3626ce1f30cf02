// The two faces are one store: what one writes the other reads, over a
// table of item kinds and properties, and with sets of categories (the
// item's text, its association records and the category names are one
// fact). Dates agree to the second through FILETIME and DATE.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "../pim_cedb/CedbTestSupport.h"
#include "PoomTestSupport.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::testing;

// One property of one kind, with two values: the first written through the
// object model, the second through the record database.
struct FieldCase {
    // Shown in the failure trace, since all cases run inside one test.
    const char* name;
    int itemType;
    CEPROPID id;
    // The typed object model's put and get, through IItem's typed object.
    std::function<HRESULT(IDispatch*, int round)> put;
    // Values are turned into text so that one comparison serves strings, numbers, flags and dates
    // alike.
    std::function<std::u16string(IDispatch*)> get;
    std::function<CEPROPVAL(int round)> record;  // the record value for round 1
    std::function<std::u16string(const CEPROPVAL&)> recordText;
};

std::u16string Num(long long v) { return pal::FromUtf8(std::to_string(v)); }

// Prints down to whole seconds, the precision at which the two faces are expected to agree. Both
// date formats end up here, so equal moments give equal text.
std::u16string TextOfDate(DATE d) {
    SYSTEMTIME t{};
    VariantTimeToSystemTime(d, &t);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return pal::FromUtf8(buffer);
}

// Takes the detour through DATE so that a FILETIME meets the same conversion as a value read from
// the object model. Comparing the raw numbers would fail on fractions of a second that a DATE made
// this way does not carry.
std::u16string TextOfFileTime(const FILETIME& f) {
    SYSTEMTIME t{};
    FileTimeToSystemTime(&f, &t);
    DATE d = 0;
    SystemTimeToVariantTime(&t, &d);
    return TextOfDate(d);
}

// Gives a borrowed pointer: the reference that QueryInterface added is dropped at once, so the
// result is good only while the caller holds d, and must not be released again. The object has to
// support the interface, because the pointer is used without a check.
template <typename I>
I* As(IDispatch* d, REFIID iid) {
    I* out = nullptr;
    d->QueryInterface(iid, reinterpret_cast<void**>(&out));
    out->Release();  // the caller's object keeps it alive
    return out;
}

// These aliases name the put and get members of the typed interfaces. The calling convention is
// part of a member pointer's type, so it has to be spelt out for the address of an interface
// method to fit.
template <typename I>
using TextPut = HRESULT (STDMETHODCALLTYPE I::*)(BSTR);
template <typename I>
using TextGet = HRESULT (STDMETHODCALLTYPE I::*)(BSTR*);
template <typename I>
using LongPut = HRESULT (STDMETHODCALLTYPE I::*)(long);
template <typename I>
using LongGet = HRESULT (STDMETHODCALLTYPE I::*)(long*);
template <typename I>
using BoolPut = HRESULT (STDMETHODCALLTYPE I::*)(VARIANT_BOOL);
template <typename I>
using BoolGet = HRESULT (STDMETHODCALLTYPE I::*)(VARIANT_BOOL*);
template <typename I>
using DatePut = HRESULT (STDMETHODCALLTYPE I::*)(DATE);
template <typename I>
using DateGet = HRESULT (STDMETHODCALLTYPE I::*)(DATE*);

// Builds a case for a string property. The lambdas outlive this call, so they capture by value,
// the interface id included. The record lambda passes a pointer into its own copy of b, which
// lasts as long as the FieldCase; a capture by reference would dangle.
template <typename I>
FieldCase Text(const char* name, int type, CEPROPID id, std::u16string a, std::u16string b, TextPut<I> put,
               TextGet<I> get, const IID& iid) {
    return FieldCase{name,
                     type,
                     id,
                     [=](IDispatch* d, int round) { return (As<I>(d, iid)->*put)(Bstr(round ? b : a)); },
                     [=](IDispatch* d) {
                         Bstr v;
                         (As<I>(d, iid)->*get)(v.Out());
                         return v.Text();
                     },
                     [=](int) { return TextValue(id, b.c_str()); },
                     [](const CEPROPVAL& v) {
                         // The flag is tested first, because the string pointer means nothing for
                         // a property the record does not have.
                         return (v.wFlags & CEDB_PROPNOTFOUND) ? std::u16string(u"<none>")
                                                               : std::u16string(v.val.lpwstr);
                     }};
}

// Same shape for whole numbers. The object model uses a signed long and the record an unsigned
// one, so a and b must not be negative or the two texts would differ.
template <typename I>
FieldCase Number(const char* name, int type, CEPROPID id, long a, long b, LongPut<I> put, LongGet<I> get,
                 const IID& iid) {
    return FieldCase{name,
                     type,
                     id,
                     [=](IDispatch* d, int round) { return (As<I>(d, iid)->*put)(round ? b : a); },
                     [=](IDispatch* d) {
                         // Starts at -1, which is no value of the table, so a get that writes
                         // nothing shows up as a mismatch.
                         long v = -1;
                         (As<I>(d, iid)->*get)(&v);
                         return Num(v);
                     },
                     [=](int) { return UnsignedValue(id, static_cast<ULONG>(b)); },
                     [](const CEPROPVAL& v) { return Num(v.val.ulVal); }};
}

// There are only two values to use, so round 0 writes true and the record writes false; the second
// write is therefore a real change.
template <typename I>
FieldCase Flag(const char* name, int type, CEPROPID id, BoolPut<I> put, BoolGet<I> get, const IID& iid) {
    return FieldCase{
        name,
        type,
        id,
        [=](IDispatch* d, int round) { return (As<I>(d, iid)->*put)(round ? VARIANT_FALSE : VARIANT_TRUE); },
        [=](IDispatch* d) {
            VARIANT_BOOL v = 0;
            (As<I>(d, iid)->*get)(&v);
            // VARIANT_TRUE is -1 while the record holds a plain boolean; reducing both to 1 or 0
            // makes them comparable.
            return Num(v ? 1 : 0);
        },
        [=](int) { return BoolValue(id, false); },
        [](const CEPROPVAL& v) { return Num(v.val.boolVal ? 1 : 0); }};
}

// Same shape for dates, which the object model holds as DATE and the record as FILETIME.
template <typename I>
FieldCase Date(const char* name, int type, CEPROPID id, DATE a, DATE b, DatePut<I> put, DateGet<I> get,
               const IID& iid) {
    return FieldCase{name,
                     type,
                     id,
                     [=](IDispatch* d, int round) { return (As<I>(d, iid)->*put)(round ? b : a); },
                     [=](IDispatch* d) {
                         DATE v = 0;
                         (As<I>(d, iid)->*get)(&v);
                         return TextOfDate(v);
                     },
                     [=](int) {
                         CEPROPVAL v{};
                         v.propid = id;
                         SYSTEMTIME t{};
                         // DATE to SYSTEMTIME to FILETIME, with no time zone step: the record
                         // carries the same clock reading as the object model. TextOfFileTime goes
                         // back the same way.
                         VariantTimeToSystemTime(b, &t);
                         SystemTimeToFileTime(&t, &v.val.filetime);
                         return v;
                     },
                     [](const CEPROPVAL& v) { return TextOfFileTime(v.val.filetime); }};
}

// Each row needs two different values, or the record's write in round 1 could not be told from the
// first one. The birthday of 1882 lies before 30 December 1899, the zero of DATE, so it also
// covers negative dates.
std::vector<FieldCase> Fields() {
    // The seconds are not zero, so a face that rounds to minutes fails. A DATE counts days, so d1
    // + 1 in the table is 2 April at 09:15:30.
    const DATE d1 = OleDate(2026, 4, 1, 9, 15, 30), d2 = OleDate(2026, 4, 3, 17, 45, 5);
    const IID& A = IID_IAppointment;
    const IID& T = IID_ITask;
    const IID& C = IID_IContact;
    return {
        Text<IAppointment>("appointment subject", olAppointmentItem, PIMPR_SUBJECT, u"Review", u"Review (moved)",
                           &IAppointment::put_Subject, &IAppointment::get_Subject, A),
        Text<IAppointment>("appointment location", olAppointmentItem, PIMPR_LOCATION, u"Room 1", u"R\u00e4um 2",
                           &IAppointment::put_Location, &IAppointment::get_Location, A),
        Text<IAppointment>("appointment notes", olAppointmentItem, PIMPR_BODY_TEXT, u"Bring slides",
                           u"Line 1\r\nLine 2", &IAppointment::put_Body, &IAppointment::get_Body, A),
        Date<IAppointment>("appointment end", olAppointmentItem, PIMPR_END, d1 + 1, d2 + 1, &IAppointment::put_End,
                           &IAppointment::get_End, A),
        Number<IAppointment>("appointment busy status", olAppointmentItem, PIMPR_BUSY_STATUS, olOutOfOffice,
                             olTentative, &IAppointment::put_BusyStatus, &IAppointment::get_BusyStatus, A),
        Number<IAppointment>("appointment reminder minutes", olAppointmentItem, PIMPR_REMINDER_MINUTES_BEFORE_START, 30,
                             1440, &IAppointment::put_ReminderMinutesBeforeStart,
                             &IAppointment::get_ReminderMinutesBeforeStart, A),
        Flag<IAppointment>("appointment all day", olAppointmentItem, PIMPR_ALL_DAY_EVENT,
                           &IAppointment::put_AllDayEvent, &IAppointment::get_AllDayEvent, A),
        Text<ITask>("task subject", olTaskItem, PIMPR_SUBJECT, u"File taxes", u"File taxes now", &ITask::put_Subject,
                    &ITask::get_Subject, T),
        Date<ITask>("task due date", olTaskItem, PIMPR_DUE_DATE, OleDate(2026, 4, 15), OleDate(2026, 4, 30),
                    &ITask::put_DueDate, &ITask::get_DueDate, T),
        Date<ITask>("task reminder", olTaskItem, PIMPR_REMINDER_TIME, d1, d2, &ITask::put_ReminderTime,
                    &ITask::get_ReminderTime, T),
        Number<ITask>("task importance", olTaskItem, PIMPR_IMPORTANCE, olImportanceHigh, olImportanceLow,
                      &ITask::put_Importance, &ITask::get_Importance, T),
        Number<ITask>("task sensitivity", olTaskItem, PIMPR_SENSITIVITY, olPrivate, olConfidential,
                      &ITask::put_Sensitivity, &ITask::get_Sensitivity, T),
        Flag<ITask>("task team task", olTaskItem, PIMPR_TEAM_TASK, &ITask::put_TeamTask, &ITask::get_TeamTask, T),
        Text<IContact>("contact file-as", olContactItem, PIMPR_FILEAS, u"Noether, Emmy", u"Noether, Amalie Emmy",
                       &IContact::put_FileAs, &IContact::get_FileAs, C),
        Text<IContact>("contact mobile", olContactItem, PIMPR_MOBILE_TELEPHONE_NUMBER, u"+49 551 0000", u"0551 1234",
                       &IContact::put_MobileTelephoneNumber, &IContact::get_MobileTelephoneNumber, C),
        Text<IContact>("contact business city", olContactItem, PIMPR_BUSINESS_ADDRESS_CITY, u"G\u00f6ttingen",
                       u"Bryn Mawr", &IContact::put_BusinessAddressCity, &IContact::get_BusinessAddressCity, C),
        Date<IContact>("contact birthday", olContactItem, PIMPR_BIRTHDAY, OleDate(1882, 3, 23), OleDate(1982, 3, 23),
                       &IContact::put_Birthday, &IContact::get_Birthday, C),
    };
}

std::u16string ReadText(const CEPROPVAL& v) {
    return (v.wFlags & CEDB_PROPNOTFOUND) || !v.val.lpwstr ? u"<none>" : std::u16string(v.val.lpwstr);
}

class Faces : public PoomTest {
protected:
    // Any type other than appointment or task is taken for a contact.
    const WCHAR* DatabaseOf(int type) {
        return type == olAppointmentItem ? u"Appointments Database"
               : type == olTaskItem      ? u"Tasks Database"
                                         : u"Contacts Database";
    }
    // Reads one property of one record through a database handle of its own. The returned value
    // may point into the read stored in *keep, so the caller has to hold on to it while using the
    // value; another call with the same pointer replaces that read.
    CEPROPVAL ReadRecord(int type, CEOID oid, CEPROPID id, std::unique_ptr<Database::Read>* keep) {
        Database db(volume_, DatabaseOf(type));
        EXPECT_EQ(db.SeekTo(oid), oid);
        *keep = db.ReadProps({id});
        EXPECT_EQ((*keep)->oid, oid);
        // An empty read gives a zeroed value instead of an index past the end; the expectation
        // above has then already recorded the failure.
        return (*keep)->values.empty() ? CEPROPVAL{} : (*keep)->values[0];
    }
    MountedVolume volume_;
};

// For each property the object model writes the first value and the record is read, then the
// record database writes the second and the object model reads. Each case makes its own item, so
// cases do not affect one another.
TEST_F(Faces, WhatOneFaceWritesTheOtherReads) {
    for (const FieldCase& c : Fields()) {
        SCOPED_TRACE(c.name);
        Ptr<IDispatch> item;
        ASSERT_EQ(app_->CreateItem(c.itemType, item.Out()), S_OK);
        ASSERT_EQ(c.put(item.get(), 0), S_OK);
        Ptr<IItem> asItem = item.As<IItem>(IID_IItem);
        ASSERT_EQ(asItem->Save(), S_OK);
        CEOID oid = 0;
        asItem->get_Oid(&oid);
        // Taken from the object model after the save, so the record is compared with what that
        // face itself reports.
        const std::u16string written = c.get(item.get());

        std::unique_ptr<Database::Read> keep;
        EXPECT_EQ(c.recordText(ReadRecord(c.itemType, oid, c.id, &keep)), written);

        // The record database writes; the object model reads.
        Database db(volume_, DatabaseOf(c.itemType));
        // Given an object id, Write changes that record and returns the same id; without one, as
        // in the categories test, it adds a record.
        ASSERT_EQ(db.Write({c.record(1)}, oid), oid) << GetLastError();
        Ptr<IDispatch> again;
        // Fetches a new object by id: the one saved above was filled before the record was
        // changed.
        ASSERT_EQ(app_->GetItemFromOid(oid, again.Out()), S_OK);
        EXPECT_EQ(c.get(again.get()), c.recordText(ReadRecord(c.itemType, oid, c.id, &keep)));
        // And IItem::GetProps gives the record's value.
        Ptr<IItem> props = again.As<IItem>(IID_IItem);
        CEPROPVAL* v = nullptr;
        ULONG size = 0;
        // With a null buffer and CEDB_ALLOWREALLOC the call allocates the block from the heap
        // passed in, and the caller frees it there. A string value lies inside that block, so the
        // comparison has to come before HeapFree.
        ASSERT_EQ(props->GetProps(&c.id, CEDB_ALLOWREALLOC, 1, &v, &size, GetProcessHeap()), S_OK);
        EXPECT_EQ(c.recordText(*v), c.recordText(ReadRecord(c.itemType, oid, c.id, &keep)));
        HeapFree(GetProcessHeap(), 0, v);
    }
}

// Saves every category set for every item kind, 3 kinds by 4 sets, into one store. For each item
// it checks the text in the record, then rebuilds the same text from the association and category
// records alone.
TEST_F(Faces, CategoriesAreOneFactAcrossKindsAndFaces) {
    struct Case {
        const char* name;
        std::u16string put;
        std::u16string text;  // as both faces give it back
    };
    // The third set asks for "home" but must read "Home", the spelling already stored. The last
    // one has a repeat in other case and an empty tail, and both fall away, leaving "Travel".
    const Case sets[] = {
        {"none", u"", u"<none>"},
        {"one", u"Work", u"Work"},
        {"several, one named in other case", u"home, Work, Travel", u"Home, Work, Travel"},
        {"a trailing separator and a repeat", u"Travel, travel, ", u"Travel"},
    };
    // "Home" exists before, spelt so; the store keeps that spelling.
    Database main(volume_, u"CategoryMainDB");
    ASSERT_NE(main.Write({TextValue(PIMPR_CATEGORY_NAME, u"Home")}), 0u);
    for (int type : {olAppointmentItem, olTaskItem, olContactItem}) {
        for (const Case& c : sets) {
            SCOPED_TRACE(std::string(c.name) + " for type " + std::to_string(type));
            Ptr<IDispatch> item;
            ASSERT_EQ(app_->CreateItem(type, item.Out()), S_OK);
            // Goes in as a raw property through SetProps, so the same code serves all three kinds
            // without their typed interfaces.
            CEPROPVAL v = TextValue(PIMPR_CATEGORIES, c.put.c_str());
            Ptr<IItem> asItem = item.As<IItem>(IID_IItem);
            ASSERT_EQ(asItem->SetProps(0, 1, &v), S_OK);
            ASSERT_EQ(asItem->Save(), S_OK);
            CEOID oid = 0;
            asItem->get_Oid(&oid);
            std::unique_ptr<Database::Read> keep;
            const std::u16string viaRecord = ReadText(ReadRecord(type, oid, PIMPR_CATEGORIES, &keep));
            EXPECT_EQ(viaRecord, c.text);
            // The associations name this item's object id and the categories
            // of that text, in its order.
            std::map<CEOID, std::u16string> names;
            // Read again for each item, because a save can add names: "Work" first appears with
            // the second set.
            for (CEOID r = main.SeekFirst(); r; r = main.SeekNext()) {
                auto read = main.ReadProps({PIMPR_CATEGORY_ID, PIMPR_CATEGORY_NAME});
                names[static_cast<CEOID>(read->values[0].val.lVal)] = read->Text(PIMPR_CATEGORY_NAME);
            }
            Database assoc(volume_, u"CategoryAssocDB");
            std::vector<std::u16string> associated;
            for (CEOID r = assoc.SeekFirst(); r; r = assoc.SeekNext()) {
                auto read = assoc.ReadProps({PIMPR_CATEGORYASSOC_CATEGORY, PIMPR_CATEGORYASSOC_ITEM});
                // Associations of the items saved earlier are still in the database, so only those
                // of this item count.
                if (read->values[1].val.ulVal != oid) continue;
                // Checked before the lookup, because operator[] would quietly add an empty name
                // for an unknown id.
                ASSERT_TRUE(names.count(static_cast<CEOID>(read->values[0].val.lVal)));
                associated.push_back(names[static_cast<CEOID>(read->values[0].val.lVal)]);
            }
            std::u16string joined;
            // Joined in the order the walk returns them, without sorting, so the association
            // records have to follow the order of the text.
            for (const auto& n : associated) joined += (joined.empty() ? u"" : u", ") + n;
            EXPECT_EQ(joined.empty() ? u"<none>" : joined, c.text);
        }
    }
    // One record per name, whatever its case, and the first spelling kept.
    std::multiset<std::u16string> all;
    for (CEOID r = main.SeekFirst(); r; r = main.SeekNext())
        all.insert(main.ReadProps({PIMPR_CATEGORY_NAME})->Text(PIMPR_CATEGORY_NAME));
    EXPECT_EQ(all, (std::multiset<std::u16string>{u"Home", u"Travel", u"Work"}));
}

TEST_F(Faces, DeletingThroughEitherFaceIsGoneForBoth) {
    auto task = NewTask();
    task->put_Categories(Bstr(u"Gone"));
    ASSERT_EQ(task->Save(), S_OK);
    CEOID oid = 0;
    task->get_Oid(&oid);
    Database tasks(volume_, u"Tasks Database");
    // Deletes behind the back of the task object, which still holds its values and the object id.
    ASSERT_TRUE(CeDeleteRecord(tasks.Get(), oid));
    Ptr<IDispatch> gone;
    EXPECT_EQ(app_->GetItemFromOid(oid, gone.Out()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_EQ(task->Save(), S_OK);  // nothing changed since: nothing to write
    task->put_Subject(Bstr(u"Edited after the delete"));
    // The edit gives Save something to write, and it must report the missing record instead of
    // creating the task again.
    EXPECT_EQ(task->Save(), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    Database assoc(volume_, u"CategoryAssocDB");
    // The task was the only item with a category in this test's store, so its deletion must leave
    // no association record at all.
    EXPECT_EQ(assoc.SeekFirst(), 0u);

    auto contact = NewContact();
    contact->put_LastName(Bstr(u"Ephemeral"));
    ASSERT_EQ(contact->Save(), S_OK);
    // The id is read before Delete, as it is needed afterwards to look for the record.
    contact->get_Oid(&oid);
    ASSERT_EQ(contact->Delete(), S_OK);
    Database contacts(volume_, u"Contacts Database");
    // SeekTo returns the id it finds, so 0 means the record is gone.
    EXPECT_EQ(contacts.SeekTo(oid), 0u);
}

}  // namespace
