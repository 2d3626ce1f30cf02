/*
 * Holds the fixed description of the store's five tables and answers lookups in it. Each table
 * lists its properties with their id, column, storage, value kind, object-model name and limits,
 * and kTables joins these lists to a database name and object id. Callers first find a TableDef by
 * id, item kind, database name or database oid, then a PropertyDef in it by property id or name.
 * Other functions translate between item kinds, object id bits, folders and record value types.
 * The tables are constant, so the pointers handed out stay valid for the life of the process.
 */
#include "pim/store/PropertyCatalog.h"

#include <unordered_map>

#include "platform/crt.h"

namespace pal::pim {

namespace {

// Rows with Storage::Column name their column; the others have nullptr there and are reached
// through their own Storage case. Duration is one of these, beside the start_time and end_time
// columns. Text and blob rows carry a length limit, while number, boolean and date rows have 0 in
// that place. The closing flag is true just for Oid and IsRecurring.
constexpr PropertyDef kAppointmentProps[] = {
    {PIMPR_OID, nullptr, Storage::Oid, ValueKind::Int, u"Oid", 0, 0, true},
    {PIMPR_SUBJECT, "subject", Storage::Column, ValueKind::Text, u"Subject", 0, kMaxTextLength, false},
    {PIMPR_LOCATION, "location", Storage::Column, ValueKind::Text, u"Location", 0, kMaxTextLength, false},
    {PIMPR_MEETING_ORGANIZER_NAME, "organizer", Storage::Column, ValueKind::Text, u"Organizer", 0, kMaxTextLength,
     false},
    {PIMPR_START, "start_time", Storage::Column, ValueKind::Date, u"Start", 0, 0, false},
    {PIMPR_END, "end_time", Storage::Column, ValueKind::Date, u"End", 0, 0, false},
    {PIMPR_DURATION, nullptr, Storage::Duration, ValueKind::Int, u"Duration", 0, 0, false},
    {PIMPR_ALL_DAY_EVENT, "all_day", Storage::Column, ValueKind::Bool, u"AllDayEvent", 0, 0, false},
    {PIMPR_BUSY_STATUS, "busy_status", Storage::Column, ValueKind::Int, u"BusyStatus", 2, 0, false},
    {PIMPR_SENSITIVITY, "sensitivity", Storage::Column, ValueKind::Int, u"Sensitivity", 0, 0, false},
    {PIMPR_REMINDER_SET, "reminder_set", Storage::Column, ValueKind::Bool, u"ReminderSet", 0, 0, false},
    {PIMPR_REMINDER_MINUTES_BEFORE_START, "reminder_minutes", Storage::Column, ValueKind::Int,
     u"ReminderMinutesBeforeStart", 15, 0, false},
    {PIMPR_REMINDER_OPTIONS, "reminder_options", Storage::Column, ValueKind::Int, u"ReminderOptions", 12, 0, false},
    {PIMPR_REMINDER_SOUND_FILE, "reminder_sound", Storage::Column, ValueKind::Text, u"ReminderSoundFile", 0,
     kMaxTextLength, false},
    {PIMPR_MEETING_STATUS, "meeting_status", Storage::Column, ValueKind::Int, u"MeetingStatus", 0, 0, false},
    {PIMPR_IS_RECURRING, nullptr, Storage::IsRecurring, ValueKind::Bool, u"IsRecurring", 0, 0, true},
    {PIMPR_CATEGORIES, nullptr, Storage::Categories, ValueKind::Text, u"Categories", 0, kMaxCategoriesLength, false},
    {PIMPR_BODY_TEXT, nullptr, Storage::BodyText, ValueKind::Text, u"Body", 0, kMaxBodyLength, false},
    {PIMPR_BODY_BINARY, nullptr, Storage::BodyBinary, ValueKind::Blob, u"BodyInk", 0, kMaxBlobBytes, false},
};

// Several ids here also occur in the appointment list, such as PIMPR_SUBJECT, PIMPR_REMINDER_SET
// and PIMPR_CATEGORIES, so an id identifies a property only together with its table. Unlike an
// appointment, a task has its reminder as a date of its own (reminder_time), not as minutes before
// the start.
constexpr PropertyDef kTaskProps[] = {
    {PIMPR_OID, nullptr, Storage::Oid, ValueKind::Int, u"Oid", 0, 0, true},
    {PIMPR_SUBJECT, "subject", Storage::Column, ValueKind::Text, u"Subject", 0, kMaxTextLength, false},
    {PIMPR_SENSITIVITY, "sensitivity", Storage::Column, ValueKind::Int, u"Sensitivity", 0, 0, false},
    {PIMPR_IMPORTANCE, "importance", Storage::Column, ValueKind::Int, u"Importance", 1, 0, false},
    {PIMPR_TEAM_TASK, "team_task", Storage::Column, ValueKind::Bool, u"TeamTask", 0, 0, false},
    {PIMPR_START_DATE, "start_date", Storage::Column, ValueKind::Date, u"StartDate", 0, 0, false},
    {PIMPR_DUE_DATE, "due_date", Storage::Column, ValueKind::Date, u"DueDate", 0, 0, false},
    {PIMPR_DATE_COMPLETED, "date_completed", Storage::Column, ValueKind::Date, u"DateCompleted", 0, 0, false},
    {PIMPR_COMPLETE, "complete", Storage::Column, ValueKind::Bool, u"Complete", 0, 0, false},
    {PIMPR_REMINDER_SET, "reminder_set", Storage::Column, ValueKind::Bool, u"ReminderSet", 0, 0, false},
    {PIMPR_REMINDER_TIME, "reminder_time", Storage::Column, ValueKind::Date, u"ReminderTime", 0, 0, false},
    {PIMPR_REMINDER_OPTIONS, "reminder_options", Storage::Column, ValueKind::Int, u"ReminderOptions", 12, 0, false},
    {PIMPR_REMINDER_SOUND_FILE, "reminder_sound", Storage::Column, ValueKind::Text, u"ReminderSoundFile", 0,
     kMaxTextLength, false},
    {PIMPR_RECURRING_REGENERATING, "regenerating", Storage::Column, ValueKind::Bool, u"RecurringRegenerating", 0, 0,
     false},
    {PIMPR_IS_RECURRING, nullptr, Storage::IsRecurring, ValueKind::Bool, u"IsRecurring", 0, 0, true},
    {PIMPR_CATEGORIES, nullptr, Storage::Categories, ValueKind::Text, u"Categories", 0, kMaxCategoriesLength, false},
    {PIMPR_BODY_TEXT, nullptr, Storage::BodyText, ValueKind::Text, u"Body", 0, kMaxBodyLength, false},
    {PIMPR_BODY_BINARY, nullptr, Storage::BodyBinary, ValueKind::Blob, u"BodyInk", 0, kMaxBlobBytes, false},
};

// Each postal address has one column for the whole and five for its parts, and nothing in this
// list ties them together. The picture is a blob kept in a column of its own, whereas the ink body
// goes through Storage::BodyBinary. There is no IsRecurring row, so looking that property up in
// this table finds nothing.
constexpr PropertyDef kContactProps[] = {
    {PIMPR_OID, nullptr, Storage::Oid, ValueKind::Int, u"Oid", 0, 0, true},
    {PIMPR_SIM_PHONE, "sim_phone", Storage::Column, ValueKind::Text, u"SIMPhone", 0, kMaxTextLength, false},
    {PIMPR_FILEAS, "file_as", Storage::Column, ValueKind::Text, u"FileAs", 0, kMaxTextLength, false},
    {PIMPR_TITLE, "title", Storage::Column, ValueKind::Text, u"Title", 0, kMaxTextLength, false},
    {PIMPR_FIRST_NAME, "first_name", Storage::Column, ValueKind::Text, u"FirstName", 0, kMaxTextLength, false},
    {PIMPR_MIDDLE_NAME, "middle_name", Storage::Column, ValueKind::Text, u"MiddleName", 0, kMaxTextLength, false},
    {PIMPR_LAST_NAME, "last_name", Storage::Column, ValueKind::Text, u"LastName", 0, kMaxTextLength, false},
    {PIMPR_SUFFIX, "suffix", Storage::Column, ValueKind::Text, u"Suffix", 0, kMaxTextLength, false},
    {PIMPR_NICKNAME, "nickname", Storage::Column, ValueKind::Text, u"Nickname", 0, kMaxTextLength, false},
    {PIMPR_YOMIFIRSTNAME, "yomi_first_name", Storage::Column, ValueKind::Text, u"YomiFirstName", 0, kMaxTextLength,
     false},
    {PIMPR_YOMILASTNAME, "yomi_last_name", Storage::Column, ValueKind::Text, u"YomiLastName", 0, kMaxTextLength, false},
    {PIMPR_YOMICOMPANY, "yomi_company", Storage::Column, ValueKind::Text, u"YomiCompanyName", 0, kMaxTextLength, false},
    {PIMPR_COMPANY_NAME, "company_name", Storage::Column, ValueKind::Text, u"CompanyName", 0, kMaxTextLength, false},
    {PIMPR_DEPARTMENT, "department", Storage::Column, ValueKind::Text, u"Department", 0, kMaxTextLength, false},
    {PIMPR_JOB_TITLE, "job_title", Storage::Column, ValueKind::Text, u"JobTitle", 0, kMaxTextLength, false},
    {PIMPR_MANAGER, "manager", Storage::Column, ValueKind::Text, u"Manager", 0, kMaxTextLength, false},
    {PIMPR_OFFICE_LOCATION, "office_location", Storage::Column, ValueKind::Text, u"OfficeLocation", 0, kMaxTextLength,
     false},
    {PIMPR_ASSISTANT_NAME, "assistant_name", Storage::Column, ValueKind::Text, u"AssistantName", 0, kMaxTextLength,
     false},
    {PIMPR_EMAIL1_ADDRESS, "email1", Storage::Column, ValueKind::Text, u"Email1Address", 0, kMaxTextLength, false},
    {PIMPR_EMAIL2_ADDRESS, "email2", Storage::Column, ValueKind::Text, u"Email2Address", 0, kMaxTextLength, false},
    {PIMPR_EMAIL3_ADDRESS, "email3", Storage::Column, ValueKind::Text, u"Email3Address", 0, kMaxTextLength, false},
    {PIMPR_IM1_ADDRESS, "im1", Storage::Column, ValueKind::Text, u"IM1Address", 0, kMaxTextLength, false},
    {PIMPR_IM2_ADDRESS, "im2", Storage::Column, ValueKind::Text, u"IM2Address", 0, kMaxTextLength, false},
    {PIMPR_IM3_ADDRESS, "im3", Storage::Column, ValueKind::Text, u"IM3Address", 0, kMaxTextLength, false},
    {PIMPR_MOBILE_TELEPHONE_NUMBER, "mobile_phone", Storage::Column, ValueKind::Text, u"MobileTelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS_TELEPHONE_NUMBER, "business_phone", Storage::Column, ValueKind::Text, u"BusinessTelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS2_TELEPHONE_NUMBER, "business2_phone", Storage::Column, ValueKind::Text, u"Business2TelephoneNumber",
     0, kMaxTextLength, false},
    {PIMPR_HOME_TELEPHONE_NUMBER, "home_phone", Storage::Column, ValueKind::Text, u"HomeTelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_HOME2_TELEPHONE_NUMBER, "home2_phone", Storage::Column, ValueKind::Text, u"Home2TelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS_FAX_NUMBER, "business_fax", Storage::Column, ValueKind::Text, u"BusinessFaxNumber", 0,
     kMaxTextLength, false},
    {PIMPR_HOME_FAX_NUMBER, "home_fax", Storage::Column, ValueKind::Text, u"HomeFaxNumber", 0, kMaxTextLength, false},
    {PIMPR_PAGER_NUMBER, "pager", Storage::Column, ValueKind::Text, u"PagerNumber", 0, kMaxTextLength, false},
    {PIMPR_CAR_TELEPHONE_NUMBER, "car_phone", Storage::Column, ValueKind::Text, u"CarTelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_RADIO_TELEPHONE_NUMBER, "radio_phone", Storage::Column, ValueKind::Text, u"RadioTelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_COMPANY_TELEPHONE_NUMBER, "company_phone", Storage::Column, ValueKind::Text, u"CompanyTelephoneNumber", 0,
     kMaxTextLength, false},
    {PIMPR_ASSISTANT_TELEPHONE_NUMBER, "assistant_phone", Storage::Column, ValueKind::Text, u"AssistantTelephoneNumber",
     0, kMaxTextLength, false},
    {PIMPR_SPOUSE, "spouse", Storage::Column, ValueKind::Text, u"Spouse", 0, kMaxTextLength, false},
    {PIMPR_CHILDREN, "children", Storage::Column, ValueKind::Text, u"Children", 0, kMaxTextLength, false},
    {PIMPR_WEB_PAGE, "web_page", Storage::Column, ValueKind::Text, u"WebPage", 0, kMaxTextLength, false},
    {PIMPR_RINGTONE, "ringtone", Storage::Column, ValueKind::Text, u"RingTone", 0, kMaxTextLength, false},
    {PIMPR_CUSTOMERID, "customer_id", Storage::Column, ValueKind::Text, u"CustomerId", 0, kMaxTextLength, false},
    {PIMPR_GOVERNMENTID, "government_id", Storage::Column, ValueKind::Text, u"GovernmentId", 0, kMaxTextLength, false},
    {PIMPR_ACCOUNT_NAME, "account_name", Storage::Column, ValueKind::Text, u"AccountName", 0, kMaxTextLength, false},
    {PIMPR_BUSINESS_ADDRESS, "business_address", Storage::Column, ValueKind::Text, u"BusinessAddress", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS_ADDRESS_STREET, "business_street", Storage::Column, ValueKind::Text, u"BusinessAddressStreet", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS_ADDRESS_CITY, "business_city", Storage::Column, ValueKind::Text, u"BusinessAddressCity", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS_ADDRESS_STATE, "business_state", Storage::Column, ValueKind::Text, u"BusinessAddressState", 0,
     kMaxTextLength, false},
    {PIMPR_BUSINESS_ADDRESS_POSTAL_CODE, "business_postal_code", Storage::Column, ValueKind::Text,
     u"BusinessAddressPostalCode", 0, kMaxTextLength, false},
    {PIMPR_BUSINESS_ADDRESS_COUNTRY, "business_country", Storage::Column, ValueKind::Text, u"BusinessAddressCountry", 0,
     kMaxTextLength, false},
    {PIMPR_HOME_ADDRESS, "home_address", Storage::Column, ValueKind::Text, u"HomeAddress", 0, kMaxTextLength, false},
    {PIMPR_HOME_ADDRESS_STREET, "home_street", Storage::Column, ValueKind::Text, u"HomeAddressStreet", 0,
     kMaxTextLength, false},
    {PIMPR_HOME_ADDRESS_CITY, "home_city", Storage::Column, ValueKind::Text, u"HomeAddressCity", 0, kMaxTextLength,
     false},
    {PIMPR_HOME_ADDRESS_STATE, "home_state", Storage::Column, ValueKind::Text, u"HomeAddressState", 0, kMaxTextLength,
     false},
    {PIMPR_HOME_ADDRESS_POSTAL_CODE, "home_postal_code", Storage::Column, ValueKind::Text, u"HomeAddressPostalCode", 0,
     kMaxTextLength, false},
    {PIMPR_HOME_ADDRESS_COUNTRY, "home_country", Storage::Column, ValueKind::Text, u"HomeAddressCountry", 0,
     kMaxTextLength, false},
    {PIMPR_OTHER_ADDRESS, "other_address", Storage::Column, ValueKind::Text, u"OtherAddress", 0, kMaxTextLength, false},
    {PIMPR_OTHER_ADDRESS_STREET, "other_street", Storage::Column, ValueKind::Text, u"OtherAddressStreet", 0,
     kMaxTextLength, false},
    {PIMPR_OTHER_ADDRESS_CITY, "other_city", Storage::Column, ValueKind::Text, u"OtherAddressCity", 0, kMaxTextLength,
     false},
    {PIMPR_OTHER_ADDRESS_STATE, "other_state", Storage::Column, ValueKind::Text, u"OtherAddressState", 0,
     kMaxTextLength, false},
    {PIMPR_OTHER_ADDRESS_POSTAL_CODE, "other_postal_code", Storage::Column, ValueKind::Text, u"OtherAddressPostalCode",
     0, kMaxTextLength, false},
    {PIMPR_OTHER_ADDRESS_COUNTRY, "other_country", Storage::Column, ValueKind::Text, u"OtherAddressCountry", 0,
     kMaxTextLength, false},
    {PIMPR_YOMI_FILEAS, "yomi_file_as", Storage::Column, ValueKind::Text, u"YomiFileAs", 0, kMaxTextLength, false},
    {PIMPR_SMS, "sms", Storage::Column, ValueKind::Text, u"SmsAddress", 0, kMaxTextLength, false},
    {PIMPR_MMS, "mms", Storage::Column, ValueKind::Text, u"MmsAddress", 0, kMaxTextLength, false},
    {PIMPR_DISPLAY_NAME, "display_name", Storage::Column, ValueKind::Text, u"DisplayName", 0, kMaxTextLength, false},
    {PIMPR_BIRTHDAY, "birthday", Storage::Column, ValueKind::Date, u"Birthday", 0, 0, false},
    {PIMPR_ANNIVERSARY, "anniversary", Storage::Column, ValueKind::Date, u"Anniversary", 0, 0, false},
    {PIMPR_SMARTPROP, "smart_prop", Storage::Column, ValueKind::Int, u"SmartProperty", 0, 0, false},
    {PIMPR_RECENT, "recent", Storage::Column, ValueKind::Bool, u"Recent", 0, 0, false},
    {PIMPR_PICTURE, "picture", Storage::Column, ValueKind::Blob, u"Picture", 0, kMaxBlobBytes, false},
    {PIMPR_CATEGORIES, nullptr, Storage::Categories, ValueKind::Text, u"Categories", 0, kMaxCategoriesLength, false},
    {PIMPR_BODY_TEXT, nullptr, Storage::BodyText, ValueKind::Text, u"Body", 0, kMaxBodyLength, false},
    {PIMPR_BODY_BINARY, nullptr, Storage::BodyBinary, ValueKind::Blob, u"BodyInk", 0, kMaxBlobBytes, false},
};

// The object-model names are empty, so FindPropertyByName finds nothing in this table and its
// properties can be reached by id only. The category id is the record's own object id, hence
// Storage::Oid and no column.
constexpr PropertyDef kCategoryProps[] = {
    {PIMPR_CATEGORY_ID, nullptr, Storage::Oid, ValueKind::Int, u"", 0, 0, true},
    {PIMPR_CATEGORY_NAME, "name", Storage::Column, ValueKind::Text, u"", 0, PIM_CATEGORY_NAME_MAX, false},
    {PIMPR_CATEGORY_FLAGS, "flags", Storage::Column, ValueKind::Int, u"", 1, 0, false},
};

// One record pairs a category's object id with an item's. This is the one table without a
// Storage::Oid row, so a lookup by id offers just the two ends of the pair. The names are empty
// here too, which keeps both out of lookups by name.
constexpr PropertyDef kCategoryItemProps[] = {
    {PIMPR_CATEGORYASSOC_CATEGORY, "category_oid", Storage::Column, ValueKind::Int, u"", 0, 0, false},
    {PIMPR_CATEGORYASSOC_ITEM, "item_oid", Storage::Column, ValueKind::Int, u"", 0, 0, false},
};

// The databases' object ids lie below the first record id the counter hands
// out (17), so no record ever has a database's id.
const TableDef kTables[] = {
    {TableId::Appointments, "appointments", u"Appointments Database", 1, 0, kAppointmentProps},
    {TableId::Tasks, "tasks", u"Tasks Database", 2, 0, kTaskProps},
    {TableId::Contacts, "contacts", u"Contacts Database", 3, 0, kContactProps},
    {TableId::Categories, "categories", u"CategoryMainDB", 4, 0, kCategoryProps},
    {TableId::CategoryItems, "category_items", u"CategoryAssocDB", 5, 0, kCategoryItemProps},
};

// Compares unit by unit after towupper, so the two texts must have the same number of UTF-16
// units. A match that would need one letter to become two is not found, and a surrogate pair is
// compared as two separate units.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (towupper(a[i]) != towupper(b[i])) return false;
    }
    return true;
}

}  // namespace

