// The store's change notifications as a matrix: each operation, made by this
// process or by another process of the device, against the folder flags of
// this process's application object, must post exactly the expected
// message, object id and folder to its Logon window, or nothing.
#include <gtest/gtest.h>

#include <functional>

#include "../pim_cedb/CedbTestSupport.h"
#include "ChildProcess.h"
#include "PoomTestSupport.h"
#include "platform/user.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::testing;

constexpr DWORD kFlagSets[] = {0, PIMFOLDERNOTIFICATION_LOCAL, PIMFOLDERNOTIFICATION_REMOTE, PIMFOLDERNOTIFICATION_ALL};

struct Expected {
    UINT offset;  // 0 created, 1 deleted, 2 changed; kNone for no message
    CEOID oid;
    int folder;
};
constexpr UINT kNone = 99;

std::vector<PostedMessage> StoreMessagesTo(const std::vector<PostedMessage>& all, HWND window) {
    std::vector<PostedMessage> out;
    for (const auto& m : all) {
        if (m.window == window && m.message >= PIM_ITEM_CREATED_LOCAL && m.message <= PIM_ITEM_CHANGED_REMOTE) {
            out.push_back(m);
        }
    }
    return out;
}

class Notifications : public PoomTest {
protected:
    void SetUp() override {
        PoomTest::SetUp();
        recorder_ = std::make_unique<PostRecorder>();
    }
    void TearDown() override {
        recorder_.reset();
        PoomTest::TearDown();
    }
    CEOID SavedTask(const std::u16string& subject) {
        auto t = NewTask();
        t->put_Subject(Bstr(subject));
        EXPECT_EQ(t->Save(), S_OK);
        CEOID oid = 0;
        t->get_Oid(&oid);
        return oid;
    }
    CEOID SavedSeries() {
        auto a = NewAppointment();
        a->put_Start(OleDate(2026, 1, 5, 9));
        a->put_End(OleDate(2026, 1, 5, 10));
        Ptr<IRecurrencePattern> p;
        a->GetRecurrencePattern(p.Out());
        EXPECT_EQ(a->Save(), S_OK);
        CEOID oid = 0;
        a->get_Oid(&oid);
        return oid;
    }
    std::unique_ptr<PostRecorder> recorder_;
};

