// Test support for the parts of the PIM layer that use the object model:
// a fresh device with a frozen clock, items made directly through the
// object model, recorders of what the layer posts and of what the store
// posts, and scripted answers to the layer's questions.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "FrozenClock.h"
#include "PimTestSupport.h"
#include "StorePostCapture.h"
#include "TempDevice.h"
#include "pim/ComRef.h"
#include "pim/PimPost.h"
#include "pim/PimPrompt.h"
#include "platform/poom.h"

namespace pimtest {

struct Posted {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// What a poster was asked to post, kept instead of posted.
class PostLog {
public:
    void Add(const Posted& p) {
        std::lock_guard<std::mutex> guard(lock);
        posted.push_back(p);
    }
    std::vector<Posted> Take() {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Posted> out;
        out.swap(posted);
        return out;
    }
    // Waits until a message satisfies `match` (or the time is up); every
    // message up to and with it, taken.
    template <typename Match>
    std::vector<Posted> WaitUntil(Match match, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::vector<Posted> seen;
        for (;;) {
            for (const Posted& p : Take()) {
                seen.push_back(p);
                if (match(p)) return seen;
            }
            if (std::chrono::steady_clock::now() > until) return seen;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Waits until each message has been posted at least once; the first
    // post of each, in the order asked (a message that never came has
    // message 0).
    std::vector<Posted> WaitForEach(const std::vector<UINT>& messages,
                                    std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::vector<Posted> found(messages.size(), Posted{nullptr, 0, 0, 0});
        const auto until = std::chrono::steady_clock::now() + limit;
        size_t missing = messages.size();
        while (missing > 0 && std::chrono::steady_clock::now() <= until) {
            for (const Posted& p : Take()) {
                for (size_t i = 0; i < messages.size(); ++i) {
                    if (found[i].message == 0 && p.message == messages[i]) {
                        found[i] = p;
                        --missing;
                        break;
                    }
                }
            }
            if (missing > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return found;
    }

private:
    std::mutex lock;
    std::vector<Posted> posted;
};

// The layer's posts (loads finished, changes queued).
class LayerPosts : public PostLog {
public:
    LayerPosts() {
        previous = SetPimMessagePoster([this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            Add({w, m, wp, lp});
            return TRUE;
        });
    }
    ~LayerPosts() { SetPimMessagePoster(previous); }

private:
    PimMessagePoster previous;
};

// The store's change messages to the Logon windows.
class StorePosts : public PostLog {
public:
    StorePosts() : capture([this](HWND w, UINT m, WPARAM wp, LPARAM lp) { Add({w, m, wp, lp}); }) {}

private:
    pal::testing::StorePostCapture capture;
};

// Answers the layer's questions in order (Cancel once they run out) and
// keeps what was asked.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::initializer_list<PimAnswer> answers = {})
        : ScriptedAnswers(std::vector<PimAnswer>(answers)) {}
    explicit ScriptedAnswers(const std::vector<PimAnswer>& answers) : queue(answers.begin(), answers.end()) {
        previous = SetPimPromptHandler([this](const PimPromptRequest& r) {
            std::lock_guard<std::mutex> guard(lock);
            asked.push_back({std::u16string(r.text ? r.text : u""), r.buttons, r.icon});
            if (queue.empty()) return PimAnswer::Cancel;
            const PimAnswer a = queue.front();
            queue.pop_front();
            return a;
        });
    }
    ~ScriptedAnswers() { SetPimPromptHandler(previous); }
    struct Asked {
        std::u16string text;
        PimButtons buttons;
        PimIcon icon;
    };
    std::vector<Asked> asked;

private:
    std::mutex lock;
    std::deque<PimAnswer> queue;
    PimPromptHandler previous;
};

inline DATE Ole(WORD y, WORD m, WORD d, WORD h = 0, WORD mi = 0) {
    SYSTEMTIME t = SystemTimeOf(y, m, d, h, mi);
    DATE out = 0;
    SystemTimeToVariantTime(&t, &out);
    return out;
}

inline HWND Window(int n) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x6000 + n)); }

// A fresh device, its clock standing at `now`, the language module loaded,
// and an application object of the test's own to make items with.
class PoomFixture : public ::testing::Test {
protected:
    explicit PoomFixture(const char* now = "2026-03-04T14:00:00", const std::string& profile = "pocketpc")
        : device_(profile), clock_(now) {}
    void SetUp() override {
        UseLanguageModule(device_);
        ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app_.OutVoid()),
                  S_OK);
        ASSERT_EQ(app_->Logon(0), S_OK);
    }
    void TearDown() override {
        if (app_) app_->Logoff();
    }

