// A second process of the device for the PIM store's tests, scripted one
// command per line through its standard input; each command answers one
// line:
//   new-task SUBJECT         -> "oid <object id>"
//   new-contact NAME         -> "oid <object id>"
//   new-series               -> "oid <object id>" (weekly from 5 January 2026, 09:00-10:00)
//   change OID SUBJECT       -> "hr <HRESULT>"     (a task's or appointment's subject)
//   delete OID               -> "hr <HRESULT>"
//   exception OID            -> "hr <HRESULT>"     (the series' occurrence of 12 January changed)
//   category NAME            -> "oid <record id>"  (a category written as a record)
//   count-tasks              -> "count <tasks>"
//   write-batches SIZE       -> "committed <tasks>" after every batch of SIZE tasks, forever
// It ends at the end of its input.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "SystemTimes.h"
#include "pim/store/ItemDraft.h"
#include "platform/cedb.h"
#include "platform/kernel.h"
#include "platform/poom.h"
#include "runtime/Utf.h"

namespace {

// Set once in main before the first command is read and released after the last. The functions
// below use it without a check.
IPOutlookApp2* gApp = nullptr;

// A DATE counts days from 30 December 1899 with the time as a fraction, so 5 January 2026 at 9:00
// is 46027.375. A failed conversion leaves 0.
DATE Date(WORD y, WORD m, WORD d, WORD h = 0) {
    const SYSTEMTIME t = pal::testing::SystemTimeOf(y, m, d, h);
    DATE out = 0;
    SystemTimeToVariantTime(&t, &out);
    return out;
}

// CreateItem hands out a general interface, which is traded for the typed one and released. The
// caller owns the result; it is null when the item cannot be created.
template <typename T>
T* Create(int type, REFIID iid) {
    IDispatch* d = nullptr;
    if (FAILED(gApp->CreateItem(type, &d))) return nullptr;
    T* out = nullptr;
    d->QueryInterface(iid, reinterpret_cast<void**>(&out));
    d->Release();
    return out;
}

// A null item prints as id 0, so the asker gets its one line in any case.
void PrintOid(IItem* item) {
    CEOID oid = 0;
    if (item) item->get_Oid(&oid);
    std::printf("oid %u\n", static_cast<unsigned>(oid));
}

// Takes over the caller's reference: the item is released here and must not be used afterwards.
// The id is read only after a successful save, and a failed one answers "oid 0".
template <typename T>
void SaveAndPrint(T* typed) {
    IItem* item = nullptr;
    typed->QueryInterface(IID_IItem, reinterpret_cast<void**>(&item));
    if (FAILED(item->Save())) {
        std::printf("oid 0\n");
    } else {
        PrintOid(item);
    }
    item->Release();
    typed->Release();
}

// The caller owns the string and frees it with SysFreeString.
BSTR Wide(const std::string& text) {
    std::u16string w = pal::FromUtf8(text);
    return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

// Batches of tasks with categories, each one transaction, until killed.
void WriteBatches(int size) {
    pal::pim::Status status;
    pal::pim::StoreSession* session = pal::pim::StoreSession::ForThread(&status);
    if (!session) return;
    // Counts only tasks whose commit succeeded. With a size of 50 the lines read 50, 100, 150, and
    // a failed batch leaves the total as it was.
    long total = 0;
    for (long batch = 0;; ++batch) {
        // Declared inside the loop so that each batch has its own transaction. One that failed to
        // begin or to save leaves the scope without a Commit, and the loop goes on with the next
        // batch number.
        pal::pim::WriteTransaction transaction(*session);
        if (!transaction.Begin()) continue;
        bool ok = true;
        // Stops at the first task that cannot be set or saved, because the batch is then not
        // committed at all.
        for (int i = 0; i < size && ok; ++i) {
            pal::pim::ItemDraft task = pal::pim::ItemDraft::New(pal::pim::ItemKind::Task);
            ok = task.Set(PIMPR_SUBJECT, pal::pim::PropValue::Text(pal::FromUtf8("batch " + std::to_string(batch)))) &&
                 task.SetCategoriesText(u"Batch, Killed") && task.Save(*session);
        }
        if (ok && transaction.Commit()) {
            total += size;
            // Printed after the commit and flushed at once, so whoever kills this process knows
            // that at least the last total read had been committed.
            std::printf("committed %ld\n", total);
            std::fflush(stdout);
        }
    }
}

}  // namespace

int main() {
    // Logs on without a window: the helper makes changes but asks for no messages itself.
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                                reinterpret_cast<void**>(&gApp))) ||
        FAILED(gApp->Logon(0))) {
        std::printf("failed to log on\n");
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, rest;
        words >> command;
        // Skips the blanks after the command and keeps the rest whole, so "new-task remote 1"
        // gives the subject "remote 1".
        std::getline(words >> std::ws, rest);
        if (command == "new-task") {
            ITask* t = Create<ITask>(olTaskItem, IID_ITask);
            BSTR s = Wide(rest);
            t->put_Subject(s);
            SysFreeString(s);
            SaveAndPrint(t);
        } else if (command == "new-contact") {
            IContact* c = Create<IContact>(olContactItem, IID_IContact);
            BSTR s = Wide(rest);
            c->put_LastName(s);
            SysFreeString(s);
            SaveAndPrint(c);
        } else if (command == "new-series") {
            IAppointment* a = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
            a->put_Start(Date(2026, 1, 5, 9));
            a->put_End(Date(2026, 1, 5, 10));
            IRecurrencePattern* p = nullptr;
            // Called for its effect: asking for the pattern makes the appointment a series, so the
            // pointer can be released unused.
            a->GetRecurrencePattern(&p);
            p->Release();
            SaveAndPrint(a);
        } else if (command == "change" || command == "delete" || command == "exception") {
            std::istringstream args(rest);
            unsigned long oid = 0;
            std::string subject;
            args >> oid;
            std::getline(args >> std::ws, subject);
            IItem* item = nullptr;
            // A failed lookup falls through the branches below, and its code is the answer.
            HRESULT hr = gApp->GetItemFromOidEx(static_cast<CEOID>(oid), 0, &item);
            if (SUCCEEDED(hr) && command == "change") {
                CEPROPVAL v{};
                v.propid = PIMPR_SUBJECT;
                std::u16string w = pal::FromUtf8(subject);
                // Only a pointer is passed, so the string must outlive the SetProps call.
                v.val.lpwstr = w.data();
                hr = item->SetProps(0, 1, &v);
                if (SUCCEEDED(hr)) hr = item->Save();
            } else if (SUCCEEDED(hr) && command == "delete") {
                hr = item->Delete();
            } else if (SUCCEEDED(hr)) {
                IAppointment* series = nullptr;
                IRecurrencePattern* p = nullptr;
                IAppointment* o = nullptr;
                item->QueryInterface(IID_IAppointment, reinterpret_cast<void**>(&series));
                hr = series->GetRecurrencePattern(&p);
                // The second occurrence, one week after the start. Each step runs only if the one
                // before succeeded, so the first failure is what gets printed.
                if (SUCCEEDED(hr)) hr = p->GetOccurrence(Date(2026, 1, 12), &o);
                if (SUCCEEDED(hr)) {
                    BSTR s = Wide("changed elsewhere");
                    o->put_Subject(s);
                    SysFreeString(s);
                    hr = o->Save();
                    o->Release();
                }
                if (p) p->Release();
                series->Release();
            }
            if (item) item->Release();
            // Eight hexadecimal digits, so success reads "hr 00000000", the text the tests compare
            // with.
            std::printf("hr %08x\n", static_cast<unsigned>(hr));
        } else if (command == "category") {
            CEGUID guid{};
            WCHAR vol[] = u"pim.vol", db[] = u"CategoryMainDB";
            CeMountDBVolEx(&guid, vol, nullptr, OPEN_EXISTING);
            CEOID dbOid = 0;
            // Opens the category database by name on the mounted volume, bypassing the item
            // objects. The handle is closed before the volume is unmounted.
            HANDLE h = CeOpenDatabaseInSession(nullptr, &guid, &dbOid, db, nullptr, 0, nullptr);
            std::u16string name = pal::FromUtf8(rest);
            CEPROPVAL v{};
            v.propid = PIMPR_CATEGORY_NAME;
            v.val.lpwstr = name.data();
            // Record id 0 asks for a new record; the call returns its id, or 0 when the write
            // failed.
            std::printf("oid %u\n", static_cast<unsigned>(CeWriteRecordProps(h, 0, 1, &v)));
            CloseHandle(h);
            CeUnmountDBVol(&guid);
        } else if (command == "count-tasks") {
            IFolder* f = nullptr;
            IPOutlookItemCollection* items = nullptr;
            // Stays -1 if the count cannot be read, which differs from the 0 of an empty folder.
            int count = -1;
            gApp->GetDefaultFolder(olFolderTasks, &f);
            f->get_Items(&items);
            items->get_Count(&count);
            items->Release();
            f->Release();
            std::printf("count %d\n", count);
        } else if (command == "write-batches") {
            std::fflush(stdout);
            // Normally never comes back, so no later command is read. It returns only when no
            // store session can be had.
            WriteBatches(std::stoi(rest));
        } else {
            std::printf("unknown %s\n", command.c_str());
        }
        // Output to a pipe is buffered; without the flush the asker would wait for a line still
        // held here.
        std::fflush(stdout);
    }
    gApp->Logoff();
    gApp->Release();
    return 0;
}
