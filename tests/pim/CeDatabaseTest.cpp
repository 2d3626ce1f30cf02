// The record-database wrapper on the PIM volume: opening by name or object
// id, seeks, the database information and its sort orders, and what a failed
// open leaves behind.
#include <gtest/gtest.h>

#include <cstring>

#include "PimTestSupport.h"
#include "TempDevice.h"
#include "pim/PimDatabase.h"

namespace {

using namespace pimtest;
// The fixture adds nothing of its own. The tests that use TEST_F need the device and its PIM
// volume, while the two plain TEST cases work on a fixed table and on a structure filled by hand.
class PimVolume : public pal::testing::DeviceTest {};

// Whether "pim.vol" is still mounted by anyone in this process: a mount of
// our own, and an unmount too many fails.
bool VolumeStillMounted() {
    CEGUID guid{};
    // A writable array, because CeMountDBVolEx takes the volume name as a non-const pointer.
    WCHAR name[] = u"pim.vol";
    // OPEN_EXISTING keeps the check from creating the volume it asks about. A mount that fails
    // counts as not mounted.
    if (!CeMountDBVolEx(&guid, name, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID)) return false;
    CeUnmountDBVol(&guid);
    // A further unmount succeeds only while someone else holds a mount; that
    // mount is given back.
    const bool other = CeUnmountDBVol(&guid) != FALSE;
    // The count must leave this function as it came in. With one mount held elsewhere it goes 1,
    // 2, 1, 0 and back to 1; with none it goes 0, 1, 0, and the second unmount fails.
    if (other) CeMountDBVolEx(&guid, name, nullptr, OPEN_EXISTING | CREATE_SYSTEMGUID);
    return other;
}

TEST(PimDatabaseNames, TableAndIndexesOutsideIt) {
    EXPECT_EQ(std::u16string(GetPimVolumeName()), u"pim.vol");
    EXPECT_EQ(std::u16string(GetPimDatabaseName(PIMDB_TASKS)), u"Tasks Database");
    EXPECT_EQ(std::u16string(GetPimDatabaseName(PIMDB_CATEGORYASSOC)), u"CategoryAssocDB");
    EXPECT_EQ(std::u16string(GetPimDatabaseName(PIMDB_SPEED)), u"speed.db");
    // An index outside the table yields an empty string and not null, so the result can go
    // straight into a std::u16string.
    EXPECT_EQ(std::u16string(GetPimDatabaseName(11)), u"");
    EXPECT_EQ(std::u16string(GetPimDatabaseName(-1)), u"");
}

TEST_F(PimVolume, AnIndexOutsideTheTableOpensNothing) {
    CeDatabase db;
    EXPECT_EQ(OpenPimDatabase(db, 11, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(OpenPimDatabase(db, -1, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(db.IsOpen());
    const CEGUID zero{};
    // CEGUID is a plain structure without a comparison operator, so its bytes are compared. All
    // zero shows that no volume id was left in the object.
    EXPECT_EQ(std::memcmp(&db.volumeGuid, &zero, sizeof zero), 0);
    EXPECT_FALSE(VolumeStillMounted());
}

TEST_F(PimVolume, OpensByNameOrByObjectId) {
    CeDatabase byName;
    ASSERT_NE(byName.Open(u"pim.vol", u"Tasks Database", 0, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(byName.IsOpen());
    EXPECT_NE(byName.oid, 0u);
    EXPECT_EQ(std::u16string(byName.databaseName), u"Tasks Database");
    EXPECT_EQ(std::u16string(byName.info.szDbaseName), u"Tasks Database");

    CeDatabase byId;
    ASSERT_NE(byId.Open(u"pim.vol", nullptr, byName.oid, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(byId.oid, byName.oid);
    // databaseName holds what the caller passed, while info comes from the database itself. Opened
    // by id, the first stays empty and only the second knows the name.
    EXPECT_EQ(std::u16string(byId.databaseName), u"");
    EXPECT_EQ(std::u16string(byId.info.szDbaseName), u"Tasks Database");

    // Neither a name nor an id, or no volume: nothing opens.
    CeDatabase none;
    EXPECT_EQ(none.Open(u"pim.vol", u"", 0, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(none.Open(u"", u"Tasks Database", 0, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(none.Open(nullptr, u"Tasks Database", 0, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
}

TEST_F(PimVolume, AFailedOpenEndsClosedAndUnmounted) {
    CeDatabase db;
    // Here the volume is there but the database is not, so a mount made for the attempt has to be
    // given back. The second case below names another volume.
    EXPECT_EQ(db.Open(u"pim.vol", u"No Such Database", 0, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(VolumeStillMounted());
    EXPECT_EQ(db.Open(u"other.vol", u"Tasks Database", 0, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(VolumeStillMounted());
}

TEST_F(PimVolume, SeeksWalkTheRecordsAndStopAtTheEnd) {
    const CEOID first = WriteRecord(PIMDB_TASKS, {TextValue(PIMPR_SUBJECT, u"one")});
    const CEOID second = WriteRecord(PIMDB_TASKS, {TextValue(PIMPR_SUBJECT, u"two")});
    CPimDatabase tasks(PIMDB_TASKS);
    ASSERT_TRUE(tasks.IsOpen());
    EXPECT_EQ(tasks.GetRecordCount(), 2u);
    EXPECT_EQ(tasks.SeekFirst(), first);
    EXPECT_EQ(tasks.SeekNext(), second);
    // The end is sticky: another SeekNext returns 0 again and does not wrap round to the first
    // record.
    EXPECT_EQ(tasks.SeekNext(), 0u);
    EXPECT_EQ(tasks.SeekNext(), 0u);

    // A closed object seeks nowhere and counts nothing, even though it keeps
    // the information it read.
    tasks.Close();
    EXPECT_EQ(tasks.SeekFirst(), 0u);
    EXPECT_EQ(tasks.GetRecordCount(), 0u);
    // Close gives back the mount as well as the handle. The check works because no other object in
    // this test holds the volume.
    EXPECT_FALSE(VolumeStillMounted());
}

TEST_F(PimVolume, OpensSortedByOnePropertyOrAWholeSortOrder) {
    // The names tell three orders apart: as written Carol, alice, Bob; ignoring case alice, Bob,
    // Carol; by character code Bob, Carol, alice.
    for (const WCHAR* name : {u"Carol", u"alice", u"Bob"}) WriteRecord(PIMDB_CONTACTS, {TextValue(PIMPR_FILEAS, name)});
    CeDatabase contacts;
    ASSERT_NE(OpenPimDatabase(contacts, PIMDB_CONTACTS, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    // The contacts database offers its file-as order.
    const SORTORDERSPECEX* order = contacts.FindSortOrder(PIMPR_FILEAS);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(contacts.GetSortFlags(PIMPR_FILEAS), static_cast<DWORD>(CEDB_SORT_CASEINSENSITIVE));
    // FindSortOrder returns a pointer into the info of its own object, so the order is copied
    // before it is used to open another one.
    const SORTORDERSPECEX copy = *order;

    auto walk = [](CeDatabase& db) {
        std::vector<std::u16string> names;
        CEPROPID id = PIMPR_FILEAS;
        LPBYTE buffer = nullptr;
        DWORD size = 0;
        // SeekFirst and SeekNext return 0 at the end, which ends the loop; an empty database never
        // enters it.
        for (CEOID r = db.SeekFirst(); r; r = db.SeekNext()) {
            WORD count = 1;
            // CEDB_ALLOWREALLOC lets the call allocate the buffer and enlarge it for later
            // records. The string lies inside that buffer, so it is copied into names before the
            // next read overwrites it.
            if (CeReadRecordProps(db.handle.Get(), CEDB_ALLOWREALLOC, &count, &id, &buffer, &size))
                names.emplace_back(reinterpret_cast<CEPROPVAL*>(buffer)->val.lpwstr);
        }
        // One buffer serves all the records and is freed once. It is still null if nothing was
        // read, which LocalFree accepts.
        LocalFree(buffer);
        return names;
    };
    CeDatabase byProperty;
    ASSERT_NE(OpenPimDatabase(byProperty, PIMDB_CONTACTS, FALSE, PIMPR_FILEAS, CEDB_SORT_CASEINSENSITIVE, nullptr, 0),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(walk(byProperty), (std::vector<std::u16string>{u"alice", u"Bob", u"Carol"}));
    CeDatabase bySpec;
    ASSERT_NE(OpenPimDatabaseSorted(bySpec, PIMDB_CONTACTS, FALSE, &copy, nullptr, 0), INVALID_HANDLE_VALUE);
    EXPECT_EQ(walk(bySpec), (std::vector<std::u16string>{u"alice", u"Bob", u"Carol"}));
    CeDatabase unsorted;
    ASSERT_NE(OpenPimDatabase(unsorted, PIMDB_CONTACTS, FALSE, 0, 0, nullptr, 0), INVALID_HANDLE_VALUE);
    // With property 0 no order is asked for, and the records come in the order they were written.
    EXPECT_EQ(walk(unsorted), (std::vector<std::u16string>{u"Carol", u"alice", u"Bob"}));
}

TEST(CeDatabaseSortOrders, FlagsAndTheOrderThatStartsWithTheProperty) {
    CeDatabase db;
    // No database is opened: both lookups work on info alone, so a hand-filled structure is
    // enough.
    db.info.wNumSortOrder = 3;
    // Order 0 holds the property in its second slot; order 2 starts with it.
    db.info.rgSortSpecs[0].wNumProps = 2;
    db.info.rgSortSpecs[0].rgPropID[0] = PIMPR_LAST_NAME;
    db.info.rgSortSpecs[0].rgPropID[1] = PIMPR_FILEAS;
    db.info.rgSortSpecs[0].rgdwFlags[1] = CEDB_SORT_DESCENDING;
    db.info.rgSortSpecs[1].wNumProps = 0;  // no properties: never chosen
    db.info.rgSortSpecs[1].rgPropID[0] = PIMPR_COMPANY_NAME;
    db.info.rgSortSpecs[2].wNumProps = 1;
    db.info.rgSortSpecs[2].rgPropID[0] = PIMPR_FILEAS;
    db.info.rgSortSpecs[2].rgdwFlags[0] = CEDB_SORT_CASEINSENSITIVE;

    EXPECT_EQ(db.FindSortOrder(PIMPR_FILEAS), &db.info.rgSortSpecs[2]);
    EXPECT_EQ(db.FindSortOrder(PIMPR_LAST_NAME), &db.info.rgSortSpecs[0]);
    EXPECT_EQ(db.FindSortOrder(PIMPR_COMPANY_NAME), nullptr);
    // The two lookups differ. GetSortFlags accepts the property in any used slot and takes the
    // first hit, here slot 1 of order 0, while FindSortOrder wants it in slot 0 and so reaches
    // order 2.
    EXPECT_EQ(db.GetSortFlags(PIMPR_FILEAS), static_cast<DWORD>(CEDB_SORT_DESCENDING));
    // Slots beyond wNumProps do not count, even when they hold an id. A property that is not found
    // gives 0, the same as one without flags.
    EXPECT_EQ(db.GetSortFlags(PIMPR_COMPANY_NAME), 0u);
    EXPECT_EQ(db.GetSortFlags(PIMPR_SUBJECT), 0u);
}

}  // namespace
