// The object model's objects: the application, buffered edits, the typed
// properties' rules, IItem's buffer rules and streams, recurrence patterns
// with occurrences and exceptions, collections, recipients, copies and
// contact matching.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "PoomTestSupport.h"
#include "device/DeviceClock.h"
#include "platform/cedb.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::testing;

// Adds nothing to PoomTest. It gives the tests on single objects a suite name of their own, while
// the suites below add a prepared contact or a series maker.
class Poom : public PoomTest {};

TEST_F(Poom, TheApplicationObjectAndItsItems) {
    Ptr<IItem> notAnApp;
    // The application class can be created but does not answer for IItem, so asking for that
    // interface at creation fails with E_NOINTERFACE instead of handing back an object.
    EXPECT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IItem, notAnApp.OutVoid()),
              E_NOINTERFACE);
    Ptr<IPOutlookApp2> fresh;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, fresh.OutVoid()),
              S_OK);
    Ptr<IFolder> folder;
    EXPECT_EQ(fresh->GetDefaultFolder(olFolderTasks, folder.Out()), E_FAIL);  // not logged on
    ASSERT_EQ(fresh->Logon(0), S_OK);
    EXPECT_EQ(fresh->GetDefaultFolder(olFolderTasks, folder.Out()), S_OK);
    // The object is logged on by now, so this failure comes from the folder number 11 itself and
    // not from the missing Logon that gave E_FAIL above.
    EXPECT_EQ(fresh->GetDefaultFolder(11, folder.Out()), E_INVALIDARG);

    Ptr<IDispatch> item;
    EXPECT_EQ(app_->CreateItem(4, item.Out()), E_INVALIDARG);
    // An id whose top two bits are both set has the form of a saved task's id, so it is looked up
    // and reported as not found. The next id has those bits clear and is refused as an argument
    // before any question of existence.
    EXPECT_EQ(app_->GetItemFromOid(0xC0001234u, item.Out()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    EXPECT_EQ(app_->GetItemFromOid(0x00001234u, item.Out()), E_INVALIDARG);
    Ptr<IItem> byOid;
    // The id has the form accepted above, so it is the second argument, 1, that is refused. The
    // calls that succeed pass 0 there.
    EXPECT_EQ(app_->GetItemFromOidEx(0xC0001234u, 1, byOid.Out()), E_INVALIDARG);

    auto task = NewTask();
    ASSERT_TRUE(task);
    Ptr<IItem> asItem = task.As<IItem>(IID_IItem);
    ASSERT_TRUE(asItem);
    int type = 0;
    EXPECT_EQ(asItem->get_DefaultItemType(&type), S_OK);
    EXPECT_EQ(type, olTaskItem);
    // Starts at 1 so that the 0 expected for an unsaved item must have been written by the call
    // and cannot be a leftover initial value.
    CEOID oid = 1;
    EXPECT_EQ(task->get_Oid(&oid), S_OK);
    EXPECT_EQ(oid, 0u);  // not saved yet
    ASSERT_EQ(task->Save(), S_OK);
    task->get_Oid(&oid);
    // A saved task's id carries both top bits. The contact in the GetProps test below carries only
    // the upper of the two, 0x80000000, so these bits tell the kinds of item apart.
    EXPECT_EQ(oid & 0xC0000000u, 0xC0000000u);
    EXPECT_EQ(app_->GetItemFromOidEx(oid, 0, byOid.Out()), S_OK);
    Ptr<IPOutlookApp> back;
    // An item reached through the plain IItem interface still leads back to the application
    // object, here asked for as the older IPOutlookApp.
    EXPECT_EQ(byOid->get_Application(back.Out()), S_OK);
    EXPECT_TRUE(back);
}

TEST_F(Poom, EditsWaitForSaveAndAReleasedObjectChangesNothing) {
    auto task = NewTask();
    ASSERT_EQ(task->put_Subject(Bstr(u"Draft")), S_OK);
    ASSERT_EQ(task->Save(), S_OK);
    CEOID oid = 0;
    task->get_Oid(&oid);
    {
        // The inner scope matters: this second object of the same task goes away at its closing
        // brace with both edits unsaved, before the task is opened again and read.
        auto other = Get<ITask>(oid, IID_ITask);
        ASSERT_EQ(other->put_Subject(Bstr(u"Never saved")), S_OK);
        ASSERT_EQ(other->put_Importance(olImportanceHigh), S_OK);
    }
    auto again = Get<ITask>(oid, IID_ITask);
    Bstr subject;
    again->get_Subject(subject.Out());
    EXPECT_EQ(subject.Text(), u"Draft");
    // Saves write only what changed: two objects of one task keep each
    // other's edits of other properties.
    auto a = Get<ITask>(oid, IID_ITask);
    // Both objects are opened before either is edited, so b still holds the subject "Draft" when a
    // stores "From a".
    auto b = Get<ITask>(oid, IID_ITask);
    a->put_Subject(Bstr(u"From a"));
    b->put_Importance(olImportanceLow);
    ASSERT_EQ(a->Save(), S_OK);
    // Saved last on purpose. If Save wrote all that b had loaded, the subject would fall back to
    // "Draft". If a had written everything, the importance would still be right, so the subject is
    // the telling check.
    ASSERT_EQ(b->Save(), S_OK);
    auto c = Get<ITask>(oid, IID_ITask);
    c->get_Subject(subject.Out());
    long importance = -1;
    c->get_Importance(&importance);
    EXPECT_EQ(subject.Text(), u"From a");
    EXPECT_EQ(importance, olImportanceLow);
}

// Start, end and duration are kept consistent by the setters. Each step builds on the values the
// one before left, so the order of the calls is part of the test.
TEST_F(Poom, AppointmentTimesStartEndAndDuration) {
    auto appt = NewAppointment();
    // Clears whatever length a new appointment has, so that the 90 minutes read below come from
    // the start and end set here.
    ASSERT_EQ(appt->put_Duration(0), S_OK);
    ASSERT_EQ(appt->put_Start(OleDate(2026, 3, 2, 9)), S_OK);
    ASSERT_EQ(appt->put_End(OleDate(2026, 3, 2, 10, 30)), S_OK);
    long minutes = 0;
    appt->get_Duration(&minutes);
    EXPECT_EQ(minutes, 90);
    // Moving the start carries the end along: 14:00 on 3 March plus the 90 minutes already held
    // gives 15:30.
    ASSERT_EQ(appt->put_Start(OleDate(2026, 3, 3, 14)), S_OK);  // the duration stays
    DATE end = 0;
    appt->get_End(&end);
    EXPECT_EQ(end, OleDate(2026, 3, 3, 15, 30));
    ASSERT_EQ(appt->put_End(OleDate(2026, 3, 1)), S_OK);  // before the start: the start
    appt->get_End(&end);
    // An end of 1 March lies before the start of 3 March 14:00. The setter succeeds but stores the
    // start as the end, which leaves a length of zero.
    EXPECT_EQ(end, OleDate(2026, 3, 3, 14));
    ASSERT_EQ(appt->put_Duration(45), S_OK);
    appt->get_End(&end);
    // Setting the duration moves the end and leaves the start: 14:00 plus 45 minutes is 14:45.
    EXPECT_EQ(end, OleDate(2026, 3, 3, 14, 45));
    // 949998.0 is the value that reads as "no date" on tasks and on patterns without an end. An
    // appointment must have a start, so it is refused here.
    EXPECT_EQ(appt->put_Start(949998.0), HRESULT_FROM_WIN32(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(appt->put_BusyStatus(4), E_INVALIDARG);
    // Times are kept to the second, as the platform rounds a DATE.
    ASSERT_EQ(appt->put_Start(OleDate(2026, 3, 3, 14) + 0.6 / 86400), S_OK);
    DATE start = 0;
    appt->get_Start(&start);
    // The start was put 0.6 seconds after 14:00:00. That is past the half second, so it rounds up
    // to 14:00:01 and the comparison can be exact.
    EXPECT_EQ(start, OleDate(2026, 3, 3, 14, 0, 1));
}

// The start date, due date and completion date of a task influence each other. An unset date reads
// as 949998.0, not as zero and not as an error.
TEST_F(Poom, TaskCompletionAndDates) {
    // The completion date is taken from the device clock, so the clock is held at a known moment
    // before put_Complete is called.
    pal::DeviceClock::Freeze(*pal::DeviceClock::ParseLocalIso("2026-05-20T15:30:00"));
    auto task = NewTask();
    DATE none = 0;
    task->get_DueDate(&none);
    EXPECT_EQ(none, 949998.0);
    // Only the start is set. The due date, unset until now, follows it to the same day, so a task
    // with a start also has a due date.
    ASSERT_EQ(task->put_StartDate(OleDate(2026, 5, 25)), S_OK);
    DATE due = 0;
    task->get_DueDate(&due);
    EXPECT_EQ(due, OleDate(2026, 5, 25));
    ASSERT_EQ(task->put_Complete(VARIANT_TRUE), S_OK);
    DATE done = 0;
    task->get_DateCompleted(&done);
    // The frozen clock says 15:30, yet the date read is midnight of 20 May: completion is kept as
    // a day without a time.
    EXPECT_EQ(done, OleDate(2026, 5, 20));
    ASSERT_EQ(task->put_Complete(VARIANT_FALSE), S_OK);
    task->get_DateCompleted(&done);
    // Taking the completion back also clears the date, so a reopened task shows no trace of having
    // been done.
    EXPECT_EQ(done, 949998.0);
    // The same rule from the other side: removing the due date removes the start date as well,
    // since a start is not kept without a due date.
    ASSERT_EQ(task->put_DueDate(949998.0), S_OK);
    DATE start = 0;
    task->get_StartDate(&start);
    EXPECT_EQ(start, 949998.0);
    // The freeze is a static call on the clock and not tied to this fixture, so it has to be
    // undone before other tests read the time.
    pal::DeviceClock::Unfreeze();
}

// ---------------------------------------------------------------------------
// IItem: GetProps buffers, SetProps, streams
// ---------------------------------------------------------------------------

class PoomProps : public PoomTest {
protected:
    // The contact leaves most properties unset, which gives the tests missing values to ask for.
    // "Hopper, Grace", which they read as PIMPR_FILEAS, is not set here but follows from the two
    // names. A failed assertion here keeps googletest from running the test body, so the tests can
    // rely on item_.
    void SetUp() override {
        PoomTest::SetUp();
        auto contact = NewContact();
        contact->put_FirstName(Bstr(u"Grace"));
        contact->put_LastName(Bstr(u"Hopper"));
        contact->put_Email1Address(Bstr(u"grace@example.org"));
        ASSERT_EQ(contact->Save(), S_OK);
        item_ = contact.As<IItem>(IID_IItem);
    }
    // The contact's IItem side. The typed pointer is local to SetUp, so this member is what keeps
    // the object alive during the test.
    Ptr<IItem> item_;
};

TEST_F(PoomProps, BufferRulesOrderAndNotFound) {
    // One id of each sort: two strings that exist, a string property the contact lacks, an integer
    // that is computed, and a property that belongs to another kind of item. The results must come
    // back in this order, including the entries without a value.
    const CEPROPID ids[] = {PIMPR_EMAIL1_ADDRESS, PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_FILEAS, PIMPR_OID,
                            PIMPR_DUE_DATE};
    ULONG needed = 0;
    CEPROPVAL* values = nullptr;
    // The size probe.
    EXPECT_EQ(item_->GetProps(ids, 0, 5, &values, &needed, nullptr), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(static_cast<HRESULT>(0x8007007A), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    // The block holds five entries followed by the strings with their terminators: 18 UTF-16 units
    // or 36 bytes for the address, and 14 units or 28 bytes for the name. The integer and the two
    // missing values need no room beyond their entries.
    EXPECT_EQ(needed, 5 * sizeof(CEPROPVAL) + sizeof(u"grace@example.org") + sizeof(u"Hopper, Grace"));
    // A caller buffer one byte short, then of the size plus 32.
    std::vector<std::uint64_t> storage((needed + 32) / 8 + 1, 0);
    // The storage is a vector of 64-bit integers and not of bytes, so that the entries placed in
    // it are suitably aligned. Its length is rounded up to cover needed + 32 bytes.
    values = reinterpret_cast<CEPROPVAL*>(storage.data());
    // The size argument works both ways: it tells the room available going in, and after a refusal
    // it holds the room required. It must therefore be set again before each attempt.
    ULONG size = needed - 1;
    EXPECT_EQ(item_->GetProps(ids, 0, 5, &values, &size, nullptr), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, needed);
    size = needed + 32;
    ASSERT_EQ(item_->GetProps(ids, 0, 5, &values, &size, nullptr), S_OK);
    // Without the reallocation flag the results go into the caller's own block, so the pointer
    // must come back unchanged.
    EXPECT_EQ(values, reinterpret_cast<CEPROPVAL*>(storage.data()));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(values[i].propid, ids[i]);
    EXPECT_EQ(std::u16string(values[0].val.lpwstr), u"grace@example.org");
    // A missing property is no failure of the call. Its entry is still present with its id, and
    // the flag marks that the value must not be read.
    EXPECT_TRUE(values[1].wFlags & CEDB_PROPNOTFOUND);
    EXPECT_EQ(std::u16string(values[2].val.lpwstr), u"Hopper, Grace");
    // A contact's id has the upper of the two top bits set and the lower one clear, unlike a
    // task's id, which has both.
    EXPECT_EQ(values[3].val.ulVal & 0xC0000000u, 0x80000000u);
    EXPECT_TRUE(values[4].wFlags & CEDB_PROPNOTFOUND);  // a task's property

    // Reallocation on the process heap, which the caller frees.
    CEPROPVAL* heapValues = nullptr;
    ULONG heapSize = 0;
    // With the flag, a null pointer and a size of 0 ask the call to allocate. Entries and strings
    // share one block, which is why a single HeapFree below releases everything.
    ASSERT_EQ(item_->GetProps(ids, CEDB_ALLOWREALLOC, 5, &heapValues, &heapSize, GetProcessHeap()), S_OK);
    EXPECT_EQ(heapSize, needed);
    EXPECT_EQ(std::u16string(heapValues[2].val.lpwstr), u"Hopper, Grace");
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, heapValues));
}

// The buffers a caller may hand GetProps, with and without CEDB_ALLOWREALLOC:
// filled in place, refused with the size needed, or allocated or grown on the
// process heap.
TEST_F(PoomProps, BufferCasesWithAndWithoutReallocation) {
    const CEPROPID ids[] = {PIMPR_FILEAS, PIMPR_EMAIL1_ADDRESS, PIMPR_BUSINESS_FAX_NUMBER};
    ULONG needed = 0;
    CEPROPVAL* probe = nullptr;
    // The size for these three ids is measured once, and each case below states its block as a
    // difference from it.
    ASSERT_EQ(item_->GetProps(ids, 0, 3, &probe, &needed, nullptr), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    HANDLE heap = GetProcessHeap();
    // Where the block handed in comes from: none, the test's own vector, or the process heap. Only
    // a heap block can be grown by the call.
    enum class Block { None, Caller, Heap };
    struct Case {
        const char* name;
        Block block;
        long extra;  // the block's size against the size needed
        ULONG flags;
        HANDLE heap;
        HRESULT result;
        bool samePointer;  // the caller's block was used in place (a grown one may move or not)
    };
    const HRESULT kShort = HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    const Case cases[] = {
        {"caller block of exactly the size", Block::Caller, 0, 0, nullptr, S_OK, true},
        {"caller block one byte short", Block::Caller, -1, 0, nullptr, kShort, true},
        {"null block without reallocation", Block::None, 0, 0, nullptr, kShort, true},
        {"caller block large enough, reallocation allowed", Block::Caller, 64, CEDB_ALLOWREALLOC, heap, S_OK, true},
        {"null block, no heap named", Block::None, 0, CEDB_ALLOWREALLOC, nullptr, S_OK, false},
        {"small heap block grown", Block::Heap, -static_cast<long>(needed) + 8, CEDB_ALLOWREALLOC, heap, S_OK, false},
        {"null block on the heap named", Block::None, 0, CEDB_ALLOWREALLOC, heap, S_OK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Turns the difference into bytes. One byte short gives needed - 1. The small heap block
        // has extra = -needed + 8, which leaves 8 bytes whatever the size needed is.
        const ULONG blockSize = static_cast<ULONG>(static_cast<long>(needed) + c.extra);
        std::vector<std::uint64_t> storage(blockSize / 8 + 1, 0);
        CEPROPVAL* values = nullptr;
        if (c.block == Block::Caller) values = reinterpret_cast<CEPROPVAL*>(storage.data());
        if (c.block == Block::Heap) values = static_cast<CEPROPVAL*>(HeapAlloc(heap, 0, blockSize));
        // GetProps receives the address of the pointer and may replace it, so the original is kept
        // for the comparison after the call.
        CEPROPVAL* const given = values;
        // With no block the size passed must be 0, even though blockSize was worked out as the
        // full size needed for these cases.
        ULONG size = c.block == Block::None ? 0 : blockSize;
        ASSERT_EQ(item_->GetProps(ids, c.flags, 3, &values, &size, c.heap), c.result);
        // Growing a heap block may leave it at the same address or move it, so neither outcome can
        // be demanded and the check is left out there.
        if (c.block != Block::Heap) {
            EXPECT_EQ(values == given, c.samePointer);
        }
        if (c.result == kShort) {
            // A refusal reports the full size, whether the block was a byte short or null. Nothing
            // was filled in, so the contents are not looked at.
            EXPECT_EQ(size, needed);
            continue;
        }
        // For a caller's block larger than needed the call may leave the larger size in place, so
        // only the lower bound is checked.
        EXPECT_GE(size, needed);
        EXPECT_EQ(std::u16string(values[0].val.lpwstr), u"Hopper, Grace");
        EXPECT_EQ(std::u16string(values[1].val.lpwstr), u"grace@example.org");
        EXPECT_TRUE(values[2].wFlags & CEDB_PROPNOTFOUND);
        // A block the call allocated or grew is the heap's, freed by the caller.
        if (!c.samePointer) {
            EXPECT_TRUE(HeapFree(heap, 0, values));
        }
        if (c.block == Block::Heap) {
            // The block that started at 8 bytes is grown to exactly the size needed, with no spare
            // room.
            EXPECT_EQ(size, needed);
        }
    }
    CEPROPVAL* values = nullptr;
    ULONG size = 0;
    // A null address for the block pointer or for the size is an error of its own. It differs from
    // a valid address that holds a null block, which is the size probe.
    EXPECT_EQ(item_->GetProps(ids, 0, 3, nullptr, &size, nullptr), E_POINTER);
    EXPECT_EQ(item_->GetProps(ids, 0, 3, &values, nullptr, nullptr), E_POINTER);
}

TEST_F(PoomProps, TheNotesSizeProbeMeansFiveCharactersOrMore) {
    // The lengths lie on both sides of the limit. "A\r\nB" has four characters, because the
    // carriage return and the line feed count one each, so it falls below the limit like "1234".
    for (const char16_t* notes : {u"", u"1234", u"12345", u"A\r\nB", u"A long note"}) {
        auto task = NewTask();
        task->put_Body(Bstr(notes));
        ASSERT_EQ(task->Save(), S_OK);
        Ptr<IItem> item = task.As<IItem>(IID_IItem);
        const CEPROPID id = PIMPR_BODY_TEXT;
        CEPROPVAL* none = nullptr;
        ULONG size = 0;
        EXPECT_EQ(item->GetProps(&id, 0, 1, &none, &size, nullptr), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
        const bool hasNotes = std::u16string(notes).size() >= 5;
        // A string of four UTF-16 characters with its terminator takes 10 bytes, and one of five
        // takes 12. A probe larger than one entry plus 10 bytes therefore tells a caller that the
        // notes have at least five characters, without reading them.
        EXPECT_EQ(size > sizeof(CEPROPVAL) + 10, hasNotes) << pal::ToUtf8(notes);
    }
}

TEST_F(PoomProps, SetPropsIsAllOrNothingAndWaitsForSave) {
    // The first entry is acceptable and the second is not. In this order a call that applied
    // entries as it went would have changed the first before meeting the second.
    CEPROPVAL values[2]{};
    values[0].propid = PIMPR_SMARTPROP;
    values[0].val.ulVal = PIMPR_EMAIL1_ADDRESS;
    values[1].propid = PIMPR_OID;  // computed: refused
    EXPECT_EQ(item_->SetProps(0, 2, values), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    const CEPROPID id = PIMPR_SMARTPROP;
    CEPROPVAL* read = nullptr;
    ULONG size = 0;
    ASSERT_EQ(item_->GetProps(&id, CEDB_ALLOWREALLOC, 1, &read, &size, GetProcessHeap()), S_OK);
    // Still 0 after the refused call, so the acceptable first entry was not applied either.
    EXPECT_EQ(read->val.ulVal, 0u);
    // The same array with a count of 1 leaves out the refused entry, and the call now succeeds.
    ASSERT_EQ(item_->SetProps(0, 1, values), S_OK);
    // Passes the block and size left by the first read, so the call can reuse or grow that block.
    // This is why one HeapFree is enough for both reads. The new value is visible on this object
    // before Save.
    ASSERT_EQ(item_->GetProps(&id, CEDB_ALLOWREALLOC, 1, &read, &size, GetProcessHeap()), S_OK);
    EXPECT_EQ(read->val.ulVal, PIMPR_EMAIL1_ADDRESS);
    HeapFree(GetProcessHeap(), 0, read);
    ASSERT_EQ(item_->Save(), S_OK);
}

TEST_F(PoomProps, StreamsOfTheBodyAndThePicture) {
    auto task = NewTask();
    task->put_Body(Bstr(u"Buy milk and bread"));
    ASSERT_EQ(task->Save(), S_OK);
    Ptr<IItem> item = task.As<IItem>(IID_IItem);
    Ptr<IStream> stream;
    ASSERT_EQ(item->OpenProperty(PIMPR_BODY_BINARY, GENERIC_READ, stream.Out()), S_OK);
    ULARGE_INTEGER end{};
    LARGE_INTEGER zero{};
    // The stream's length is found by seeking zero bytes from its end and taking the resulting
    // position.
    ASSERT_EQ(stream->Seek(zero, STREAM_SEEK_END, &end), S_OK);
    // The text has 18 characters, or 36 bytes in UTF-16, and the binary form of the body is 6
    // bytes longer than that: 42 in all.
    EXPECT_EQ(end.QuadPart, 2 * 18 + 6u);
    // Back to the start, because the seek that measured the length left the position at the end,
    // where a read would return no bytes.
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    std::vector<std::uint8_t> bytes(end.QuadPart);
    ULONG read = 0;
    ASSERT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
    EXPECT_EQ(read, bytes.size());

    // Copying the stream into an appointment's body gives it the same notes.
    auto appt = NewAppointment();
    // The appointment has not been saved yet. A stream can be opened for writing on a new item,
    // and what it receives is stored by the item's own Save.
    Ptr<IItem> apptItem = appt.As<IItem>(IID_IItem);
    Ptr<IStream> out;
    ASSERT_EQ(apptItem->OpenProperty(PIMPR_BODY_BINARY, GENERIC_WRITE, out.Out()), S_OK);
    ULONG written = 0;
    ASSERT_EQ(out->Write(bytes.data(), read, &written), S_OK);
    // The stream is released before the item is saved, in this copy as in the picture below. Keep
    // that order when adding a case.
    out.Reset();
    ASSERT_EQ(appt->Save(), S_OK);
    Bstr body;
    appt->get_Body(body.Out());
    EXPECT_EQ(body.Text(), u"Buy milk and bread");

    // A picture: what is written is what is read.
    auto contact = NewContact();
    Ptr<IItem> contactItem = contact.As<IItem>(IID_IItem);
    // Holds a zero byte after the first four, so handling the data as a string would cut it short
    // and show up in the length read back.
    const std::uint8_t picture[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    ASSERT_EQ(contactItem->OpenProperty(PIMPR_PICTURE, GENERIC_WRITE, out.Out()), S_OK);
    out->Write(picture, sizeof picture, nullptr);
    out.Reset();
    ASSERT_EQ(contact->put_LastName(Bstr(u"Pictured")), S_OK);
    ASSERT_EQ(contact->Save(), S_OK);
    CEOID oid = 0;
    contact->get_Oid(&oid);
    Ptr<IItem> reloaded;
    // Opened anew by id, so the bytes read come from what was saved and not from the object they
    // were written to.
    ASSERT_EQ(app_->GetItemFromOidEx(oid, 0, reloaded.Out()), S_OK);
    ASSERT_EQ(reloaded->OpenProperty(PIMPR_PICTURE, GENERIC_READ, stream.Out()), S_OK);
    std::uint8_t back[16] = {};
    // The buffer is twice the picture's length. Reading exactly 8 bytes into it shows that the
    // stream ends where the picture does, without padding.
    stream->Read(back, sizeof back, &read);
    EXPECT_EQ(read, sizeof picture);
    EXPECT_EQ(std::memcmp(back, picture, sizeof picture), 0);
    // This property is a string without a stream of its own. Asking for one is an invalid
    // argument, even though the property has a value.
    EXPECT_EQ(reloaded->OpenProperty(PIMPR_FILEAS, GENERIC_READ, stream.Out()), E_INVALIDARG);
}

// ---------------------------------------------------------------------------
// Recurrence patterns, occurrences and exceptions
// ---------------------------------------------------------------------------

class PoomRecurrence : public PoomTest {
protected:
    // A weekly Monday 09:00-10:00 series from 5 January 2026, 6 times.
    CEOID MakeSeries() {
        auto appt = NewAppointment();
        appt->put_Subject(Bstr(u"Standup"));
        appt->put_Start(OleDate(2026, 1, 5, 9));
        appt->put_End(OleDate(2026, 1, 5, 10));
        // The pattern is edited through its own interface but has no Save. Its changes are stored
        // when the appointment is saved. EXPECT is used throughout because googletest's ASSERT
        // macros cannot be used in a function that returns a value.
        Ptr<IRecurrencePattern> pattern;
        EXPECT_EQ(appt->GetRecurrencePattern(pattern.Out()), S_OK);
        EXPECT_EQ(pattern->put_RecurrenceType(olRecursWeekly), S_OK);
        EXPECT_EQ(pattern->put_DayOfWeekMask(olMonday), S_OK);
        EXPECT_EQ(pattern->put_Occurrences(6), S_OK);
        EXPECT_EQ(appt->Save(), S_OK);
        CEOID oid = 0;
        appt->get_Oid(&oid);
        // The occurrences fall on 5, 12, 19 and 26 January and on 2 and 9 February. The tests
        // below choose their days from the January ones.
        return oid;
    }
};

TEST_F(PoomRecurrence, PatternFieldsCountAndEndDateInStep) {
    auto appt = NewAppointment();
    appt->put_Start(OleDate(2026, 1, 7, 18));  // a Wednesday
    appt->put_End(OleDate(2026, 1, 7, 19));
    Ptr<IRecurrencePattern> p;
    // Asking a plain appointment for its pattern is enough to make it recurring. The pattern
    // starts as weekly on the weekday of the start, here Wednesday, with no end, as the reads
    // below show.
    ASSERT_EQ(appt->GetRecurrencePattern(p.Out()), S_OK);
    long type = -1, mask = -1;
    VARIANT_BOOL noEnd = 0;
    p->get_RecurrenceType(&type);
    p->get_DayOfWeekMask(&mask);
    p->get_NoEndDate(&noEnd);
    EXPECT_EQ(type, olRecursWeekly);
    EXPECT_EQ(mask, olWednesday);
    EXPECT_EQ(noEnd, VARIANT_TRUE);
    VARIANT_BOOL recurring = 0;
    appt->get_IsRecurring(&recurring);
    EXPECT_EQ(recurring, VARIANT_TRUE);

    // put_RecurrenceType changes nothing else.
    ASSERT_EQ(p->put_PatternStartDate(OleDate(2026, 1, 14)), S_OK);
    // The start of 14 January and the Wednesday mask must both survive the change of type, so a
    // caller can set the fields in any order around it.
    ASSERT_EQ(p->put_RecurrenceType(olRecursMonthNth), S_OK);
    DATE start = 0;
    p->get_PatternStartDate(&start);
    EXPECT_EQ(start, OleDate(2026, 1, 14));
    p->get_DayOfWeekMask(&mask);
    EXPECT_EQ(mask, olWednesday);
    ASSERT_EQ(p->put_Instance(2), S_OK);  // second Wednesdays: 14 Jan, 11 Feb, 11 Mar

    ASSERT_EQ(p->put_Occurrences(3), S_OK);
    DATE endDate = 0;
    p->get_PatternEndDate(&endDate);
    // The end date is worked out from the count: the third of the second Wednesdays is 11 March.
    EXPECT_EQ(endDate, OleDate(2026, 3, 11));
    ASSERT_EQ(p->put_PatternEndDate(OleDate(2026, 5, 1)), S_OK);
    long count = 0;
    p->get_Occurrences(&count);
    // Now the count is worked out from the end date. 8 April is the fourth second Wednesday, and
    // the next one, 13 May, lies after 1 May.
    EXPECT_EQ(count, 4);
    ASSERT_EQ(p->put_NoEndDate(VARIANT_TRUE), S_OK);
    p->get_PatternEndDate(&endDate);
    // Without an end the end date reads as the "no date" value, so the earlier 1 May is not
    // reported any more.
    EXPECT_EQ(endDate, 949998.0);
    EXPECT_EQ(p->put_Occurrences(0), E_INVALIDARG);
    EXPECT_EQ(p->put_DayOfMonth(32), E_INVALIDARG);

    // Released without Save: nothing was stored.
    ASSERT_EQ(appt->Save(), S_OK);
    CEOID oid = 0;
    appt->get_Oid(&oid);
    {
        // A second object of the saved appointment changes the interval and then drops the whole
        // pattern. Both edits end with the scope, so the appointment opened afterwards must still
        // recur.
        auto edit = Get<IAppointment>(oid, IID_IAppointment);
        Ptr<IRecurrencePattern> q;
        edit->GetRecurrencePattern(q.Out());
        q->put_Interval(3);
        edit->ClearRecurrencePattern();
    }
    auto again = Get<IAppointment>(oid, IID_IAppointment);
    again->get_IsRecurring(&recurring);
    EXPECT_EQ(recurring, VARIANT_TRUE);
}

TEST_F(PoomRecurrence, OccurrencesByDayExceptionsAndTheirDrop) {
    const CEOID oid = MakeSeries();
    auto series = Get<IAppointment>(oid, IID_IAppointment);
    Ptr<IRecurrencePattern> pattern;
    ASSERT_EQ(series->GetRecurrencePattern(pattern.Out()), S_OK);

    // Found by its start day, whatever the time asked.
    Ptr<IAppointment> occurrence;
    // Asks for the last minute of 12 January although the occurrence is over by 10:00. The start
    // read back is the occurrence's own 09:00, not the time asked for.
    ASSERT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 12, 23, 59), occurrence.Out()), S_OK);
    DATE start = 0;
    occurrence->get_Start(&start);
    EXPECT_EQ(start, OleDate(2026, 1, 12, 9));
    CEOID occurrenceOid = 0;
    occurrence->get_Oid(&occurrenceOid);
    // An occurrence has no id of its own but reports that of its series. Code that lists
    // occurrences has to tell them apart by their start.
    EXPECT_EQ(occurrenceOid, oid);
    VARIANT_BOOL recurring = 0;
    occurrence->get_IsRecurring(&recurring);
    EXPECT_EQ(recurring, VARIANT_TRUE);
    EXPECT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 13), occurrence.Out()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));

    // Changing one occurrence: the series keeps its subject; moving one.
    ASSERT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 12), occurrence.Out()), S_OK);
    occurrence->put_Subject(Bstr(u"Standup (moved room)"));
    // Saving an occurrence stores an exception to the series. The series object keeps its own
    // subject, which is checked below.
    ASSERT_EQ(occurrence->Save(), S_OK);
    Ptr<IAppointment> moved;
    ASSERT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 19), moved.Out()), S_OK);
    // Moves the occurrence of Monday 19 January at 09:00 to Wednesday 21 January at 15:00, a day
    // on which the pattern itself has nothing.
    ASSERT_EQ(moved->put_Start(OleDate(2026, 1, 21, 15)), S_OK);
    ASSERT_EQ(moved->Save(), S_OK);
    // The series' own properties are not the occurrence's to change.
    EXPECT_EQ(moved->put_Sensitivity(olPrivate), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    Ptr<IAppointment> gone;
    ASSERT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 26), gone.Out()), S_OK);
    // Deleting an occurrence takes out that one day and leaves the series, which is still used
    // through the same pattern object below.
    ASSERT_EQ(gone->Delete(), S_OK);

    // A moved occurrence is found by the day it is on now. Its original day gives nothing, and the
    // next call finds it on the 21st.
    EXPECT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 19), occurrence.Out()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    ASSERT_EQ(pattern->GetOccurrence(OleDate(2026, 1, 21), occurrence.Out()), S_OK);
    Bstr subject;
    series->get_Subject(subject.Out());
    EXPECT_EQ(subject.Text(), u"Standup");

    Ptr<IExceptions> exceptions;
    ASSERT_EQ(pattern->get_Exceptions(exceptions.Out()), S_OK);
    int count = 0;
    exceptions->get_Count(&count);
    // One exception each for the changed, the moved and the deleted occurrence. The pattern object
    // fetched before those edits already shows them.
    ASSERT_EQ(count, 3);
    struct Expected {
        DATE original;
        bool deleted;
        std::u16string subject;
    };
    // The exceptions are listed by original date, which keeps the time the pattern gave: the moved
    // one still says 19 January 09:00. It also keeps the series' subject, since only its start was
    // changed.
    const Expected expected[] = {{OleDate(2026, 1, 12, 9), false, u"Standup (moved room)"},
                                 {OleDate(2026, 1, 19, 9), false, u"Standup"},
                                 {OleDate(2026, 1, 26, 9), true, u""}};
    for (int i = 0; i < 3; ++i) {
        Ptr<IException> e;
        // Collections count from 1, hence i + 1 against the zero-based array of expectations.
        ASSERT_EQ(exceptions->Item(i + 1, e.Out()), S_OK);
        DATE original = 0;
        VARIANT_BOOL deleted = 0;
        e->get_OriginalDate(&original);
        e->get_Deleted(&deleted);
        EXPECT_EQ(original, expected[i].original);
        // VARIANT_TRUE is -1 and not 1, so the flag is compared with zero before it is set against
        // a bool.
        EXPECT_EQ(deleted != 0, expected[i].deleted);
        Ptr<IAppointment> a;
        if (expected[i].deleted) {
            // A deleted occurrence is still listed as an exception but has no appointment behind
            // it, so asking for one fails.
            EXPECT_EQ(e->get_AppointmentItem(a.Out()), E_FAIL);
            continue;
        }
        ASSERT_EQ(e->get_AppointmentItem(a.Out()), S_OK);
        a->get_Subject(subject.Out());
        EXPECT_EQ(subject.Text(), expected[i].subject);
    }

    // A changed pattern drops them.
    ASSERT_EQ(pattern->put_Interval(2), S_OK);
    ASSERT_EQ(series->Save(), S_OK);
    // Read back through a new object, so the count of 0 describes what was stored and not just
    // what the edited pattern holds in memory.
    auto reloaded = Get<IAppointment>(oid, IID_IAppointment);
    ASSERT_EQ(reloaded->GetRecurrencePattern(pattern.Out()), S_OK);
    ASSERT_EQ(pattern->get_Exceptions(exceptions.Out()), S_OK);
    exceptions->get_Count(&count);
    EXPECT_EQ(count, 0);
}