    template <typename T>
    CComRef<T> Create(int type, REFIID iid) {
        CComRef<IDispatch> item;
        EXPECT_EQ(app_->CreateItem(type, item.Out()), S_OK);
        return item.As<T>(iid);
    }
    template <typename T>
    CComRef<T> Get(CEOID oid, REFIID iid) {
        CComRef<IDispatch> item;
        app_->GetItemFromOid(oid, item.Out());
        return item.As<T>(iid);
    }
    CComRef<IAppointment> Appointment(CEOID oid) { return Get<IAppointment>(oid, IID_IAppointment); }
    CComRef<ITask> Task(CEOID oid) { return Get<ITask>(oid, IID_ITask); }

    CEOID NewAppointment(const WCHAR* subject, DATE start, DATE end, bool allDay = false,
                         const WCHAR* categories = nullptr, const WCHAR* notes = nullptr, long busy = olBusy) {
        auto a = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
        CBstr s(subject);
        a->put_Subject(s.Get());
        a->put_Start(start);
        a->put_End(end);
        a->put_AllDayEvent(allDay ? VARIANT_TRUE : VARIANT_FALSE);
        a->put_BusyStatus(busy);
        if (categories) {
            CBstr c(categories);
            a->put_Categories(c.Get());
        }
        if (notes) {
            CBstr n(notes);
            a->put_Body(n.Get());
        }
        EXPECT_EQ(a->Save(), S_OK);
        CEOID oid = 0;
        a->get_Oid(&oid);
        return oid;
    }
    // A weekly series on the start's weekday, `count` occurrences.
    CEOID NewWeeklySeries(const WCHAR* subject, DATE start, DATE end, long count) {
        auto a = Create<IAppointment>(olAppointmentItem, IID_IAppointment);
        CBstr s(subject);
        a->put_Subject(s.Get());
        a->put_Start(start);
        a->put_End(end);
        CComRef<IRecurrencePattern> p;
        EXPECT_EQ(a->GetRecurrencePattern(p.Out()), S_OK);
        p->put_RecurrenceType(olRecursWeekly);
        p->put_Interval(1);
        SYSTEMTIME st{};
        VariantTimeToSystemTime(start, &st);
        p->put_DayOfWeekMask(1L << st.wDayOfWeek);
        p->put_PatternStartDate(static_cast<DATE>(static_cast<long>(start)));
        p->put_Occurrences(count);
        EXPECT_EQ(a->Save(), S_OK);
        CEOID oid = 0;
        a->get_Oid(&oid);
        return oid;
    }
    CEOID NewTask(const WCHAR* subject, DATE due = DATE_NONE_VALUE, const WCHAR* categories = nullptr,
                  const WCHAR* notes = nullptr, bool complete = false, DATE start = DATE_NONE_VALUE) {
        auto t = Create<ITask>(olTaskItem, IID_ITask);
        CBstr s(subject);
        t->put_Subject(s.Get());
        if (due != DATE_NONE_VALUE) t->put_DueDate(due);
        if (start != DATE_NONE_VALUE) t->put_StartDate(start);
        if (categories) {
            CBstr c(categories);
            t->put_Categories(c.Get());
        }
        if (notes) {
            CBstr n(notes);
            t->put_Body(n.Get());
        }
        if (complete) t->put_Complete(VARIANT_TRUE);
        EXPECT_EQ(t->Save(), S_OK);
        CEOID oid = 0;
        t->get_Oid(&oid);
        return oid;
    }
    CEOID NewContact(const WCHAR* fileAs, DATE birthday = DATE_NONE_VALUE, const WCHAR* categories = nullptr) {
        auto c = Create<IContact>(olContactItem, IID_IContact);
        CBstr f(fileAs);
        c->put_FileAs(f.Get());
        if (birthday != DATE_NONE_VALUE) c->put_Birthday(birthday);
        if (categories) {
            CBstr cat(categories);
            c->put_Categories(cat.Get());
        }
        EXPECT_EQ(c->Save(), S_OK);
        CEOID oid = 0;
        c->get_Oid(&oid);
        return oid;
    }

    static constexpr DATE DATE_NONE_VALUE = 949998.0;
    pal::testing::TempDevice device_;
    pal::testing::FrozenClock clock_;  // after the device: read in its time zone
    CComRef<IPOutlookApp2> app_;
};

}  // namespace pimtest