// Gives the bits that mark an object id as being of this kind; KindOfOid reads them back.
CEOID KindBits(ItemKind kind) {
    switch (kind) {
        case ItemKind::Appointment: return kAppointmentBits;
        case ItemKind::Contact: return kContactBits;
        case ItemKind::Task: return kTaskBits;
    }
    // Reached only by a value that is none of the three kinds, for instance one cast from a bad
    // number. Zero then stands for no kind.
    return 0;
}

// Follows the same pattern as KindBits: one folder constant for each kind, and 0 for a value
// outside the three.
int FolderOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::Appointment: return kFolderCalendar;
        case ItemKind::Contact: return kFolderContacts;
        case ItemKind::Task: return kFolderTasks;
    }
    return 0;
}

// Tells an item's kind from its object id alone, without asking the database whether the item
// exists. When it returns false, *kind keeps its old value, so callers must test the result before
// using it.
bool KindOfOid(CEOID oid, ItemKind* kind) {
    // kMaxSerial serves as a mask here. An id with none of its bits set has no serial, and it is
    // refused whatever kind bits it carries.
    if ((oid & kMaxSerial) == 0) return false;
    switch (oid & kKindMask) {
        case kAppointmentBits: *kind = ItemKind::Appointment; return true;
        case kContactBits: *kind = ItemKind::Contact; return true;
        case kTaskBits: *kind = ItemKind::Task; return true;
        // Other kind bits are no item.
        default: return false;
    }
}