// Each pattern type with the three kinds of exception (the first occurrence
// moved to the next day at 11:00, the second deleted, the third given its
// own subject), saved and read back: the calendar's expanded window and
// GetOccurrence of every day of it give the same occurrences.
TEST_F(PoomRecurrence, EveryPatternTypeWithExceptionsExpandsAsGetOccurrenceFindsIt) {
    // One row per kind of pattern. The lists are written out by hand, so both ways of finding
    // occurrences are held against fixed dates and not merely against each other.
    struct Case {
        const char* name;
        DATE start;  // the first occurrence, 09:00-10:00
        // Sets only the fields that differ from the default pattern, which is weekly on the
        // weekday of the start.
        std::function<void(IRecurrencePattern*)> pattern;
        DATE from, until;               // the window, [from, until)
        std::vector<DATE> patternDays;  // the pattern's first three days
        std::vector<DATE> expected;     // the occurrences' starts in the window
    };
    // Gives 09:00 unless an hour is named, so the entries with an 11 are the moved occurrences.
    auto at = [](WORD y, WORD m, WORD d, WORD h = 9) { return OleDate(y, m, d, h); };
    // In each row the first pattern day appears in expected as the next day at 11:00 and the
    // second is absent. The daily row has ten pattern days from 5 January to 1 February. With 8
    // January deleted, nine starts are left.
    const Case cases[] = {
        {"every third day, 10 times",
         at(2026, 1, 5),
         [](IRecurrencePattern* p) {
             p->put_RecurrenceType(olRecursDaily);
             p->put_Interval(3);
             p->put_Occurrences(10);
         },
         OleDate(2026, 1, 1),
         OleDate(2026, 2, 10),
         {at(2026, 1, 5), at(2026, 1, 8), at(2026, 1, 11)},
         {at(2026, 1, 6, 11), at(2026, 1, 11), at(2026, 1, 14), at(2026, 1, 17), at(2026, 1, 20), at(2026, 1, 23),
          at(2026, 1, 26), at(2026, 1, 29), at(2026, 2, 1)}},
        {"Mondays and Thursdays of every second week until 28 February",
         at(2026, 1, 5),
         [](IRecurrencePattern* p) {
             // No type is set because the default is already weekly. The mask replaces the single
             // weekday taken from the start.
             p->put_DayOfWeekMask(olMonday | olThursday);
             p->put_Interval(2);
             // The weeks of 5 January, 19 January, 2 February and 16 February count, and the next,
             // of 2 March, lies past the end date. That makes eight days, less the deleted one.
             p->put_PatternEndDate(OleDate(2026, 2, 28));
         },
         OleDate(2026, 1, 1),
         OleDate(2026, 3, 10),
         {at(2026, 1, 5), at(2026, 1, 8), at(2026, 1, 19)},
         {at(2026, 1, 6, 11), at(2026, 1, 19), at(2026, 1, 22), at(2026, 2, 2), at(2026, 2, 5), at(2026, 2, 16),
          at(2026, 2, 19)}},
        {"monthly on the 31st (a short month's last day), 4 times",
         at(2026, 1, 31),
         [](IRecurrencePattern* p) {
             p->put_RecurrenceType(olRecursMonthly);
             // Day 31 is kept as the wish for every month and shortened where needed: 28 February
             // and 30 April, but 31 March again. The day does not stay at 28 after February.
             p->put_DayOfMonth(31);
             p->put_Occurrences(4);
         },
         OleDate(2026, 1, 1),
         OleDate(2026, 7, 1),
         {at(2026, 1, 31), at(2026, 2, 28), at(2026, 3, 31)},
         {at(2026, 2, 1, 11), at(2026, 3, 31), at(2026, 4, 30)}},
        {"the last Friday of the month, 4 times",
         at(2026, 1, 30),
         [](IRecurrencePattern* p) {
             p->put_RecurrenceType(olRecursMonthNth);
             p->put_DayOfWeekMask(olFriday);
             // Instance 5 means the last one, not strictly the fifth. February 2026 has four
             // Fridays and the pattern gives the fourth, the 27th, while January gives its fifth,
             // the 30th.
             p->put_Instance(5);
             p->put_Occurrences(4);
         },
         OleDate(2026, 1, 1),
         OleDate(2026, 7, 1),
         {at(2026, 1, 30), at(2026, 2, 27), at(2026, 3, 27)},
         {at(2026, 1, 31, 11), at(2026, 3, 27), at(2026, 4, 24)}},
        {"yearly on 14 February, 4 times",
         at(2026, 2, 14),
         [](IRecurrencePattern* p) {
             p->put_RecurrenceType(olRecursYearly);
             p->put_MonthOfYear(2);
             p->put_DayOfMonth(14);
             p->put_Occurrences(4);
         },
         OleDate(2026, 1, 1),
         OleDate(2030, 1, 1),
         {at(2026, 2, 14), at(2027, 2, 14), at(2028, 2, 14)},
         {at(2026, 2, 15, 11), at(2028, 2, 14), at(2029, 2, 14)}},
        {"the second Sunday of March, 4 times",
         at(2026, 3, 8),
         [](IRecurrencePattern* p) {
             p->put_RecurrenceType(olRecursYearNth);
             p->put_DayOfWeekMask(olSunday);
             // The second Sunday is worked out anew each year: 8 March 2026, 14 March 2027, 12
             // March 2028 and 11 March 2029.
             p->put_Instance(2);
             p->put_MonthOfYear(3);
             p->put_Occurrences(4);
         },
         OleDate(2026, 1, 1),
         OleDate(2030, 1, 1),
         {at(2026, 3, 8), at(2027, 3, 14), at(2028, 3, 12)},
         {at(2026, 3, 9, 11), at(2028, 3, 12), at(2029, 3, 11)}},
    };
    const std::u16string kChanged = u"Changed occurrence";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEOID oid = 0;
        {
            auto appt = NewAppointment();
            appt->put_Subject(Bstr(u"Series"));
            appt->put_Start(c.start);
            // A DATE counts in days, so one hour is 1.0 / 24.
            appt->put_End(c.start + 1.0 / 24);
            Ptr<IRecurrencePattern> p;
            ASSERT_EQ(appt->GetRecurrencePattern(p.Out()), S_OK);
            c.pattern(p.get());
            // The series is saved before its occurrences are touched, and each occurrence then
            // saves its own change.
            ASSERT_EQ(appt->Save(), S_OK);
            appt->get_Oid(&oid);
            Ptr<IAppointment> o;
            ASSERT_EQ(p->GetOccurrence(c.patternDays[0], o.Out()), S_OK);
            // One day and two hours later: 09:00 becomes 11:00 on the following day.
            ASSERT_EQ(o->put_Start(c.patternDays[0] + 1 + 2.0 / 24), S_OK);
            ASSERT_EQ(o->Save(), S_OK);
            ASSERT_EQ(p->GetOccurrence(c.patternDays[1], o.Out()), S_OK);
            ASSERT_EQ(o->Delete(), S_OK);
            ASSERT_EQ(p->GetOccurrence(c.patternDays[2], o.Out()), S_OK);
            ASSERT_EQ(o->put_Subject(Bstr(kChanged)), S_OK);
            ASSERT_EQ(o->Save(), S_OK);
        }
        // The objects that made the changes are gone with the block above. Everything from here on
        // is read back by id.
        auto series = Get<IAppointment>(oid, IID_IAppointment);
        Ptr<IRecurrencePattern> pattern;
        ASSERT_EQ(series->GetRecurrencePattern(pattern.Out()), S_OK);
        Ptr<IExceptions> exceptions;
        ASSERT_EQ(pattern->get_Exceptions(exceptions.Out()), S_OK);
        int count = 0;
        exceptions->get_Count(&count);
        EXPECT_EQ(count, 3);

        // The window through the collection, this series' occurrences only.
        Ptr<IPOutlookItemCollection> items, window;
        ASSERT_EQ(Folder(olFolderCalendar)->get_Items(items.Out()), S_OK);
        // Set before Restrict, so that the window is taken from single occurrences and not from
        // the series as one item.
        ASSERT_EQ(items->put_IncludeRecurrences(VARIANT_TRUE), S_OK);
        // An appointment overlaps the window if it ends after its beginning and starts before its
        // end. The dates go in as plain numbers: 1 January 2026 becomes 46023.000000.
        ASSERT_EQ(items->Restrict(Bstr(u"[End] > " + pal::FromUtf8(std::to_string(c.from)) + u" AND [Start] < " +
                                       pal::FromUtf8(std::to_string(c.until))),
                                  window.Out()),
                  S_OK);
        std::vector<DATE> listed;
        std::vector<std::u16string> listedSubjects;
        for (int i = 1;; ++i) {
            Ptr<IDispatch> d;
            // Items are taken by rising index from 1 until Item fails, which marks the end of the
            // window.
            if (FAILED(window->Item(i, d.Out()))) break;
            Ptr<IAppointment> a = d.As<IAppointment>(IID_IAppointment);
            CEOID of = 0;
            a->get_Oid(&of);
            // The series of earlier rows are still in the calendar and fall into the same windows,
            // so anything with another id is passed over.
            if (of != oid) continue;
            DATE start = 0, end = 0;
            a->get_Start(&start);
            a->get_End(&end);
            // Compared with a tolerance, since the times come from adding fractions of a day.
            EXPECT_NEAR(end - start, 1.0 / 24, 1e-9);  // a moved occurrence keeps its length
            Bstr subject;
            a->get_Subject(subject.Out());
            listed.push_back(start);
            listedSubjects.push_back(subject.Text());
        }
        // The vectors are compared in order, so the collection must list by start time without
        // having been sorted here.
        EXPECT_EQ(listed, c.expected);

        // Every day of the window by GetOccurrence.
        std::vector<DATE> found;
        std::vector<std::u16string> foundSubjects;
        // Asks at midnight of each day, relying on GetOccurrence to match by day. The end is left
        // out, as in the restriction.
        for (DATE day = c.from; day < c.until; day += 1) {
            Ptr<IAppointment> o;
            const HRESULT hr = pattern->GetOccurrence(day, o.Out());
            // A day without an occurrence is expected. Any other failure is not skipped but stops
            // the test at the next line.
            if (hr == HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) continue;
            ASSERT_EQ(hr, S_OK);
            DATE start = 0;
            o->get_Start(&start);
            Bstr subject;
            o->get_Subject(subject.Out());
            found.push_back(start);
            foundSubjects.push_back(subject.Text());
        }
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(foundSubjects, listedSubjects);
        // Must hold before the loop below, which uses one index for both vectors.
        ASSERT_EQ(foundSubjects.size(), c.expected.size());
        for (std::size_t i = 0; i < foundSubjects.size(); ++i) {
            // The third pattern day is the one given its own subject. The moved occurrence still
            // shows that of the series.
            EXPECT_EQ(foundSubjects[i], c.expected[i] == c.patternDays[2] ? kChanged : u"Series");
        }
    }
}