TEST_F(Notifications, OperationsOfThisProcessAgainstTheFolderFlags) {
    struct Operation {
        const char* name;
        int folder;
        // Prepares (before the flags are set), then acts; gives what must come.
        std::function<std::function<Expected()>()> prepare;
    };
    const Operation operations[] = {
        {"a new task saved", olFolderTasks,
         [&] {
             return [&] {
                 CEOID oid = SavedTask(u"New");
                 return Expected{0, oid, olFolderTasks};
             };
         }},
        {"a task saved again", olFolderTasks,
         [&] {
             CEOID oid = SavedTask(u"Old");
             return [&, oid] {
                 auto t = Get<ITask>(oid, IID_ITask);
                 t->put_Subject(Bstr(u"Changed"));
                 EXPECT_EQ(t->Save(), S_OK);
                 return Expected{2, oid, olFolderTasks};
             };
         }},
        {"a contact's SetProps and Save", olFolderContacts,
         [&] {
             auto c = NewContact();
             c->put_LastName(Bstr(u"Preferred"));
             c->put_MobileTelephoneNumber(Bstr(u"555 0101"));
             EXPECT_EQ(c->Save(), S_OK);
             CEOID oid = 0;
             c->get_Oid(&oid);
             return [&, oid] {
                 Ptr<IItem> item;
                 EXPECT_EQ(app_->GetItemFromOidEx(oid, 0, item.Out()), S_OK);
                 CEPROPVAL v{};
                 v.propid = PIMPR_SMARTPROP;
                 v.val.ulVal = PIMPR_MOBILE_TELEPHONE_NUMBER;
                 EXPECT_EQ(item->SetProps(0, 1, &v), S_OK);
                 EXPECT_EQ(item->Save(), S_OK);
                 return Expected{2, oid, olFolderContacts};
             };
         }},
        {"an occurrence's exception saved", olFolderCalendar,
         [&] {
             CEOID oid = SavedSeries();
             return [&, oid] {
                 auto s = Get<IAppointment>(oid, IID_IAppointment);
                 Ptr<IRecurrencePattern> p;
                 Ptr<IAppointment> o;
                 s->GetRecurrencePattern(p.Out());
                 EXPECT_EQ(p->GetOccurrence(OleDate(2026, 1, 12), o.Out()), S_OK);
                 o->put_Location(Bstr(u"Elsewhere"));
                 EXPECT_EQ(o->Save(), S_OK);
                 return Expected{2, oid, olFolderCalendar};
             };
         }},
        {"an occurrence deleted, then its series saved", olFolderCalendar,
         [&] {
             CEOID oid = SavedSeries();
             return [&, oid] {
                 auto s = Get<IAppointment>(oid, IID_IAppointment);
                 Ptr<IRecurrencePattern> p;
                 Ptr<IAppointment> o;
                 s->GetRecurrencePattern(p.Out());
                 EXPECT_EQ(p->GetOccurrence(OleDate(2026, 1, 19), o.Out()), S_OK);
                 EXPECT_EQ(o->Delete(), S_OK);
                 EXPECT_EQ(s->Save(), S_OK);
                 return Expected{2, oid, olFolderCalendar};
             };
         }},
        {"a task's occurrence skipped and saved", olFolderTasks,
         [&] {
             auto t = NewTask();
             t->put_DueDate(OleDate(2026, 2, 3));
             Ptr<IRecurrencePattern> p;
             t->GetRecurrencePattern(p.Out());
             EXPECT_EQ(t->Save(), S_OK);
             CEOID oid = 0;
             t->get_Oid(&oid);
             return [&, oid] {
                 auto task = Get<ITask>(oid, IID_ITask);
                 EXPECT_EQ(task->SkipRecurrence(), S_OK);
                 EXPECT_EQ(task->Save(), S_OK);
                 return Expected{2, oid, olFolderTasks};
             };
         }},
        {"a task deleted", olFolderTasks,
         [&] {
             CEOID oid = SavedTask(u"Doomed");
             return [&, oid] {
                 EXPECT_EQ(Get<ITask>(oid, IID_ITask)->Delete(), S_OK);
                 return Expected{1, oid, olFolderTasks};
             };
         }},
        {"a contact copied and the copy saved", olFolderContacts,
         [&] {
             auto c = NewContact();
             c->put_LastName(Bstr(u"Twin"));
             EXPECT_EQ(c->Save(), S_OK);
             CEOID oid = 0;
             c->get_Oid(&oid);
             return [&, oid] {
                 Ptr<IItem> item, copy;
                 EXPECT_EQ(app_->GetItemFromOidEx(oid, 0, item.Out()), S_OK);
                 EXPECT_EQ(item->Copy(copy.Out()), S_OK);
                 EXPECT_EQ(copy->Save(), S_OK);
                 CEOID copyOid = 0;
                 copy->get_Oid(&copyOid);
                 return Expected{0, copyOid, olFolderContacts};
             };
         }},
        {"categories put and saved", olFolderTasks,
         [&] {
             CEOID oid = SavedTask(u"Categorised");
             return [&, oid] {
                 auto t = Get<ITask>(oid, IID_ITask);
                 t->put_Categories(Bstr(u"Fresh category, Another"));
                 EXPECT_EQ(t->Save(), S_OK);
                 return Expected{2, oid, olFolderTasks};
             };
         }},
        {"a new meeting sent", olFolderCalendar,
         [&] {
             return [&] {
                 auto a = NewAppointment();
                 Ptr<IRecipients> r;
                 a->get_Recipients(r.Out());
                 r->Add(Bstr(u"Guest"), nullptr);
                 EXPECT_EQ(a->Send(), S_OK);
                 CEOID oid = 0;
                 a->get_Oid(&oid);
                 return Expected{0, oid, olFolderCalendar};
             };
         }},
        {"a meeting cancelled", olFolderCalendar,
         [&] {
             auto a = NewAppointment();
             EXPECT_EQ(a->Save(), S_OK);
             CEOID oid = 0;
             a->get_Oid(&oid);
             return [&, oid] {
                 EXPECT_EQ(Get<IAppointment>(oid, IID_IAppointment)->Cancel(), S_OK);
                 return Expected{1, oid, olFolderCalendar};
             };
         }},
        {"a category written as a record", olFolderTasks,
         [&] {
             return [&] {
                 MountedVolume volume;
                 Database main(volume, u"CategoryMainDB");
                 static int made = 0;
                 const std::u16string name = u"Record-made " + pal::FromUtf8(std::to_string(++made));
                 EXPECT_NE(main.Write({TextValue(PIMPR_CATEGORY_NAME, name.c_str())}), 0u);
                 return Expected{kNone, 0, 0};
             };
         }},
    };
    // A second application object of this process with a window, and one
    // without a window: the first is told too, the second never.
    Ptr<IPOutlookApp2> second, windowless;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, second.OutVoid()),
              S_OK);
    ASSERT_EQ(second->Logon(reinterpret_cast<long>(FakeWindow(2))), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2,
                               windowless.OutVoid()),
              S_OK);
    ASSERT_EQ(windowless->Logon(0), S_OK);

    for (const Operation& op : operations) {
        for (DWORD flags : kFlagSets) {
            SCOPED_TRACE(std::string(op.name) + ", flags " + std::to_string(flags));
            for (int f : {olFolderCalendar, olFolderContacts, olFolderTasks}) SetFolderFlags(f, 0);
            auto act = op.prepare();
            SetFolderFlags(op.folder, flags);
            for (int f : {olFolderCalendar, olFolderContacts, olFolderTasks}) {
                Ptr<IFolder> folder;
                second->GetDefaultFolder(f, folder.Out());
                Ptr<IItem> item = folder.As<IItem>(IID_IItem);
                CEPROPVAL v{};
                v.propid = PIMPR_FOLDERNOTIFICATIONS;
                v.val.ulVal = PIMFOLDERNOTIFICATION_LOCAL;
                item->SetProps(0, 1, &v);
            }
            recorder_->Take();
            const Expected e = act();
            const auto all = recorder_->Take();
            std::vector<PostedMessage> want;
            if (e.offset != kNone && (flags & PIMFOLDERNOTIFICATION_LOCAL)) {
                want.push_back({FakeWindow(1), PIM_ITEM_CREATED_LOCAL + e.offset, e.oid, e.folder});
            }
            EXPECT_EQ(StoreMessagesTo(all, FakeWindow(1)), want);
            const auto toSecond = StoreMessagesTo(all, FakeWindow(2));
            if (e.offset == kNone) {
                EXPECT_TRUE(toSecond.empty());
            } else {
                ASSERT_EQ(toSecond.size(), 1u);
                EXPECT_EQ(toSecond[0].message, PIM_ITEM_CREATED_LOCAL + e.offset);
                EXPECT_EQ(toSecond[0].wParam, e.oid);
            }
            EXPECT_TRUE(StoreMessagesTo(all, nullptr).empty());
        }
    }
    // Logged off: nothing more comes.
    second->Logoff();
    SetFolderFlags(olFolderTasks, PIMFOLDERNOTIFICATION_ALL);
    recorder_->Take();
    SavedTask(u"After the log-off of the second");
    EXPECT_TRUE(StoreMessagesTo(recorder_->Take(), FakeWindow(2)).empty());
}

