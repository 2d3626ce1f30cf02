#include "pim/store/PimSchema.h"

#include "storage/SqliteWal.h"

namespace pal::pim {

namespace {

// As long as the connections wait for a writer (SqliteConnection).
constexpr int kWalTimeoutMs = 10000;

// Times are local wall-clock ticks (PimTime.h). Object ids are the records'
// rowids: "counters" hands out the serial part once, never again. An item's
// categories live only in category_items (in the order the item names them);
// its categories text is computed from them. A category that items bear
// cannot be deleted (the foreign key), so no association ever names a
// category that is gone. A category's name_key is its name folded as
// _wcsicmp folds it (CategoryNameKey), so that names differing in case alone
// are one category. rec_until is the end of a series' last occurrence
// (NULL while it has no end), kept so that a time window finds its series
// without expanding every one.
constexpr const char* kSchema = R"sql(
CREATE TABLE counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO counters(name, value) VALUES ('object', 16);
CREATE TABLE database_changes(database_oid INTEGER PRIMARY KEY, modified INTEGER NOT NULL);
CREATE TABLE appointments(
  oid INTEGER PRIMARY KEY,
  subject TEXT,
  location TEXT,
  organizer TEXT,
  start_time INTEGER NOT NULL,
  end_time INTEGER NOT NULL,
  all_day INTEGER NOT NULL DEFAULT 0,
  busy_status INTEGER NOT NULL DEFAULT 2,
  sensitivity INTEGER NOT NULL DEFAULT 0,
  reminder_set INTEGER NOT NULL DEFAULT 0,
  reminder_minutes INTEGER NOT NULL DEFAULT 15,
  reminder_options INTEGER NOT NULL DEFAULT 12,
  reminder_sound TEXT,
  meeting_status INTEGER NOT NULL DEFAULT 0,
  body_text TEXT,
  body_blob BLOB,
  rec_type INTEGER,
  rec_interval INTEGER,
  rec_day_mask INTEGER,
  rec_day_of_month INTEGER,
  rec_instance INTEGER,
  rec_month INTEGER,
  rec_start INTEGER,
  rec_end INTEGER,
  rec_occurrences INTEGER,
  rec_end_kind INTEGER,
  rec_until INTEGER,
  modified INTEGER NOT NULL
);
CREATE INDEX appointments_by_end ON appointments(end_time) WHERE rec_type IS NULL;
CREATE INDEX appointments_recurring ON appointments(rec_start) WHERE rec_type IS NOT NULL;
CREATE TABLE appointment_exceptions(
  series_oid INTEGER NOT NULL REFERENCES appointments(oid) ON DELETE CASCADE,
  original_start INTEGER NOT NULL,
  deleted INTEGER NOT NULL DEFAULT 0,
  subject TEXT,
  location TEXT,
  start_time INTEGER,
  end_time INTEGER,
  all_day INTEGER,
  busy_status INTEGER,
  reminder_set INTEGER,
  reminder_minutes INTEGER,
  body_text TEXT,
  body_blob BLOB,
  PRIMARY KEY(series_oid, original_start)
) WITHOUT ROWID;
CREATE TABLE recipients(
  appointment_oid INTEGER NOT NULL REFERENCES appointments(oid) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  name TEXT,
  address TEXT,
  type INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY(appointment_oid, position)
) WITHOUT ROWID;
CREATE TABLE tasks(
  oid INTEGER PRIMARY KEY,
  subject TEXT,
  sensitivity INTEGER NOT NULL DEFAULT 0,
  importance INTEGER NOT NULL DEFAULT 1,
  team_task INTEGER NOT NULL DEFAULT 0,
  start_date INTEGER,
  due_date INTEGER,
  date_completed INTEGER,
  complete INTEGER NOT NULL DEFAULT 0,
  reminder_set INTEGER NOT NULL DEFAULT 0,
  reminder_time INTEGER,
  reminder_options INTEGER NOT NULL DEFAULT 12,
  reminder_sound TEXT,
  regenerating INTEGER NOT NULL DEFAULT 0,
  body_text TEXT,
  body_blob BLOB,
  rec_type INTEGER,
  rec_interval INTEGER,
  rec_day_mask INTEGER,
  rec_day_of_month INTEGER,
  rec_instance INTEGER,
  rec_month INTEGER,
  rec_start INTEGER,
  rec_end INTEGER,
  rec_occurrences INTEGER,
  rec_end_kind INTEGER,
  rec_until INTEGER,
  modified INTEGER NOT NULL
);
CREATE TABLE contacts(
  oid INTEGER PRIMARY KEY,
  sim_phone TEXT,
  file_as TEXT,
  title TEXT,
  first_name TEXT,
  middle_name TEXT,
  last_name TEXT,
  suffix TEXT,
  nickname TEXT,
  yomi_first_name TEXT,
  yomi_last_name TEXT,
  yomi_company TEXT,
  company_name TEXT,
  department TEXT,
  job_title TEXT,
  manager TEXT,
  office_location TEXT,
  assistant_name TEXT,
  email1 TEXT,
  email2 TEXT,
  email3 TEXT,
  im1 TEXT,
  im2 TEXT,
  im3 TEXT,
  mobile_phone TEXT,
  business_phone TEXT,
  business2_phone TEXT,
  home_phone TEXT,
  home2_phone TEXT,
  business_fax TEXT,
  home_fax TEXT,
  pager TEXT,
  car_phone TEXT,
  radio_phone TEXT,
  company_phone TEXT,
  assistant_phone TEXT,
  spouse TEXT,
  children TEXT,
  web_page TEXT,
  ringtone TEXT,
  customer_id TEXT,
  government_id TEXT,
  account_name TEXT,
  business_address TEXT,
  business_street TEXT,
  business_city TEXT,
  business_state TEXT,
  business_postal_code TEXT,
  business_country TEXT,
  home_address TEXT,
  home_street TEXT,
  home_city TEXT,
  home_state TEXT,
  home_postal_code TEXT,
  home_country TEXT,
  other_address TEXT,
  other_street TEXT,
  other_city TEXT,
  other_state TEXT,
  other_postal_code TEXT,
  other_country TEXT,
  yomi_file_as TEXT,
  sms TEXT,
  mms TEXT,
  display_name TEXT,
  birthday INTEGER,
  anniversary INTEGER,
  smart_prop INTEGER NOT NULL DEFAULT 0,
  recent INTEGER NOT NULL DEFAULT 0,
  picture BLOB,
  body_text TEXT,
  body_blob BLOB,
  modified INTEGER NOT NULL
);
CREATE TABLE categories(
  oid INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  flags INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE category_items(
  oid INTEGER PRIMARY KEY,
  category_oid INTEGER NOT NULL REFERENCES categories(oid),
  item_oid INTEGER NOT NULL,
  position INTEGER NOT NULL DEFAULT 0,
  UNIQUE(item_oid, category_oid)
);
CREATE INDEX category_items_by_category ON category_items(category_oid);
CREATE TABLE call_log(
  oid INTEGER PRIMARY KEY,
  start_time INTEGER NOT NULL,
  end_time INTEGER NOT NULL,
  direction INTEGER NOT NULL,
  connected INTEGER NOT NULL DEFAULT 0,
  ended INTEGER NOT NULL DEFAULT 1,
  roaming INTEGER NOT NULL DEFAULT 0,
  caller_id_type INTEGER NOT NULL DEFAULT 2,
  number TEXT,
  name TEXT,
  name_type TEXT,
  note TEXT
);
CREATE INDEX call_log_by_start ON call_log(start_time);
)sql";

int UserVersion(SqliteConnection& connection, Status* status) {
    Query q(connection, "PRAGMA user_version");
    int version = q.Step() ? static_cast<int>(q.Int(0)) : -1;
    *status = q.status();
    return version;
}

}  // namespace

Status EnsureSchema(SqliteConnection& connection) {
    // Text is stored as UTF-16, as the device's programs hand it over; this
    // only takes effect on a volume that has no tables yet.
    Status s = connection.Execute("PRAGMA encoding = 'UTF-16le'");
    if (!s) return s;
    // WAL lets readers of other threads and processes go on while one writer
    // commits, and keeps every committed transaction when a writer dies.
    const int walResult = EnableWriteAheadLog(connection.Handle(), kWalTimeoutMs);
    if (walResult != SQLITE_OK) return Status::Error(ErrorFromSqlite(walResult));
    int version = UserVersion(connection, &s);
    if (!s) return s;
    if (version == kSchemaVersion) return Status::Ok();
    if (version > kSchemaVersion) return Status::Error(ERROR_BADDB);
    s = connection.Execute("BEGIN IMMEDIATE");
    if (!s) return s;
    version = UserVersion(connection, &s);
    if (s && version == 0) {
        s = connection.Execute(kSchema);
        if (s) s = connection.Execute("PRAGMA user_version = 1");
    } else if (s && version != kSchemaVersion) {
        s = Status::Error(ERROR_BADDB);
    }
    if (!s) {
        (void)connection.Execute("ROLLBACK");
        return s;
    }
    return connection.Execute("COMMIT");
}

}  // namespace pal::pim
