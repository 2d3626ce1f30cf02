#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "TempDevice.h"
#include "device/Profile.h"
#include "platform/locale.h"
#include "platform/ole.h"
#include "runtime/Utf.h"

namespace {

std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

// A VARIANT that clears itself.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    explicit Var(const char16_t* text) {
        VariantInit(this);
        vt = VT_BSTR;
        bstrVal = SysAllocString(text);
    }
    ~Var() { VariantClear(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

class Counted final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    std::atomic<ULONG> refs{1};
};

TEST(Variant, ClearAndCopyOwnTheirValues) {
    Counted object;
    {
        Var a, b;
        a.vt = VT_UNKNOWN;
        a.punkVal = &object;
        object.AddRef();
        ASSERT_EQ(VariantCopy(&b, &a), S_OK);
        EXPECT_EQ(object.refs, 3u);
        EXPECT_EQ(VariantClear(&a), S_OK);
        EXPECT_EQ(a.vt, VT_EMPTY);
        EXPECT_EQ(object.refs, 2u);
    }
    EXPECT_EQ(object.refs, 1u);

    const WCHAR text[] = {u'x', 0, u'y'};
    Var s, copy;
    s.vt = VT_BSTR;
    s.bstrVal = SysAllocStringLen(text, 3);
    ASSERT_EQ(VariantCopy(&copy, &s), S_OK);
    EXPECT_NE(copy.bstrVal, s.bstrVal);
    EXPECT_EQ(SysStringLen(copy.bstrVal), 3u);
    EXPECT_EQ(std::memcmp(copy.bstrVal, text, sizeof text), 0);

    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 15;
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantCopy(&copy, &bad), DISP_E_BADVARTYPE);
}

struct ToNumberCase {
    const char* name;
    const char16_t* text;
    VARTYPE type;
    HRESULT hr;
    long long value;
};

long long IntegerOf(const VARIANT& v) {
    switch (v.vt) {
        case VT_I2: return v.iVal;
        case VT_I4: return v.lVal;
        case VT_INT: return v.intVal;
        case VT_UI1: return v.bVal;
        case VT_UI4: return v.ulVal;
        case VT_I8: return v.llVal;
        default: return -999;
    }
}

TEST(Variant, TextToNumbers) {
    const ToNumberCase cases[] = {
        {"plain", u"123", VT_UI4, S_OK, 123},
        {"blanks around", u"  42 ", VT_UI4, S_OK, 42},
        {"negative rejected for unsigned", u"-1", VT_UI4, DISP_E_OVERFLOW, 0},
        {"minus zero is zero", u"-0", VT_UI4, S_OK, 0},
        {"letters rejected", u"12a", VT_UI4, DISP_E_TYPEMISMATCH, 0},
        {"letters alone rejected", u"abc", VT_UI4, DISP_E_TYPEMISMATCH, 0},
        {"empty rejected", u"", VT_UI4, DISP_E_TYPEMISMATCH, 0},
        {"largest 32-bit", u"4294967295", VT_UI4, S_OK, 4294967295LL},
        {"bit 31 set", u"2147483648", VT_UI4, S_OK, 2147483648LL},
        {"beyond 32 bits", u"4294967296", VT_UI4, DISP_E_OVERFLOW, 0},
        {"grouping", u"1,234", VT_UI4, S_OK, 1234},
        {"half rounds to even, down", u"12.5", VT_UI4, S_OK, 12},
        {"half rounds to even, up", u"13.5", VT_UI4, S_OK, 14},
        {"exponent", u"1e3", VT_UI4, S_OK, 1000},
        {"hexadecimal", u"&HFF", VT_UI4, S_OK, 255},
        {"hexadecimal all ones as signed", u"&HFFFFFFFF", VT_I4, S_OK, -1},
        {"octal", u"&O17", VT_I4, S_OK, 15},
        {"smallest 32-bit", u"-2147483648", VT_I4, S_OK, -2147483648LL},
        {"beyond signed 32 bits", u"2147483648", VT_I4, DISP_E_OVERFLOW, 0},
        {"16 bits", u"-32768", VT_I2, S_OK, -32768},
        {"beyond 16 bits", u"40000", VT_I2, DISP_E_OVERFLOW, 0},
        {"a byte", u"255", VT_UI1, S_OK, 255},
        {"64 bits", u"-9223372036854775808", VT_I8, S_OK, (-9223372036854775807LL - 1)},
        {"a sign alone", u"-", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"two points", u"1.2.3", VT_I4, DISP_E_TYPEMISMATCH, 0},
        {"hexadecimal without digits", u"&H", VT_I4, DISP_E_TYPEMISMATCH, 0},
    };
    for (const ToNumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        Var source(c.text), result;
        result.vt = VT_I2;
        result.iVal = 7;
        ASSERT_EQ(VariantChangeType(&result, &source, 0, c.type), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(result.vt, c.type);
            EXPECT_EQ(IntegerOf(result), c.value);
        } else {
            // A failure leaves the destination as it was.
            EXPECT_EQ(result.vt, VT_I2);
            EXPECT_EQ(result.iVal, 7);
        }
    }
}

