// Reading a short file over HTTP on the calling thread, against a server on
// 127.0.0.1 that the test starts.
#include "utilities/UrlConnection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "KernelHandles.h"
#include "LoopbackHttpServer.h"
#include "TempDevice.h"

namespace {

using pal::testing::HttpReply;
using pal::testing::LoopbackHttpServer;
using pal::testing::PatternBody;

class ReadUrlTest : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        // The device reaches 127.0.0.1 directly, whatever proxy the machine names.
        unsetenv("http_proxy");
        // Both spellings are cleared, since either one may name a proxy.
        unsetenv("HTTP_PROXY");
    }

    // ReadUrl into a buffer of `capacity` bytes: whether it succeeded, and what it read.
    std::pair<BOOL, std::string> Read(const std::u16string& url, DWORD capacity, BOOL addScheme = FALSE) {
        // The size goes in as the room in the buffer and comes back as the number of bytes read.
        // The string is cut to that number, so the zeros it was filled with do not show up in the
        // comparison.
        std::string buffer(capacity, '\0');
        DWORD size = capacity;
        const BOOL ok = ReadUrl(url.c_str(), reinterpret_cast<BYTE*>(buffer.data()), &size, addScheme);
        buffer.resize(size);
        return {ok, buffer};
    }
};

TEST_F(ReadUrlTest, ShortFileIsReadWhole) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "OK", "Version=2.1\r\n"}; });
    const auto [ok, text] = Read(server.Url("/update.txt"), 1024);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "Version=2.1\r\n");
}

TEST_F(ReadUrlTest, ResponseThatComesInPiecesIsReadToItsEnd) {
    // The server sends 1000 of the 3000 bytes and then pauses for 200 ms. A reader that took the
    // first short read for the end would return a third of the body.
    const std::string body = PatternBody(3000);
    LoopbackHttpServer server([&](const std::string&) {
        HttpReply reply{200, "OK", body};
        reply.stallAfter = 1000;
        reply.stallFor = std::chrono::milliseconds(200);
        return reply;
    });
    const auto [ok, text] = Read(server.Url("/update.txt"), 8192);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, body);
}

TEST_F(ReadUrlTest, ResponseThatFillsTheBufferExactlyIsWhole) {
    // Body and buffer are both 4096 bytes, so a full buffer by itself must not count as a response
    // that is too long.
    const std::string body = PatternBody(4096);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    const auto [ok, text] = Read(server.Url("/"), 4096);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, body);
}

TEST_F(ReadUrlTest, ResponseLongerThanTheBufferIsNoText) {
    // With 5000 bytes for a buffer of 4096, 904 do not fit. The call then fails instead of passing
    // off the first part as the whole file.
    const std::string body = PatternBody(5000);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    const auto [ok, text] = Read(server.Url("/"), 4096);
    EXPECT_FALSE(ok);
}

TEST_F(ReadUrlTest, EmptyResponseIsNoText) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "OK", ""}; });
    const auto [ok, text] = Read(server.Url("/"), 64);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "");
}

TEST_F(ReadUrlTest, HostNameGetsTheWebScheme) {
    // The server answers with the path it was asked for, so the text read back shows that the
    // added scheme left the path intact.
    LoopbackHttpServer server([](const std::string& path) { return HttpReply{200, "OK", path}; });
    const std::string hostAndPath = "127.0.0.1:" + std::to_string(server.Port()) + "/info.txt";
    const auto [ok, text] = Read(std::u16string(hostAndPath.begin(), hostAndPath.end()), 64, TRUE);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "/info.txt");
}

TEST_F(ReadUrlTest, NothingIsLeftOpen) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "OK", "x"}; });
    // Counted once the server is running, so that its own handles are in both numbers.
    const size_t before = pal::testing::OpenKernelHandles();
    EXPECT_TRUE(Read(server.Url("/"), 64).first);
    // With no room in the buffer the read fails, which checks that the failing way out closes its
    // handles too.
    EXPECT_FALSE(Read(server.Url("/"), 0).first);
    EXPECT_EQ(pal::testing::OpenKernelHandles(), before);
}

TEST_F(ReadUrlTest, FailedOpenClearsTheConnection) {
    CUrlConnection connection;
    // A made-up non-null handle is put in first; otherwise the null checks below would pass even
    // if the failed open had left the structure untouched.
    connection.request = reinterpret_cast<HINTERNET>(1);
    EXPECT_FALSE(OpenUrlConnection(u"ftp://127.0.0.1/", FALSE, &connection));
    EXPECT_EQ(connection.request, nullptr);
    EXPECT_EQ(connection.session, nullptr);
    EXPECT_EQ(connection.connection, nullptr);
    EXPECT_FALSE(OpenUrlConnection(nullptr, FALSE, &connection));
}

}  // namespace
