// Another process of the device that writes the PIM store while the program
// runs, through the object model as any program of the device would, so
// that each save reaches the program over the device bus as a change made
// elsewhere.
//
//   app_store_writer WRITER CHANGES SEED   (the device from PALVERO_DEVICE)
//
// It takes as its own the appointments and tasks already in the store whose
// object id has the writer's parity, prints "ready", waits for a line on its
// standard input (so that two writers start together), then makes CHANGES
// changes chosen by SEED: appointments and tasks added, changed (subject and
// times, or due date) and deleted, on the days from three before 4 March
// 2026 to 59 after (the program has loaded some of them, and loads others
// while the writers work). It ends with "done FAILURES".
#include <cstdio>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Utf8.h"
#include "platform/ole.h"
#include "platform/poom.h"

namespace {

template <typename T>
class Ref {
public:
    Ref() = default;
    ~Ref() { Reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    void Reset() {
        if (p) p->Release();
        p = nullptr;
    }
    T** Out() {
        Reset();
        return &p;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* operator->() const { return p; }
    T* Get() const { return p; }
    explicit operator bool() const { return p != nullptr; }
    template <typename U>
    bool As(const IID& iid, Ref<U>& out) const {
        return p != nullptr && SUCCEEDED(p->QueryInterface(iid, out.OutVoid())) && out;
    }

private:
    T* p = nullptr;
};

class Text {
public:
    explicit Text(const std::string& utf8) : bstr(SysAllocString(pal::testing::FromUtf8(utf8).c_str())) {}
    ~Text() { SysFreeString(bstr); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    BSTR Get() const { return bstr; }

private:
    BSTR bstr;
};

struct Owned {
    CEOID oid = 0;
    bool task = false;
};

// 4 March 2026, the day the tests' clock starts on, as an OLE date.
DATE FirstShownDay() {
    SYSTEMTIME day{};
    day.wYear = 2026;
    day.wMonth = 3;
    day.wDay = 4;
    DATE date = 0;
    SystemTimeToVariantTime(&day, &date);
    return date;
}

class Writer {
public:
    // The last day written, counted from 4 March 2026.
    static constexpr int kLastDay = 59;

    Writer(int writer, unsigned seed) : index(writer), random(seed) {}

    bool LogOn() {
        return SUCCEEDED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                                          app.OutVoid())) &&
               SUCCEEDED(app->Logon(0)) && TakeOwn(olFolderCalendar, false) && TakeOwn(olFolderTasks, true);
    }

    // One change; false when the store refused it.
    bool Change() {
        const int roll = Pick(0, 99);
        if (owned.empty() || roll < 40) return AddAppointment();
        if (roll < 55) return AddTask();
        const std::size_t which = static_cast<std::size_t>(Pick(0, static_cast<int>(owned.size()) - 1));
        if (roll < 80) return Edit(owned[which]);
        return Delete(which);
    }

private:
    bool TakeOwn(int folderId, bool tasks) {
        Ref<IFolder> folder;
        Ref<IPOutlookItemCollection> items;
        if (FAILED(app->GetDefaultFolder(folderId, folder.Out())) || FAILED(folder->get_Items(items.Out())))
            return false;
        int count = 0;
        items->get_Count(&count);
        for (int i = 1; i <= count; ++i) {
            Ref<IDispatch> item;
            Ref<IItem> props;
            CEOID oid = 0;
            if (FAILED(items->Item(i, item.Out())) || !item.As(IID_IItem, props) || FAILED(props->get_Oid(&oid)))
                return false;
            if (static_cast<int>(oid % 2) == index) owned.push_back({oid, tasks});
        }
        return true;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    std::string Subject(const char* kind) { return "W" + std::to_string(index) + " " + kind + std::to_string(++made); }
    DATE Day() { return FirstShownDay() + Pick(-3, kLastDay); }

    // From 9:00 to 20:30 on its day, half an hour to two hours long: never
    // past midnight, never ended before the tests' clock reaches it.
    bool SetTimes(IAppointment* appointment) {
        const DATE start = Day() + Pick(18, 41) / 48.0;
        const DATE end = start + Pick(1, 4) / 48.0;
        return SUCCEEDED(appointment->put_Start(start)) && SUCCEEDED(appointment->put_End(end));
    }
    // Due on the first shown day or later: never overdue.
    DATE DueDay() { return FirstShownDay() + Pick(0, kLastDay); }

    bool AddAppointment() {
        Ref<IDispatch> item;
        Ref<IAppointment> appointment;
        if (FAILED(app->CreateItem(olAppointmentItem, item.Out())) || !item.As(IID_IAppointment, appointment))
            return false;
        const Text subject(Subject("A"));
        appointment->put_Subject(subject.Get());
        CEOID oid = 0;
        if (!SetTimes(appointment.Get()) || FAILED(appointment->Save()) || FAILED(appointment->get_Oid(&oid)))
            return false;
        owned.push_back({oid, false});
        return true;
    }

    bool AddTask() {
        Ref<IDispatch> item;
        Ref<ITask> task;
        if (FAILED(app->CreateItem(olTaskItem, item.Out())) || !item.As(IID_ITask, task)) return false;
        const Text subject(Subject("T"));
        task->put_Subject(subject.Get());
        CEOID oid = 0;
        if (FAILED(task->put_DueDate(DueDay())) || FAILED(task->Save()) || FAILED(task->get_Oid(&oid))) return false;
        owned.push_back({oid, true});
        return true;
    }

    bool Edit(const Owned& target) {
        Ref<IDispatch> item;
        if (FAILED(app->GetItemFromOid(target.oid, item.Out()))) return false;
        if (target.task) {
            Ref<ITask> task;
            if (!item.As(IID_ITask, task)) return false;
            const Text subject(Subject("T"));
            task->put_Subject(subject.Get());
            return SUCCEEDED(task->put_DueDate(DueDay())) && SUCCEEDED(task->Save());
        }
        Ref<IAppointment> appointment;
        if (!item.As(IID_IAppointment, appointment)) return false;
        const Text subject(Subject("A"));
        appointment->put_Subject(subject.Get());
        return SetTimes(appointment.Get()) && SUCCEEDED(appointment->Save());
    }

    bool Delete(std::size_t which) {
        Ref<IDispatch> item;
        Ref<IItem> props;
        if (FAILED(app->GetItemFromOid(owned[which].oid, item.Out())) || !item.As(IID_IItem, props) ||
            FAILED(props->Delete()))
            return false;
        owned[which] = owned.back();
        owned.pop_back();
        return true;
    }

    int index;
    std::mt19937 random;
    int made = 0;
    Ref<IPOutlookApp2> app;
    std::vector<Owned> owned;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: app_store_writer WRITER CHANGES SEED\n");
        return 2;
    }
    const int index = std::stoi(argv[1]);
    const int changes = std::stoi(argv[2]);
    const unsigned seed = static_cast<unsigned>(std::stoul(argv[3]));
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    int failures = 0;
    {
        Writer writer(index, seed);
        if (!writer.LogOn()) {
            std::printf("cannot log on\n");
            return 1;
        }
        std::printf("ready\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        for (int i = 0; i < changes; ++i)
            if (!writer.Change()) ++failures;
    }
    std::printf("done %d\n", failures);
    std::fflush(stdout);
    return 0;
}
