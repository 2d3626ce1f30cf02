// The store's change notifications as a matrix: each operation, made by this
// process or by another process of the device, against the folder flags of
// this process's application object, must post exactly the expected
// message, object id and folder to its Logon window, or nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "../pim_cedb/CedbTestSupport.h"
#include "ChildProcess.h"
#include "PoomTestSupport.h"
#include "platform/user.h"
#include "runtime/Utf.h"

namespace {

using namespace pal::testing;

// The four states a folder's flags can be in. Both matrix tests run each operation once per entry,
// so 15 local operations make 60 rounds and 6 remote ones make 24.
constexpr DWORD kFlagSets[] = {0, PIMFOLDERNOTIFICATION_LOCAL, PIMFOLDERNOTIFICATION_REMOTE, PIMFOLDERNOTIFICATION_ALL};

// What one operation must bring. The offset is added to PIM_ITEM_CREATED_LOCAL or
// PIM_ITEM_CREATED_REMOTE, so the checks rely on created, deleted and changed following each other
// in that order in both groups: offset 2 on the local base stands for a local change. The id is
// filled in by the operation itself, since a new item has none before its save.
struct Expected {
    UINT offset;  // 0 created, 1 deleted, 2 changed; kNone for no message
    CEOID oid;
    int folder;
};
// Lies outside the offsets 0 to 2. It is only compared, never added to a message number, and an
// Expected that carries it has an id and folder nobody reads.
constexpr UINT kNone = 99;

// Keeps the order of posting and drops messages outside the range from created-local to
// changed-remote, so other posts of the program cannot disturb an exact comparison. A null window
// is a valid argument: it picks out messages that were posted to no window at all.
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
        // The recorder starts after the base fixture is up and is released before that fixture is
        // torn down, so it exists only while the fixture is complete.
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
    // Asking for the recurrence pattern before the save is what turns the appointment into a
    // series; no pattern property is set, so the defaults apply. The tests count on a weekly
    // series from 5 January 2026, which puts occurrences on 12 and 19 January.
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

// Each round goes through the same order: clear the flags, prepare, set the flags under test,
// empty the recorder, act, compare. The preparation's own saves would otherwise be counted as
// messages of the operation.
TEST_F(Notifications, OperationsOfThisProcessAgainstTheFolderFlags) {
    struct Operation {
        const char* name;
        int folder;
        // Prepares (before the flags are set), then acts; gives what must come.
        std::function<std::function<Expected()>()> prepare;
    };
    // An inner function captures the object id by value because the id is a local of the preparing
    // function, which has returned by the time the action runs. Each entry's folder says whose
    // flags are varied.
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
                 // The task is fetched again by its id, so the change is made through an object
                 // obtained after the flags were set and not through the one that created it.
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
                 // The value of the smart property is itself a property id: it names the mobile
                 // number as the one to use. SetProps and Save are two calls, but exactly one
                 // changed message may come of them.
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
                 // 12 January is the second occurrence, one week after the start. Saving it must
                 // be told as a change of the series, with the series' id, and not as a new item.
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
                 // The deletion of one occurrence must not appear as a deleted message. Together
                 // with the save of the series it gives a single change that carries the series'
                 // id.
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
             // The pattern is asked for after the due date is set and before the save, so the
             // stored task already recurs when the action skips an occurrence.
             t->GetRecurrencePattern(p.Out());
             EXPECT_EQ(t->Save(), S_OK);
             CEOID oid = 0;
             t->get_Oid(&oid);
             return [&, oid] {
                 auto task = Get<ITask>(oid, IID_ITask);
                 // Skipping and saving must add up to one changed message for the same task id,
                 // with no created or deleted message beside it.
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
                 // The id is read after the copy's save because the message must name the copy.
                 // The source contact is only read and must bring no message.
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
                 // Both names are put again in all four rounds on the same device, so they can be
                 // new to it in the first round at most. Either way only the task's change may be
                 // told, with nothing extra for the categories.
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
                 // The meeting is sent without an earlier Save, so Send has to store it. That must
                 // come as one created message and not as a creation followed by a change.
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
                 // Cancelling takes the appointment out of the store, so the expected message is a
                 // deletion although Delete is never called.
                 EXPECT_EQ(Get<IAppointment>(oid, IID_IAppointment)->Cancel(), S_OK);
                 return Expected{1, oid, olFolderCalendar};
             };
         }},
        {"a task's record written through the record database", olFolderTasks,
         [&] {
             CEOID oid = SavedTask(u"Record-edited");
             return [&, oid] {
                 MountedVolume volume;
                 Database tasks(volume, u"Tasks Database");
                 // Writing with an existing id updates that record and gives the same id back. The
                 // change bypasses the item objects, yet it must be told just as a task's Save is.
                 EXPECT_EQ(tasks.Write({TextValue(PIMPR_SUBJECT, u"Edited as a record")}, oid), oid);
                 return Expected{2, oid, olFolderTasks};
             };
         }},
        {"a new contact record", olFolderContacts,
         [&] {
             return [&] {
                 MountedVolume volume;
                 Database contacts(volume, u"Contacts Database");
                 // No id is passed, so a new record is made and its id returned; the check against
                 // 0 catches a failed write before the id is used as the expected one.
                 const CEOID oid = contacts.Write({TextValue(PIMPR_FILEAS, u"Record, Made")});
                 EXPECT_NE(oid, 0u);
                 return Expected{0, oid, olFolderContacts};
             };
         }},
        {"an appointment record deleted", olFolderCalendar,
         [&] {
             CEOID oid = SavedSeries();
             return [&, oid] {
                 MountedVolume volume;
                 Database calendar(volume, u"Appointments Database");
                 EXPECT_TRUE(CeDeleteRecord(calendar.Get(), oid));
                 return Expected{1, oid, olFolderCalendar};
             };
         }},
        {"a category written as a record", olFolderTasks,
         [&] {
             return [&] {
                 MountedVolume volume;
                 Database main(volume, u"CategoryMainDB");
                 // The counter outlives the call because the action runs once for each flag set:
                 // the names run from "Record-made 1" to "Record-made 4", so no round writes a
                 // name that an earlier one has used.
                 static int made = 0;
                 const std::u16string name = u"Record-made " + pal::FromUtf8(std::to_string(++made));
                 EXPECT_NE(main.Write({TextValue(PIMPR_CATEGORY_NAME, name.c_str())}), 0u);
                 // A category is no item of a folder, so even a window that asked for everything
                 // must hear nothing. The entry's folder only decides which flags are varied
                 // meanwhile.
                 return Expected{kNone, 0, 0};
             };
         }},
    };
    // A second application object of this process with a window, and one
    // without a window: the first is told too, the second never.
    Ptr<IPOutlookApp2> second, windowless;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, second.OutVoid()),
              S_OK);
    // Logon takes the window handle as a number. A handle different from FakeWindow(1) lets the
    // recorded messages be told apart by application object.
    ASSERT_EQ(second->Logon(reinterpret_cast<long>(FakeWindow(2))), S_OK);
    ASSERT_EQ(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, windowless.OutVoid()),
        S_OK);
    ASSERT_EQ(windowless->Logon(0), S_OK);

    for (const Operation& op : operations) {
        for (DWORD flags : kFlagSets) {
            SCOPED_TRACE(std::string(op.name) + ", flags " + std::to_string(flags));
            // Clears what the previous operation left on its folder, which matters when the next
            // operation belongs to another one. Only the folder under test then has flags.
            for (int f : {olFolderCalendar, olFolderContacts, olFolderTasks}) SetFolderFlags(f, 0);
            auto act = op.prepare();
            SetFolderFlags(op.folder, flags);
            // The second application asks for local changes of all three folders in every round,
            // whatever the first one's flags are. With flags 0 the first window must stay silent
            // while the second still gets its message, which shows that flags belong to one
            // application object.
            for (int f : {olFolderCalendar, olFolderContacts, olFolderTasks}) {
                Ptr<IFolder> folder;
                second->GetDefaultFolder(f, folder.Out());
                Ptr<IItem> item = folder.As<IItem>(IID_IItem);
                CEPROPVAL v{};
                v.propid = PIMPR_FOLDERNOTIFICATIONS;
                v.val.ulVal = PIMFOLDERNOTIFICATION_LOCAL;
                item->SetProps(0, 1, &v);
            }
            // The second application's flags are still set from the round before while the
            // preparation saves its items, so those messages have to be thrown away here.
            recorder_->Take();
            const Expected e = act();
            const auto all = recorder_->Take();
            std::vector<PostedMessage> want;
            // Only the local bit counts for an operation of this process. A changed task gives one
            // message under LOCAL and ALL, and an empty list under 0 and REMOTE.
            if (e.offset != kNone && (flags & PIMFOLDERNOTIFICATION_LOCAL)) {
                want.push_back({FakeWindow(1), PIM_ITEM_CREATED_LOCAL + e.offset, e.oid, e.folder});
            }
            EXPECT_EQ(StoreMessagesTo(all, FakeWindow(1)), want);
            const auto toSecond = StoreMessagesTo(all, FakeWindow(2));
            if (e.offset == kNone) {
                EXPECT_TRUE(toSecond.empty());
            } else {
                // Stops the test when the count is wrong, since the next lines read element 0.
                ASSERT_EQ(toSecond.size(), 1u);
                EXPECT_EQ(toSecond[0].message, PIM_ITEM_CREATED_LOCAL + e.offset);
                EXPECT_EQ(toSecond[0].wParam, e.oid);
            }
            // A message for the windowless application would carry a null window, so it would show
            // up here.
            EXPECT_TRUE(StoreMessagesTo(all, nullptr).empty());
        }
    }
    // Logged off: nothing more comes.
    second->Logoff();
    // The first application still asks for everything, so the save below is one that gets told;
    // only the second window's silence is checked.
    SetFolderFlags(olFolderTasks, PIMFOLDERNOTIFICATION_ALL);
    recorder_->Take();
    SavedTask(u"After the log-off of the second");
    EXPECT_TRUE(StoreMessagesTo(recorder_->Take(), FakeWindow(2)).empty());
}