TEST_F(Notifications, OperationsOfAnotherProcessArriveAsRemoteChanges) {
    ChildProcess helper(HelperProgram("platform_pim_helper"), {}, {DeviceEnvironment(device_.Root())});
    ASSERT_TRUE(helper.Started());
    auto ask = [&](const std::string& command) {
        EXPECT_TRUE(helper.WriteLine(command));
        auto reply = helper.ReadLine();
        EXPECT_TRUE(reply.has_value()) << command;
        return reply.value_or("");
    };
    auto oidOf = [](const std::string& reply) {
        return static_cast<CEOID>(std::stoul(reply.substr(reply.find(' ') + 1)));
    };
    // Items the remote operations work on, made by the helper.
    const CEOID series = oidOf(ask("new-series"));
    ASSERT_NE(series, 0u);
    struct Operation {
        const char* name;
        int folder;
        std::function<Expected()> act;
    };
    int serial = 0;
    const Operation operations[] = {
        {"a new task", olFolderTasks,
         [&] { return Expected{0, oidOf(ask("new-task remote " + std::to_string(++serial))), olFolderTasks}; }},
        {"a task changed", olFolderTasks,
         [&] {
             const CEOID oid = oidOf(ask("new-task to change"));
             recorder_->Take();
             EXPECT_EQ(ask("change " + std::to_string(oid) + " changed"), "hr 00000000");
             return Expected{2, oid, olFolderTasks};
         }},
        {"a task deleted", olFolderTasks,
         [&] {
             const CEOID oid = oidOf(ask("new-task to delete"));
             recorder_->Take();
             EXPECT_EQ(ask("delete " + std::to_string(oid)), "hr 00000000");
             return Expected{1, oid, olFolderTasks};
         }},
        {"an exception saved", olFolderCalendar,
         [&] {
             EXPECT_EQ(ask("exception " + std::to_string(series)), "hr 00000000");
             return Expected{2, series, olFolderCalendar};
         }},
        {"a new contact", olFolderContacts,
         [&] { return Expected{0, oidOf(ask("new-contact Remote")), olFolderContacts}; }},
        {"a category record", olFolderTasks,
         [&] {
             ask("category Remote " + std::to_string(++serial));
             return Expected{kNone, 0, 0};
         }},
    };
    for (const Operation& op : operations) {
        for (DWORD flags : kFlagSets) {
            SCOPED_TRACE(std::string(op.name) + ", flags " + std::to_string(flags));
            for (int f : {olFolderCalendar, olFolderContacts, olFolderTasks}) SetFolderFlags(f, 0);
            SetFolderFlags(op.folder, flags);
            recorder_->Take();
            const Expected e = op.act();
            const bool comes = e.offset != kNone && (flags & PIMFOLDERNOTIFICATION_REMOTE);
            // The writer's save returns after this process has taken the
            // change, so what came has come.
            const auto got = StoreMessagesTo(recorder_->Take(), FakeWindow(1));
            std::vector<PostedMessage> want;
            if (comes) want.push_back({FakeWindow(1), PIM_ITEM_CREATED_REMOTE + e.offset, e.oid, e.folder});
            EXPECT_EQ(got, want);
        }
    }
    helper.CloseInput();
    EXPECT_TRUE(helper.Wait().has_value());
}