TEST_F(PoomRecurrence, RecurringTasksSkipAndComplete) {
    auto task = NewTask();
    task->put_Subject(Bstr(u"Report"));
    task->put_StartDate(OleDate(2026, 2, 2));
    task->put_DueDate(OleDate(2026, 2, 3));
    Ptr<IRecurrencePattern> p;
    ASSERT_EQ(task->GetRecurrencePattern(p.Out()), S_OK);
    // The pattern is left at its weekly default with a count of 3, so the due dates are 3, 10 and
    // 17 February.
    p->put_Occurrences(3);
    ASSERT_EQ(task->Save(), S_OK);
    ASSERT_EQ(task->SkipRecurrence(), S_OK);
    ASSERT_EQ(task->Save(), S_OK);
    DATE due = 0;
    task->get_DueDate(&due);
    // Skipping moves the task itself on to its next occurrence, one week later.
    EXPECT_EQ(due, OleDate(2026, 2, 10));
    EXPECT_EQ(task->SkipRecurrence(), S_OK);
    // The earlier skips went to the second and third occurrence. S_FALSE is a success code, so a
    // caller testing only for failure would not notice that nothing is left to skip to.
    EXPECT_EQ(task->SkipRecurrence(), S_FALSE);  // the third was the last
}

// ---------------------------------------------------------------------------
// Collections
// ---------------------------------------------------------------------------