TEST_F(Notifications, OperationsOfAnotherProcessArriveAsRemoteChanges) {
    // The helper is started on the same device root, so both processes work on one store while
    // each keeps its own application objects and flags.
    ChildProcess helper(HelperProgram("platform_pim_helper"), {}, {DeviceEnvironment(device_.Root())});
    ASSERT_TRUE(helper.Started());
    // One line out, one line back. Waiting for the reply means the helper has finished the command
    // before the test looks at its messages. A missing reply fails the test and becomes an empty
    // string.
    auto ask = [&](const std::string& command) {
        EXPECT_TRUE(helper.WriteLine(command));
        auto reply = helper.ReadLine();
        EXPECT_TRUE(reply.has_value()) << command;
        return reply.value_or("");
    };
    // Reads the number after the first space, so "oid 123" gives 123. A reply without a number
    // makes stoul throw, which ends the test as failed.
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
    // Shared by the new-task and category operations. In table order the tasks get 1 to 4 and the
    // categories 5 to 8, so no subject or name repeats.
    int serial = 0;
    const Operation operations[] = {
        {"a new task", olFolderTasks,
         [&] {
             return Expected{0, oidOf(ask("new-task remote " + std::to_string(++serial))), olFolderTasks};
         }},
        {"a task changed", olFolderTasks,
         [&] {
             const CEOID oid = oidOf(ask("new-task to change"));
             // The task to work on is made inside the action, with the flags already set, so its
             // creation may itself be told. Emptying the recorder here leaves only the change to
             // be compared.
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
             // All four rounds change the same occurrence of the same series to the same subject.
             // A save that repeats the stored text must still be told as a change.
             EXPECT_EQ(ask("exception " + std::to_string(series)), "hr 00000000");
             return Expected{2, series, olFolderCalendar};
         }},
        {"a new contact", olFolderContacts,
         [&] {
             return Expected{0, oidOf(ask("new-contact Remote")), olFolderContacts};
         }},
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
            // The mirror of the local matrix: only the remote bit counts here, so LOCAL alone must
            // give nothing for a change by the helper.
            const bool comes = e.offset != kNone && (flags & PIMFOLDERNOTIFICATION_REMOTE);
            // The writer's save returns after this process has taken the
            // change, so what came has come.
            const auto got = StoreMessagesTo(recorder_->Take(), FakeWindow(1));
            std::vector<PostedMessage> want;
            // Offset 1 on the remote base is a remote deletion, for example. The whole list is
            // compared, so a second message or a local one fails too.
            if (comes) want.push_back({FakeWindow(1), PIM_ITEM_CREATED_REMOTE + e.offset, e.oid, e.folder});
            EXPECT_EQ(got, want);
        }
    }
    // The end of its input is what makes the helper leave its command loop, log off and exit;
    // waiting before that would never return.
    helper.CloseInput();
    EXPECT_TRUE(helper.Wait().has_value());
}