TableId TableOf(ItemKind kind) {
    switch (kind) {
        case ItemKind::Appointment: return TableId::Appointments;
        case ItemKind::Contact: return TableId::Contacts;
        case ItemKind::Task: return TableId::Tasks;
    }
    // Unlike KindBits and FolderOf, this has no neutral value to give, so a value outside the
    // three kinds ends up at the appointments table. Callers that may hold such a value must check
    // it beforehand.
    return TableId::Appointments;
}

// The id is used directly as a position, so the rows of kTables must stand in the order of the
// TableId values. Contacts, for example, is the third row, so its TableId must be 2. No range
// check is made; a TableId cast from an outside number has to be checked by the caller.
const TableDef& Table(TableId id) { return kTables[static_cast<int>(id)]; }

// A view of the constant array itself, in the order Table() relies on; nothing is copied.
std::span<const TableDef> Tables() { return kTables; }

// The whole name must match, ignoring case: "contacts database" finds the contacts table, but
// "Contacts" has 8 units against 17 and finds nothing. The result is null for an unknown name.
const TableDef* TableByDatabaseName(std::u16string_view name) {
    for (const TableDef& t : kTables) {
        if (EqualsNoCase(t.databaseName, name)) return &t;
    }
    return nullptr;
}

// Expects the id of a database, not of a record: 3 gives the contacts table, while 6, or a
// record's id such as 17, gives null.
const TableDef* TableByDatabaseOid(CEOID oid) {
    for (const TableDef& t : kTables) {
        if (t.databaseOid == oid) return &t;
    }
    return nullptr;
}