class PoomCollections : public PoomRecurrence {};

TEST_F(PoomCollections, AWindowOfTheCalendarWithItsOccurrences) {
    const CEOID series = MakeSeries();
    auto plain = NewAppointment();
    plain->put_Subject(Bstr(u"Dentist"));
    plain->put_Start(OleDate(2026, 1, 13, 8));
    plain->put_End(OleDate(2026, 1, 13, 9));
    ASSERT_EQ(plain->Save(), S_OK);

    Ptr<IPOutlookItemCollection> items;
    ASSERT_EQ(Folder(olFolderCalendar)->get_Items(items.Out()), S_OK);
    ASSERT_EQ(items->put_IncludeRecurrences(VARIANT_TRUE), S_OK);
    Ptr<IPOutlookItemCollection> week;
    // The window runs from 12 January up to but not including 20 January, so it holds two Mondays
    // of the series and the single appointment between them.
    Bstr restriction(u"[End] > " + pal::FromUtf8(std::to_string(OleDate(2026, 1, 12))) + u" AND [Start] < " +
                     pal::FromUtf8(std::to_string(OleDate(2026, 1, 20))));
    ASSERT_EQ(items->Restrict(restriction, week.Out()), S_OK);
    int count = 0;
    ASSERT_EQ(week->get_Count(&count), S_OK);
    ASSERT_EQ(count, 3);  // Monday 12, Tuesday 13 (the dentist), Monday 19
    std::vector<std::pair<DATE, CEOID>> seen;
    for (int i = 1;; ++i) {
        Ptr<IDispatch> d;
        if (FAILED(week->Item(i, d.Out()))) break;
        Ptr<IAppointment> a = d.As<IAppointment>(IID_IAppointment);
        DATE start = 0;
        CEOID oid = 0;
        a->get_Start(&start);
        a->get_Oid(&oid);
        seen.emplace_back(start, oid);
    }
    // Stops the test before the elements are indexed if the walk by index gave a different number
    // than get_Count.
    ASSERT_EQ(seen.size(), 3u);
    // Both occurrences carry the id of the series and differ only in their start.
    EXPECT_EQ(seen[0], std::make_pair(OleDate(2026, 1, 12, 9), series));
    EXPECT_EQ(seen[2], std::make_pair(OleDate(2026, 1, 19, 9), series));

    // Without recurrences the series is one item; sorting by subject.
    ASSERT_EQ(items->put_IncludeRecurrences(VARIANT_FALSE), S_OK);
    // VARIANT_TRUE sorts in descending order, which is why "Standup" comes before "Dentist". Sort
    // rearranges the collection itself, while Restrict returns a new one.
    ASSERT_EQ(items->Sort(Bstr(u"[Subject]"), VARIANT_TRUE), S_OK);
    items->get_Count(&count);
    ASSERT_EQ(count, 2);
    Ptr<IDispatch> first;
    ASSERT_EQ(items->Item(1, first.Out()), S_OK);
    Bstr subject;
    first.As<IAppointment>(IID_IAppointment)->get_Subject(subject.Out());
    EXPECT_EQ(subject.Text(), u"Standup");
    // Two items are left, so index 3 is out of range. The two calls after it fail in the same way,
    // for a malformed restriction and for a property name that does not exist.
    EXPECT_EQ(items->Item(3, first.Out()), E_INVALIDARG);
    EXPECT_EQ(items->Restrict(Bstr(u"[Start] > <46000.0"), week.Out()), E_INVALIDARG);
    EXPECT_EQ(items->Sort(Bstr(u"[Nothing]"), VARIANT_FALSE), E_INVALIDARG);
}