// palvero-device is another process of the device: what it imports and
// deletes reaches a running program as remote changes of the folders whose
// flags ask for them, and a deletion is whole or nothing.
TEST_F(Notifications, TheDeviceToolsImportAndDeleteArriveAsRemoteChanges) {
    const std::string root = device_.Root().string();
    // Runs the tool to its end and gives its exit code with all it printed. The output is read
    // until it closes before waiting for the process. An end other than a normal exit gives -1,
    // which matches none of the codes the test expects.
    auto tool = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--device", root};
        all.insert(all.end(), args.begin(), args.end());
        ChildProcess run(HelperProgram("../bin/palvero-device"), all);
        EXPECT_TRUE(run.Started());
        run.CloseInput();
        std::string out;
        while (auto line = run.ReadLine()) out += *line + "\n";
        const auto status = run.Wait();
        EXPECT_TRUE(status.has_value());
        return std::make_pair(status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1, out);
    };
    const auto file = device_.Root() / "today.json";
    std::ofstream(file) << R"({"appointments": [{"Subject": "Dentist", "Start": "2026-03-02T09:00",
                                                 "End": "2026-03-02T10:00", "Categories": "Health"}],
                               "tasks": [{"Subject": "Call back"}]})";
    // The two folders get opposite wishes, so one import that makes an item in each must bring a
    // message for the appointment alone.
    SetFolderFlags(olFolderCalendar, PIMFOLDERNOTIFICATION_REMOTE);
    SetFolderFlags(olFolderTasks, PIMFOLDERNOTIFICATION_LOCAL);  // remote task changes are not wanted
    recorder_->Take();

    const auto [imported, importOut] = tool({"import", "--ids", file.string()});
    ASSERT_EQ(imported, 0) << importOut;
    std::istringstream lines(importOut);
    std::string summary, appointmentPath, taskPath;
    CEOID appointment = 0, task = 0;
    // The first line is a summary and is skipped. Each later line holds a path and an id, such as
    // "tasks[0] 12", and the task comes before the appointment although the file lists them the
    // other way round.
    std::getline(lines, summary);
    lines >> taskPath >> task >> appointmentPath >> appointment;  // contacts, tasks, appointments
    EXPECT_EQ(taskPath, "tasks[0]");
    EXPECT_EQ(appointmentPath, "appointments[0]");
    // The tool's commit returns after this process has taken the change.
    EXPECT_EQ(StoreMessagesTo(recorder_->Take(), FakeWindow(1)),
              (std::vector<PostedMessage>{{FakeWindow(1), PIM_ITEM_CREATED_REMOTE, appointment, olFolderCalendar}}));
    Bstr subject;
    // The running process must also be able to read the imported item, not just hear of it.
    Get<IAppointment>(appointment, IID_IAppointment)->get_Subject(subject.Out());
    EXPECT_EQ(subject.Text(), u"Dentist");

    struct Refusal {
        std::vector<std::string> args;
        int exit;
    };
    // Code 2 stands for arguments that are no object id: none at all, zero, trailing letters, a
    // sign, or 4294967296, which is one more than 32 bits hold. Code 1 stands for well-formed ids
    // of which one cannot be deleted.
    const Refusal refusals[] = {
        {{"delete"}, 2},
        {{"delete", "0"}, 2},
        {{"delete", "12ab"}, 2},
        {{"delete", "4294967296"}, 2},
        {{"delete", "-5"}, 2},
        {{"delete", std::to_string(appointment), std::to_string(appointment + 1000)}, 1},  // the second is no item
        {{"delete", std::to_string(appointment), std::to_string(appointment)}, 1},         // gone the second time
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.args.size() > 1 ? r.args[1] : "no id");
        EXPECT_EQ(tool(r.args).first, r.exit);
        // The last two refusals begin with a valid id, so the first deletion has to be undone when
        // the second fails. No message may leak out, and the appointment must still be there for
        // the real deletion below.
        EXPECT_TRUE(StoreMessagesTo(recorder_->Take(), FakeWindow(1)).empty());
    }
    char hex[16];
    // The task's id is passed in hexadecimal and the appointment's in decimal, so one call covers
    // both spellings. The longest text is "0x" with eight digits and the end mark, 11 characters.
    std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(task));
    const auto [deleted, deleteOut] = tool({"delete", std::to_string(appointment), hex});
    ASSERT_EQ(deleted, 0) << deleteOut;
    EXPECT_EQ(StoreMessagesTo(recorder_->Take(), FakeWindow(1)),
              (std::vector<PostedMessage>{{FakeWindow(1), PIM_ITEM_DELETED_REMOTE, appointment, olFolderCalendar}}));
    // The task brought no message because its folder wants local changes only, so looking both ids
    // up is what proves that it was deleted too.
    for (CEOID gone : {appointment, task}) {
        Ptr<IDispatch> item;
        EXPECT_EQ(app_->GetItemFromOid(gone, item.Out()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    }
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
    // This application object is separate from the fixture's own and has a real window handle. The
    // flags are set through its own folder object below, since they count per application.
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
    // The filter lets only store messages through, so window creation messages cannot be mistaken
    // for them. PeekMessage does not wait: the message must be in the queue by the time Save has
    // returned.
    ASSERT_TRUE(PeekMessageW(&msg, window, PIM_ITEM_CREATED_LOCAL, PIM_ITEM_CHANGED_REMOTE, PM_REMOVE));
    EXPECT_EQ(msg.message, PIM_ITEM_CREATED_LOCAL);
    EXPECT_EQ(msg.wParam, oid);
    EXPECT_EQ(msg.lParam, olFolderTasks);
    // The first call removed its message, so finding nothing now proves that the save posted
    // exactly one.
    EXPECT_FALSE(PeekMessageW(&msg, window, PIM_ITEM_CREATED_LOCAL, PIM_ITEM_CHANGED_REMOTE, PM_REMOVE));
    // Logs off while the window still exists, so no change can be posted to a destroyed one.
    app->Logoff();
    DestroyWindow(window);
}

}  // namespace