// Without a recorder the messages go to a real window of this process, as
// the program's hidden notification window receives them.
TEST_F(PoomTest, TheMessagesReachARealWindowsQueue) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"pim.test";
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND window = CreateWindowExW(0, u"pim.test", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    Ptr<IPOutlookApp2> app;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app.OutVoid()),
              S_OK);
    ASSERT_EQ(app->Logon(reinterpret_cast<long>(window)), S_OK);
    Ptr<IFolder> tasks;
    ASSERT_EQ(app->GetDefaultFolder(olFolderTasks, tasks.Out()), S_OK);
    Ptr<IItem> folder = tasks.As<IItem>(IID_IItem);
    CEPROPVAL v{};
    v.propid = PIMPR_FOLDERNOTIFICATIONS;
    v.val.ulVal = PIMFOLDERNOTIFICATION_ALL;
    ASSERT_EQ(folder->SetProps(0, 1, &v), S_OK);
    auto task = NewTask();
    ASSERT_EQ(task->Save(), S_OK);
    CEOID oid = 0;
    task->get_Oid(&oid);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, window, PIM_ITEM_CREATED_LOCAL, PIM_ITEM_CHANGED_REMOTE, PM_REMOVE));
    EXPECT_EQ(msg.message, PIM_ITEM_CREATED_LOCAL);
    EXPECT_EQ(msg.wParam, oid);
    EXPECT_EQ(msg.lParam, olFolderTasks);
    EXPECT_FALSE(PeekMessageW(&msg, window, PIM_ITEM_CREATED_LOCAL, PIM_ITEM_CHANGED_REMOTE, PM_REMOVE));
    app->Logoff();
    DestroyWindow(window);
}

}  // namespace