TEST_F(PoomCollections, TasksRestrictedAndTheCountTakenAnew) {
    for (int i = 0; i < 4; ++i) {
        auto t = NewTask();
        t->put_Subject(Bstr(u"Task " + pal::FromUtf8(std::to_string(i))));
        // Tasks 1 and 3 are completed, which leaves 0 and 2 open.
        t->put_Complete(i % 2 ? VARIANT_TRUE : VARIANT_FALSE);
        ASSERT_EQ(t->Save(), S_OK);
    }
    Ptr<IPOutlookItemCollection> items, open;
    ASSERT_EQ(Folder(olFolderTasks)->get_Items(items.Out()), S_OK);
    ASSERT_EQ(items->Restrict(Bstr(u"[Complete] = FALSE"), open.Out()), S_OK);
    int count = 0;
    open->get_Count(&count);
    EXPECT_EQ(count, 2);
    auto t = NewTask();
    ASSERT_EQ(t->Save(), S_OK);
    // The restricted collection is not made again. A task saved after Restrict is counted because
    // the restriction is applied anew, so a caller must not assume that a count stays valid.
    open->get_Count(&count);
    EXPECT_EQ(count, 3);
}

// ---------------------------------------------------------------------------
// Recipients, copies, Send and Cancel, contact matching, folders
// ---------------------------------------------------------------------------