TEST(Variant, NumbersBetweenTypes) {
    Var v;
    v.vt = VT_R8;
    v.dblVal = 2.5;
    Var r;
    ASSERT_EQ(VariantChangeType(&r, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(r.lVal, 2);
    v.dblVal = -2.5;
    ASSERT_EQ(VariantChangeType(&r, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(r.lVal, -2);
    v.dblVal = 3.5;
    ASSERT_EQ(VariantChangeType(&r, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(r.lVal, 4);
    v.dblVal = 4294967295.4;
    ASSERT_EQ(VariantChangeType(&r, &v, 0, VT_UI4), S_OK);
    EXPECT_EQ(r.ulVal, 4294967295u);
    v.dblVal = 4294967295.5;
    EXPECT_EQ(VariantChangeType(&r, &v, 0, VT_UI4), DISP_E_OVERFLOW);
    v.dblVal = 1e39;
    EXPECT_EQ(VariantChangeType(&r, &v, 0, VT_R4), DISP_E_OVERFLOW);

    Var i;
    i.vt = VT_I4;
    i.lVal = -5;
    EXPECT_EQ(VariantChangeType(&r, &i, 0, VT_UI4), DISP_E_OVERFLOW);
    ASSERT_EQ(VariantChangeType(&r, &i, 0, VT_R8), S_OK);
    EXPECT_EQ(r.dblVal, -5.0);

    Var u;
    u.vt = VT_UI4;
    u.ulVal = 0x80000000u;
    EXPECT_EQ(VariantChangeType(&r, &u, 0, VT_I4), DISP_E_OVERFLOW);
    ASSERT_EQ(VariantChangeType(&r, &u, 0, VT_I8), S_OK);
    EXPECT_EQ(r.llVal, 0x80000000LL);

    Var empty;
    ASSERT_EQ(VariantChangeType(&r, &empty, 0, VT_UI4), S_OK);
    EXPECT_EQ(r.ulVal, 0u);
}

TEST(Variant, NumbersToText) {
    struct Case {
        VARIANT value;
        const char16_t* text;
    };
    VARIANT a, b, c, d, e, f;
    VariantInit(&a), VariantInit(&b), VariantInit(&c), VariantInit(&d), VariantInit(&e), VariantInit(&f);
    a.vt = VT_UI4, a.ulVal = 4000000000u;
    b.vt = VT_I4, b.lVal = -5;
    c.vt = VT_R8, c.dblVal = 0.1;
    d.vt = VT_R8, d.dblVal = 1e20;
    e.vt = VT_R8, e.dblVal = -12.5;
    f.vt = VT_R4, f.fltVal = 0.1f;
    const Case cases[] = {{a, u"4000000000"}, {b, u"-5"}, {c, u"0.1"}, {d, u"1E+20"}, {e, u"-12.5"}, {f, u"0.1"}};
    for (const Case& k : cases) {
        Var result;
        ASSERT_EQ(VariantChangeType(&result, &k.value, 0, VT_BSTR), S_OK);
        EXPECT_EQ(Text(result.bstrVal), k.text);
    }
    Var empty, result;
    ASSERT_EQ(VariantChangeType(&result, &empty, 0, VT_BSTR), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(Text(result.bstrVal), u"");
}

TEST(Variant, Booleans) {
    Var t;
    t.vt = VT_BOOL;
    t.boolVal = VARIANT_TRUE;
    Var r;
    ASSERT_EQ(VariantChangeType(&r, &t, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Text(r.bstrVal), u"-1");
    ASSERT_EQ(VariantChangeType(&r, &t, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_EQ(Text(r.bstrVal), u"True");
    ASSERT_EQ(VariantChangeType(&r, &t, 0, VT_I4), S_OK);
    EXPECT_EQ(r.lVal, -1);
    ASSERT_EQ(VariantChangeType(&r, &t, 0, VT_UI4), S_OK);
    EXPECT_EQ(r.ulVal, 0xFFFFFFFFu);
    t.boolVal = VARIANT_FALSE;
    ASSERT_EQ(VariantChangeType(&r, &t, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_EQ(Text(r.bstrVal), u"False");
    ASSERT_EQ(VariantChangeType(&r, &t, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Text(r.bstrVal), u"0");

    const struct {
        const char16_t* text;
        HRESULT hr;
        VARIANT_BOOL value;
    } texts[] = {{u"True", S_OK, VARIANT_TRUE}, {u" false ", S_OK, VARIANT_FALSE}, {u"0", S_OK, VARIANT_FALSE},
                 {u"-1", S_OK, VARIANT_TRUE},   {u"2.5", S_OK, VARIANT_TRUE},      {u"yes", DISP_E_TYPEMISMATCH, 0}};
    for (const auto& c : texts) {
        Var s(c.text), b;
        ASSERT_EQ(VariantChangeType(&b, &s, 0, VT_BOOL), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(b.boolVal, c.value);
        }
    }
    Var n;
    n.vt = VT_I4;
    n.lVal = 7;
    ASSERT_EQ(VariantChangeType(&r, &n, 0, VT_BOOL), S_OK);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);
}

TEST(Variant, ConversionInPlaceFreesTheOldText) {
    Var v(u"19");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_UI4), S_OK);
    EXPECT_EQ(v.vt, VT_UI4);
    EXPECT_EQ(v.ulVal, 19u);
    Var bad(u"x");
    EXPECT_EQ(VariantChangeType(&bad, &bad, 0, VT_UI4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(bad.vt, VT_BSTR);
    EXPECT_EQ(Text(bad.bstrVal), u"x");
}

TEST(Variant, UnsupportedConversions) {
    Counted object;
    Var u, r;
    u.vt = VT_UNKNOWN;
    u.punkVal = &object;
    object.AddRef();
    EXPECT_EQ(VariantChangeType(&r, &u, 0, VT_I4), DISP_E_TYPEMISMATCH);
    Var n;
    n.vt = VT_I4;
    EXPECT_EQ(VariantChangeType(&r, &n, 0, 15), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&r, &n, 0, VT_I4 | VT_BYREF), DISP_E_TYPEMISMATCH);
    Var null;
    null.vt = VT_NULL;
    EXPECT_EQ(VariantChangeType(&r, &null, 0, VT_I4), DISP_E_TYPEMISMATCH);

    LONG referenced = 77;
    Var ref;
    ref.vt = VT_I4 | VT_BYREF;
    ref.plVal = &referenced;
    ASSERT_EQ(VariantChangeType(&r, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Text(r.bstrVal), u"77");
}

class VariantDates : public pal::testing::DeviceTest {};

TEST_F(VariantDates, DatesToTextUseTheShortDateAndTime) {
    const struct {
        double date;
        const char16_t* text;
    } cases[] = {
        {39453.5, u"1/6/2008 12:00:00 PM"},
        {39453.0, u"1/6/2008"},
        {0.25, u"6:00:00 AM"},
        {0.0, u"12:00:00 AM"},
        {-1.75, u"12/29/1899 6:00:00 PM"},
        {39453.0 + 59.5 / 86400, u"1/6/2008 12:01:00 AM"},
    };
    for (const auto& c : cases) {
        Var d, r;
        d.vt = VT_DATE;
        d.date = c.date;
        ASSERT_EQ(VariantChangeType(&r, &d, 0, VT_BSTR), S_OK);
        EXPECT_EQ(Text(r.bstrVal), c.text) << c.date;
    }
    Var outside, r;
    outside.vt = VT_R8;
    outside.dblVal = 2958466.0;
    EXPECT_EQ(VariantChangeType(&r, &outside, 0, VT_DATE), DISP_E_OVERFLOW);
}

TEST_F(VariantDates, TextToDates) {
    const struct {
        const char16_t* text;
        HRESULT hr;
        double date;
    } cases[] = {
        {u"1/6/2008 12:00:00 PM", S_OK, 39453.5},
        {u"1/6/2008", S_OK, 39453.0},
        {u"2008-01-06", S_OK, 39453.0},
        {u"January 6, 2008", S_OK, 39453.0},
        {u"6 Jan 2008 18:00", S_OK, 39453.75},
        {u"6:00 AM", S_OK, 0.25},
        {u"12:00 AM", S_OK, 0.0},
        {u"1/6/08", S_OK, 39453.0},
        {u"12/29/1899 6:00:00 PM", S_OK, -1.75},
        {u"13/1/2008", DISP_E_TYPEMISMATCH, 0},
        {u"2/30/2008", DISP_E_TYPEMISMATCH, 0},
        {u"25:00", DISP_E_TYPEMISMATCH, 0},
        {u"tomorrow", DISP_E_TYPEMISMATCH, 0},
        {u"", DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        Var s(c.text), r;
        ASSERT_EQ(VariantChangeType(&r, &s, 0, VT_DATE), c.hr) << pal::ToUtf8(c.text);
        if (c.hr == S_OK) {
            EXPECT_DOUBLE_EQ(r.date, c.date);
        }
    }
}

TEST(VariantDatesGerman, FollowTheLocale) {
    pal::testing::TempDevice device("pocketpc", [](pal::Profile& p) {
        p.localeName = "de-DE";
        p.userLocale = 0x0407;
    });
    Var d, r;
    d.vt = VT_DATE;
    d.date = 39453.5;
    ASSERT_EQ(VariantChangeType(&r, &d, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Text(r.bstrVal), u"06.01.2008 12:00:00");
    Var s(u"06.01.2008 18:30"), back;
    ASSERT_EQ(VariantChangeType(&back, &s, 0, VT_DATE), S_OK);
    EXPECT_DOUBLE_EQ(back.date, 39453.0 + 18.5 / 24);
    // Numbers read the same in every locale.
    Var n(u"1,234"), number;
    ASSERT_EQ(VariantChangeType(&number, &n, 0, VT_UI4), S_OK);
    EXPECT_EQ(number.ulVal, 1234u);
    // An explicit locale overrides the user's.
    Var en;
    ASSERT_EQ(VariantChangeTypeEx(&en, &d, 0x0409, 0, VT_BSTR), S_OK);
    EXPECT_EQ(Text(en.bstrVal), u"1/6/2008 12:00:00 PM");
}

}  // namespace