// Finds a property by the full id, compared exactly. The result is null when this table lacks the
// property, even if another table has it.
const PropertyDef* FindProperty(const TableDef& table, CEPROPID id) {
    // Every read and write looks properties up: an index per table, made once.
    static const auto* indexes = [] {
        // One map per table is needed because the same id may occur in several tables with a
        // different definition. The array is built during the initialisation of a static, which
        // C++ runs once even when threads arrive together. Afterwards it is only read, so lookups
        // take no lock. It is never freed, so it remains usable while the process shuts down.
        auto* maps = new std::unordered_map<CEPROPID, const PropertyDef*>[std::size(kTables)];
        for (std::size_t t = 0; t < std::size(kTables); ++t) {
            // The maps hold pointers into the constant property lists, not copies, so a lookup by
            // id and one by name give the same PropertyDef address.
            for (const PropertyDef& p : kTables[t].properties) maps[t][p.id] = &p;
        }
        return maps;
    }();
    // The maps were filled by position in kTables but are picked by table.id, so this depends on
    // the same row order as Table(). A copy of a TableDef works as well, since its address plays
    // no part.
    const auto& index = indexes[static_cast<std::size_t>(table.id)];
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

// Looks a property up by its object-model name, ignoring case, so "subject" finds Subject. It
// walks the list, which for an unknown name means comparing against the whole table; the index in
// FindProperty covers ids only.
const PropertyDef* FindPropertyByName(const TableDef& table, std::u16string_view name) {
    // Without this test an empty name would still find nothing, because the loop skips rows
    // without a name; it merely saves the walk.
    if (name.empty()) return nullptr;
    for (const PropertyDef& p : table.properties) {
        // The category tables leave their names empty, and those rows must not count as a match.
        if (!p.name.empty() && EqualsNoCase(p.name, name)) return &p;
    }
    return nullptr;
}

// Maps a record value type to the kind of value the store keeps, folding several types into one.
// The way back is therefore not unique: CEVT_I2 and CEVT_UI4 both become Int, and the width and
// sign have to come from elsewhere. *known is always written, so the caller need not set it first.
ValueKind KindOfType(WORD cevt, bool* known) {
    *known = true;
    switch (cevt) {
        case CEVT_I2:
        case CEVT_I4:
        case CEVT_UI2:
        case CEVT_UI4:
        case CEVT_AUTO_I4: return ValueKind::Int;
        case CEVT_BOOL: return ValueKind::Bool;
        case CEVT_FILETIME: return ValueKind::Date;
        case CEVT_LPWSTR: return ValueKind::Text;
        case CEVT_BLOB:
        // A stream shares the kind of a blob, so code that must tell the two apart has to look at
        // the type itself.
        case CEVT_STREAM: return ValueKind::Blob;
        // The Int returned here is only a filler, because ValueKind::Int is also a genuine answer.
        // Callers have to test *known before they use the result.
        default: *known = false; return ValueKind::Int;
    }
}

}  // namespace pal::pim