TEST_F(Poom, RecipientsKeepTheirIdentityAndMakeAMeeting) {
    auto appt = NewAppointment();
    Ptr<IRecipients> recipients;
    ASSERT_EQ(appt->get_Recipients(recipients.Out()), S_OK);
    Ptr<IRecipient> a, b, c;
    ASSERT_EQ(recipients->Add(Bstr(u"Ann"), a.Out()), S_OK);
    ASSERT_EQ(a->put_Address(Bstr(u"ann@example.org")), S_OK);
    ASSERT_EQ(recipients->Add(Bstr(u"Bob"), b.Out()), S_OK);
    ASSERT_EQ(recipients->Add(Bstr(u"Cy"), c.Out()), S_OK);
    c->put_Address(Bstr(u"cy@example.org"));
    // Positions count from 1, so this removes Bob, whose object b is still held.
    ASSERT_EQ(recipients->Remove(2), S_OK);
    // The later ones move up; an object of the removed one fails.
    EXPECT_EQ(b->put_Address(Bstr(u"x")), E_FAIL);
    Ptr<IRecipient> second;
    ASSERT_EQ(recipients->Item(2, second.Out()), S_OK);
    Bstr address;
    second->get_Address(address.Out());
    EXPECT_EQ(address.Text(), u"cy@example.org");
    long status = -1;
    appt->get_MeetingStatus(&status);
    // Nobody set the status. Having recipients is what turned the appointment into a meeting.
    EXPECT_EQ(status, olMeeting);
    // Save is not called anywhere in this test. Send stores the appointment as well, which is why
    // it can be opened by its id below.
    ASSERT_EQ(appt->Send(), S_OK);

    CEOID oid = 0;
    appt->get_Oid(&oid);
    auto again = Get<IAppointment>(oid, IID_IAppointment);
    ASSERT_EQ(again->get_Recipients(recipients.Out()), S_OK);
    int count = 0;
    recipients->get_Count(&count);
    ASSERT_EQ(count, 2);
    Ptr<IRecipient> first;
    recipients->Item(1, first.Out());
    Bstr name;
    first->get_Name(name.Out());
    EXPECT_EQ(name.Text(), u"Ann");
    ASSERT_EQ(again->Cancel(), S_OK);
    Ptr<IDispatch> gone;
    // Cancelling removes the stored appointment, so its id no longer leads to an item.
    EXPECT_EQ(app_->GetItemFromOid(oid, gone.Out()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
}

TEST_F(Poom, CopiesAreNewItemsWithTheSameContent) {
    auto task = NewTask();
    task->put_Subject(Bstr(u"Original"));
    task->put_Categories(Bstr(u"Work, Home"));
    task->put_Body(Bstr(u"Notes travel too"));
    ASSERT_EQ(task->Save(), S_OK);
    Ptr<ITask> copy;
    ASSERT_EQ(task->Copy(copy.Out()), S_OK);
    // b starts at 1 so that the 0 of the unsaved copy is known to have been written by the call.
    CEOID a = 0, b = 1;
    task->get_Oid(&a);
    copy->get_Oid(&b);
    EXPECT_EQ(b, 0u);
    ASSERT_EQ(copy->Save(), S_OK);
    copy->get_Oid(&b);
    // Saving the copy gives it an id of its own and does not overwrite the original task.
    EXPECT_NE(a, b);
    Bstr categories, body;
    copy->get_Categories(categories.Out());
    copy->get_Body(body.Out());
    EXPECT_EQ(categories.Text(), u"Work, Home");
    EXPECT_EQ(body.Text(), u"Notes travel too");
}

TEST_F(Poom, FindMatchingContactByEmailPhoneOrFileAs) {
    auto c = NewContact();
    c->put_FirstName(Bstr(u"Alan"));
    c->put_LastName(Bstr(u"Turing"));
    // Stored in mixed case and searched in lower case below, so a match requires the comparison to
    // ignore case.
    c->put_Email2Address(Bstr(u"Alan.Turing@Example.org"));
    c->put_MobileTelephoneNumber(Bstr(u"+44 (20) 7946-0018"));
    ASSERT_EQ(c->Save(), S_OK);
    CEOID oid = 0;
    c->get_Oid(&oid);
    struct Case {
        const char16_t* text;
        DWORD flags;
        CEPROPID matched;  // 0: none
    };
    // The stored number has the digits 442079460018. "946 0018" gives seven digits that match its
    // end, while "6 0018" gives just five. "020 7946 0018" fails because its leading 0 stands
    // where the stored number has a 4, and "(20) 7946-0018" fits without it. The flags decide
    // which properties are searched, so the name is not found under the e-mail flag.
    const Case cases[] = {
        {u"alan.turing@example.org", FMCF_FINDEMAIL, PIMPR_EMAIL2_ADDRESS},
        {u"946 0018", FMCF_FINDPHONE, PIMPR_MOBILE_TELEPHONE_NUMBER},  // the number without its codes
        {u"6 0018", FMCF_FINDPHONE, 0},                                // too few digits to match its end
        {u"020 7946 0018", FMCF_FINDPHONE, 0},
        {u"(20) 7946-0018", FMCF_FINDPHONE, PIMPR_MOBILE_TELEPHONE_NUMBER},
        {u"turing, alan", FMCF_FINDFILEAS, PIMPR_FILEAS},
        {u"turing, alan", FMCF_FINDEMAIL, 0},
        {u"nobody@example.org", FMCF_FINDEMAIL | FMCF_FINDPHONE, 0},
    };
    for (const Case& k : cases) {
        Ptr<IItem> found;
        CEPROPID matched = 0;
        const HRESULT hr = FindMatchingContact(app_.get(), k.text, k.flags, found.Out(), &matched);
        if (!k.matched) {
            EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_NOT_FOUND)) << pal::ToUtf8(k.text);
            continue;
        }
        ASSERT_EQ(hr, S_OK) << pal::ToUtf8(k.text);
        // The caller also learns which property matched. The address was stored as the second
        // e-mail, and that is the id returned, not the first e-mail's.
        EXPECT_EQ(matched, k.matched);
        CEOID foundOid = 0;
        found->get_Oid(&foundOid);
        EXPECT_EQ(foundOid, oid);
    }
}

