#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TempDevice.h"
#include "platform/kernel.h"
#include "platform/ole.h"

namespace {

LARGE_INTEGER Offset(LONGLONG value) {
    LARGE_INTEGER l;
    l.QuadPart = value;
    return l;
}

ULARGE_INTEGER Size(ULONGLONG value) {
    ULARGE_INTEGER u;
    u.QuadPart = value;
    return u;
}

std::string ReadAll(IStream* stream) {
    EXPECT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    std::string text;
    char chunk[7];
    ULONG got = 0;
    while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &got)) && got > 0) text.append(chunk, got);
    return text;
}

// Releases a COM object at the end of a scope.
template <typename T>
struct Held {
    T* p = nullptr;
    ~Held() {
        if (p) p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

TEST(MemoryStream, ReadsWritesSeeksAndGrows) {
    Held<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("hello, world", 12, &written), S_OK);
    EXPECT_EQ(written, 12u);
    EXPECT_EQ(ReadAll(stream.p), "hello, world");

    ULARGE_INTEGER position;
    ASSERT_EQ(stream->Seek(Offset(-5), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 7u);
    EXPECT_EQ(stream->Seek(Offset(-8), STREAM_SEEK_CUR, &position), STG_E_INVALIDFUNCTION);
    // A write past the end leaves zeros in the gap.
    ASSERT_EQ(stream->Seek(Offset(14), STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    EXPECT_EQ(ReadAll(stream.p), std::string("hello, world\0\0!", 15));

    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(stat.cbSize.QuadPart, 15u);

    ASSERT_EQ(stream->SetSize(Size(5)), S_OK);
    EXPECT_EQ(ReadAll(stream.p), "hello");

    // Many small writes: the block grows and moves as it must.
    std::string big;
    for (int i = 0; i < 5000; ++i) big += static_cast<char>('a' + i % 26);
    ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    for (char c : big) ASSERT_EQ(stream->Write(&c, 1, nullptr), S_OK);
    EXPECT_EQ(ReadAll(stream.p), big);

    HGLOBAL block = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream.p, &block), S_OK);
    ASSERT_NE(block, nullptr);
    EXPECT_GE(GlobalSize(block), big.size());
    EXPECT_EQ(std::memcmp(GlobalLock(block), big.data(), big.size()), 0);
}

TEST(MemoryStream, ClonesShareTheContentNotThePosition) {
    Held<IStream> stream, clone;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ASSERT_EQ(stream->Write("abcdef", 6, nullptr), S_OK);
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    ULARGE_INTEGER position;
    ASSERT_EQ(clone->Seek(Offset(0), STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 6u);
    ASSERT_EQ(clone->Write("gh", 2, nullptr), S_OK);
    EXPECT_EQ(ReadAll(stream.p), "abcdefgh");

    IUnknown* unknown = nullptr;
    ASSERT_EQ(clone->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    unknown->Release();
    void* other = nullptr;
    EXPECT_EQ(clone->QueryInterface(IID_IDataObject, &other), E_NOINTERFACE);
}

TEST(MemoryStream, OverTheCallersBlock) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), "data", 4);
    {
        Held<IStream> stream;
        ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
        EXPECT_EQ(ReadAll(stream.p), "data");
        ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
        ASSERT_EQ(stream->Write("DA", 2, nullptr), S_OK);
        // The caller keeps the block: the stream never moves or frees it.
        HGLOBAL now = nullptr;
        ASSERT_EQ(GetHGlobalFromStream(stream.p, &now), S_OK);
        EXPECT_EQ(now, block);
    }
    EXPECT_EQ(std::memcmp(GlobalLock(block), "DAta", 4), 0);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(StgMedium, ReleaseFreesWhatTheMediumHolds) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GPTR, 12);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    EXPECT_EQ(medium.hGlobal, nullptr);

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    ReleaseStgMedium(&medium);  // the last reference: leak checkers would see it kept
}

class FileStreamTest : public pal::testing::DeviceTest {};

TEST_F(FileStreamTest, WritesAndReadsADeviceFile) {
    {
        Held<IStream> stream;
        ASSERT_EQ(SHCreateStreamOnFileW(u"\\picture.bin", STGM_WRITE | STGM_CREATE, &stream), S_OK);
        ASSERT_EQ(stream->Write("0123456789", 10, nullptr), S_OK);
        ASSERT_EQ(stream->SetSize(Size(8)), S_OK);
        ASSERT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
    }
    EXPECT_EQ(device_.ReadHostFile("picture.bin"), "01234567");

    Held<IStream> stream;
    ASSERT_EQ(SHCreateStreamOnFileW(u"\\PICTURE.BIN", STGM_READ, &stream), S_OK);
    ULARGE_INTEGER position;
    ASSERT_EQ(stream->Seek(Offset(-3), STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 5u);
    char tail[8] = {};
    ULONG got = 0;
    ASSERT_EQ(stream->Read(tail, sizeof tail, &got), S_OK);
    EXPECT_EQ(std::string(tail, got), "567");
    EXPECT_EQ(stream->Write("x", 1, nullptr), STG_E_ACCESSDENIED);

    STATSTG stat;
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 8u);
    ASSERT_NE(stat.pwcsName, nullptr);
    EXPECT_EQ(std::u16string(stat.pwcsName), u"\\PICTURE.BIN");
    CoTaskMemFree(stat.pwcsName);

    // Memory streams take a file stream's content.
    Held<IStream> memory;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &memory), S_OK);
    ASSERT_EQ(stream->Seek(Offset(0), STREAM_SEEK_SET, nullptr), S_OK);
    ULARGE_INTEGER read, written;
    ASSERT_EQ(stream->CopyTo(memory.p, Size(100), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 8u);
    EXPECT_EQ(ReadAll(memory.p), "01234567");

    Held<IStream> missing;
    EXPECT_EQ(SHCreateStreamOnFileW(u"\\missing.bin", STGM_READ, &missing), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(missing.p, nullptr);
}

}  // namespace
