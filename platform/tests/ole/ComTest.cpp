#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "ole/ComClassRegistry.h"
#include "platform/ole.h"

namespace {

inline constexpr CLSID CLSID_TestThing = pal::GuidLiteral("{6B1E7C2A-5D0F-4E3B-9A61-2F8C4D7E0B13}");
inline constexpr IID IID_ITestThing = pal::GuidLiteral("{6B1E7C2A-5D0F-4E3B-9A61-2F8C4D7E0B14}");

static_assert(IID_IUnknown.Data4[0] == 0xC0 && IID_IUnknown.Data4[7] == 0x46);
static_assert(pal::GuidLiteral("{0000010e-0000-0000-c000-000000000046}").Data1 == 0x10E);

std::atomic<int> g_alive{0};

struct ITestThing : IUnknown {
    virtual int STDMETHODCALLTYPE Answer() = 0;

protected:
    ~ITestThing() = default;
};

class TestThing final : public ITestThing {
public:
    TestThing() { ++g_alive; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_ITestThing) {
            *object = static_cast<ITestThing*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    int STDMETHODCALLTYPE Answer() override { return 42; }

private:
    ~TestThing() { --g_alive; }
    std::atomic<ULONG> refs_{1};
};

HRESULT CreateTestThing(REFIID iid, void** object) {
    auto* thing = new TestThing();
    HRESULT hr = thing->QueryInterface(iid, object);
    thing->Release();
    return hr;
}

TEST(Com, InitialiseIsRepeatablePerThread) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    // Another model on the same thread is no conflict on this device.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    HRESULT other = E_FAIL;
    std::thread([&] {
        other = CoInitializeEx(nullptr, 0);
        CoUninitialize();
    }).join();
    EXPECT_EQ(other, S_OK);
    CoUninitialize();
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, 0), S_OK);
    CoUninitialize();
    int reserved = 0;
    EXPECT_EQ(CoInitializeEx(&reserved, 0), E_INVALIDARG);
}

TEST(Com, CreateInstanceFindsRegisteredClassesOnly) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);

    ASSERT_TRUE(pal::RegisterComClass(CLSID_TestThing, CreateTestThing));
    EXPECT_FALSE(pal::RegisterComClass(CLSID_TestThing, CreateTestThing));

    ITestThing* thing = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing,
                               reinterpret_cast<void**>(&thing)),
              S_OK);
    EXPECT_EQ(thing->Answer(), 42);
    IUnknown* unknown = nullptr;
    EXPECT_EQ(thing->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(thing->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream)), E_NOINTERFACE);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(g_alive, 1);
    thing->Release();
    EXPECT_EQ(g_alive, 0);

    // A class without the interface asked for creates nothing that lingers.
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_ALL, IID_IStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_alive, 0);

    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, reinterpret_cast<IUnknown*>(&object), CLSCTX_INPROC_SERVER,
                               IID_IUnknown, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);

    EXPECT_TRUE(pal::UnregisterComClass(CLSID_TestThing));
    EXPECT_EQ(CoCreateInstance(CLSID_TestThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
              REGDB_E_CLASSNOTREG);
}

TEST(Com, GuidText) {
    WCHAR text[39];
    EXPECT_EQ(StringFromGUID2(IID_IStream, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{0000000C-0000-0000-C000-000000000046}");
    EXPECT_EQ(StringFromGUID2(IID_IStream, text, 38), 0);

    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(u"{05058f23-20be-11d2-8f18-0000f87a4335}", &parsed), NOERROR);
    EXPECT_EQ(parsed, pal::GuidLiteral("{05058F23-20BE-11D2-8F18-0000F87A4335}"));
    EXPECT_EQ(parsed.Data1, 0x05058F23u);
    EXPECT_EQ(parsed.Data4[7], 0x35);

    const WCHAR* bad[] = {u"05058F23-20BE-11D2-8F18-0000F87A4335",    u"{05058F23-20BE-11D2-8F18-0000F87A433}",
                          u"{05058F23-20BE-11D2-8F18-0000F87A43355}", u"{05058F23+20BE-11D2-8F18-0000F87A4335}",
                          u"{05058G23-20BE-11D2-8F18-0000F87A4335}",  u""};
    for (const WCHAR* b : bad) EXPECT_EQ(CLSIDFromString(b, &parsed), CO_E_CLASSSTRING);

    IID iid{};
    EXPECT_EQ(IIDFromString(u"{0000010E-0000-0000-C000-000000000046}", &iid), S_OK);
    EXPECT_EQ(iid, IID_IDataObject);
}

TEST(Com, TaskMemory) {
    auto* block = static_cast<char*>(CoTaskMemAlloc(16));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "0123456789abcdef", 16);
    block = static_cast<char*>(CoTaskMemRealloc(block, 64));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::memcmp(block, "0123456789abcdef", 16), 0);
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);
    CoTaskMemFree(nullptr);
}

}  // namespace
