// Helpers for tests of the PIM object model: a logged-on application object
// on a fresh device, typed items, BSTRs, and a recorder of the messages the
// store posts.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SystemTimes.h"
#include "TempDevice.h"
#include "pim/notify/MessagePoster.h"
#include "platform/kernel.h"
#include "platform/poom.h"

namespace pal::testing {

// A BSTR owned for one expression or scope.
class Bstr {
public:
    Bstr() = default;
    // The explicit length keeps NUL characters inside the text, which a copy up to the terminator
    // would cut off. An empty text still allocates a BSTR of length zero, so b_ is null only after
    // default construction, after Out, or when the allocation fails.
    explicit Bstr(const std::u16string& text) : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    // Lends the pointer without giving up ownership: the receiver must not free it. A temporary
    // Bstr in a call argument lives until the full expression ends, so the pointer holds for the
    // whole call but not beyond it.
    operator BSTR() const { return b_; }
    // Frees the held string before handing out the address, since the callee overwrites b_ and the
    // old string would leak. A BSTR read from this object earlier dangles from then on.
    BSTR* Out() {
        SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }
    std::u16string Text() const { return b_ ? std::u16string(b_, SysStringLen(b_)) : std::u16string(); }

private:
    BSTR b_ = nullptr;
};

// A counted interface pointer for tests.
template <typename T>
class Ptr {
public:
    Ptr() = default;
    ~Ptr() { Reset(); }
    Ptr(const Ptr&) = delete;
    Ptr& operator=(const Ptr&) = delete;
    Ptr(Ptr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    Ptr& operator=(Ptr&& o) noexcept {
        // Without this test a self-move would release the reference in Reset and then copy back
        // the null it left.
        if (this != &o) {
            Reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    // Drops the old reference first, then lets the callee store its own. That reference is adopted
    // as it stands, with no AddRef, so the callee must return a pointer already counted for the
    // caller.
    T** Out() {
        Reset();
        return &p_;
    }
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    template <typename U>
    Ptr<U> As(REFIID iid) const {
        Ptr<U> out;
        // QueryInterface adds a reference for the result, so this Ptr and the new one each release
        // their own. The HRESULT is dropped: an unsupported interface shows only as an empty Ptr,
        // which the caller has to test.
        if (p_) p_->QueryInterface(iid, out.OutVoid());
        return out;
    }

private:
    T* p_ = nullptr;
};

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const PostedMessage&) const = default;
};

// Records what the store posts to windows, instead of posting it.
class PostRecorder {
public:
    PostRecorder() {
        // The lambda holds a bare this, so the destructor must put previous_ back before the
        // members go. Recorders that overlap have to end in reverse order of creation, or a poster
        // of a dead recorder would be installed again.
        previous_ = pim::SetMessagePoster([this](HWND w, UINT m, WPARAM wp, LPARAM lp) {
            std::lock_guard<std::mutex> guard(lock_);
            posted_.push_back({w, m, wp, lp});
            return TRUE;
        });
    }
    ~PostRecorder() { pim::SetMessagePoster(previous_); }
    std::vector<PostedMessage> Take() {
        std::lock_guard<std::mutex> guard(lock_);
        std::vector<PostedMessage> out;
        out.swap(posted_);
        return out;
    }
    // Waits until at least `count` messages are there (or the time is up).
    std::vector<PostedMessage> WaitFor(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            {
                std::lock_guard<std::mutex> guard(lock_);
                // On a timeout the loop ends like on success, and the caller gets the shorter list
                // to compare instead of hanging. A count of 0 returns at once.
                if (posted_.size() >= count || std::chrono::steady_clock::now() > until) break;
            }
            // The sleep is outside the guarded block; holding lock_ here would keep the poster
            // from adding the message being waited for.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The lock was released after the check, so messages that came in since are returned too:
        // the result can hold more than count.
        return Take();
    }

private:
    std::mutex lock_;
    std::vector<PostedMessage> posted_;
    pim::MessagePoster previous_;
};

// Makes a handle value without creating a window: FakeWindow(1) is 0x7001. Different n give
// different handles, so a test can tell which window a PostedMessage was meant for.
inline HWND FakeWindow(int n) { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x7000 + n)); }

// A device with a logged-on application object (window FakeWindow(1)).
class PoomTest : public DeviceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp2, app_.OutVoid()),
                  S_OK);
        ASSERT_EQ(app_->Logon(reinterpret_cast<long>(FakeWindow(1))), S_OK);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so app_ may still be empty
        // here.
        if (app_) app_->Logoff();
    }
    template <typename T>
    Ptr<T> Create(int type, REFIID iid) {
        Ptr<IDispatch> item;
        // An ASSERT macro can't be used in a function that returns a value, so a failure is only
        // recorded. If item stays empty, As returns an empty Ptr and the test goes on with that.
        EXPECT_EQ(app_->CreateItem(type, item.Out()), S_OK);
        return item.As<T>(iid);
    }
    Ptr<IAppointment> NewAppointment() { return Create<IAppointment>(olAppointmentItem, IID_IAppointment); }
    Ptr<ITask> NewTask() { return Create<ITask>(olTaskItem, IID_ITask); }
    Ptr<IContact> NewContact() { return Create<IContact>(olContactItem, IID_IContact); }
    template <typename T>
    Ptr<T> Get(CEOID oid, REFIID iid) {
        Ptr<IDispatch> item;
        EXPECT_EQ(app_->GetItemFromOid(oid, item.Out()), S_OK);
        return item.As<T>(iid);
    }
    Ptr<IFolder> Folder(int id) {
        Ptr<IFolder> f;
        EXPECT_EQ(app_->GetDefaultFolder(id, f.Out()), S_OK);
        return f;
    }
    void SetFolderFlags(int folder, DWORD flags) {
        Ptr<IItem> item = Folder(folder).As<IItem>(IID_IItem);
        ASSERT_TRUE(item);
        CEPROPVAL v{};
        v.propid = PIMPR_FOLDERNOTIFICATIONS;
        v.val.ulVal = flags;
        // The ASSERT macros here leave only this helper; the calling test continues after a
        // failure.
        ASSERT_EQ(item->SetProps(0, 1, &v), S_OK);
    }
    // As a member of the derived fixture it is released before the DeviceTest base is destroyed.
    Ptr<IPOutlookApp2> app_;
};

// OLE dates of the test's days.
inline DATE OleDate(WORD y, WORD m, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0) {
    const SYSTEMTIME t = SystemTimeOf(y, m, d, h, mi, s);
    // Stays 0 if the conversion fails. Whole days are the integer part and the time is the
    // fraction: 1 January 2026 06:00 gives 46023.25.
    DATE out = 0;
    SystemTimeToVariantTime(&t, &out);
    return out;
}

}  // namespace pal::testing