TEST_F(Poom, FolderFlagsBelongToTheirApplicationObjectAndCategoriesToItsItems) {
    Ptr<IPOutlookApp2> other;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, other.OutVoid()),
              S_OK);
    ASSERT_EQ(other->Logon(0), S_OK);
    SetFolderFlags(olFolderTasks, PIMFOLDERNOTIFICATION_ALL);
    Ptr<IFolder> otherTasks;
    ASSERT_EQ(other->GetDefaultFolder(olFolderTasks, otherTasks.Out()), S_OK);
    // Reads the flags through the folder's IItem side. The value lies inside the allocated block,
    // so it is copied out before the block is freed.
    auto flagsOf = [](IFolder* f) {
        Ptr<IItem> item;
        f->QueryInterface(IID_IItem, item.OutVoid());
        const CEPROPID id = PIMPR_FOLDERNOTIFICATIONS;
        CEPROPVAL* v = nullptr;
        ULONG size = 0;
        item->GetProps(&id, CEDB_ALLOWREALLOC, 1, &v, &size, GetProcessHeap());
        const ULONG flags = v->val.ulVal;
        HeapFree(GetProcessHeap(), 0, v);
        return flags;
    };
    EXPECT_EQ(flagsOf(Folder(olFolderTasks).get()), PIMFOLDERNOTIFICATION_ALL);
    // Both objects refer to the same tasks folder, yet the second application object does not see
    // the flags set through the first.
    EXPECT_EQ(flagsOf(otherTasks.get()), 0u);
    other->Logoff();

    auto task = NewTask();
    task->put_Categories(Bstr(u"Errands, Work"));
    ASSERT_EQ(task->Save(), S_OK);
    auto contact = NewContact();
    contact->put_LastName(Bstr(u"X"));
    // A category on an item of another folder, which must not turn up in the tasks folder's list
    // below.
    contact->put_Categories(Bstr(u"Friends"));
    ASSERT_EQ(contact->Save(), S_OK);
    Ptr<IItem> folder = Folder(olFolderTasks).As<IItem>(IID_IItem);
    const CEPROPID id = PIMPR_FOLDER_CATEGORIES;
    CEPROPVAL* v = nullptr;
    ULONG size = 0;
    ASSERT_EQ(folder->GetProps(&id, 0, 1, &v, &size, nullptr), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
    std::vector<std::uint64_t> storage((size + 32) / 8 + 1);
    v = reinterpret_cast<CEPROPVAL*>(storage.data());
    // The storage was sized from the probe's answer plus 32 bytes. The size is raised only
    // afterwards, so that it states the room there really is.
    size += 32;
    ASSERT_EQ(folder->GetProps(&id, 0, 1, &v, &size, nullptr), S_OK);
    EXPECT_EQ(std::u16string(v->val.lpwstr), u"Errands, Work");
    CEPROPVAL write{};
    write.propid = PIMPR_FOLDER_CATEGORIES;
    // The list is derived from the folder's items, so it can be read like a property but not
    // written.
    EXPECT_EQ(folder->SetProps(0, 1, &write), E_ACCESSDENIED);
}

}  // namespace
