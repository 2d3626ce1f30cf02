// A server that stalls: a read gives up after the receive time-out, and a
// close from another thread ends a read that waits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "InternetTestSupport.h"
#include "LoopbackHttpServer.h"
#include "platform/inet.h"
#include "platform/kernel.h"

using pal::testing::HttpReply;
using pal::testing::LoopbackHttpServer;
using pal::testing::OpenUrl;
using pal::testing::PatternBody;
using pal::testing::ReadBody;
using pal::testing::TestSession;

namespace {

// A local server sends part of a body and then goes silent, which shows how a waiting read ends:
// by the receive time-out, or by a close from another thread. The time-out is set on the session
// before the address is opened or on the request afterwards, and then the body is read. A last
// test uses a server that does not stall and lets two threads read the same request.
HttpReply StallingAfter(const std::string& body, size_t sent) {
    HttpReply reply{200, "OK", body};
    reply.stallAfter = sent;
    return reply;
}

TEST(InternetTimeoutTest, StalledBodyFailsAfterTheReceiveTimeout) {
    const std::string body = PatternBody(1000);
    LoopbackHttpServer server([&](const std::string&) { return StallingAfter(body, 100); });
    TestSession session;
    DWORD timeout = 300;
    // The session's value is set before the address is opened, so the request starts out with it.
    ASSERT_TRUE(InternetSetOptionW(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
    HINTERNET request = OpenUrl(session, server.Url("/stall"));
    ASSERT_NE(request, nullptr) << GetLastError();

    const auto outcome = ReadBody(request, 4096);
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.error, ERROR_INTERNET_TIMEOUT);
    // The 100 bytes that arrived before the stall are still delivered; the time-out costs only the
    // rest.
    EXPECT_EQ(outcome.body, body.substr(0, 100));
    InternetCloseHandle(request);
}

TEST(InternetTimeoutTest, RequestTimeoutOverridesTheSessions) {
    LoopbackHttpServer server([&](const std::string&) { return StallingAfter("abc", 0); });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/stall"));
    ASSERT_NE(request, nullptr) << GetLastError();
    DWORD timeout = 200;
    // The session was given no time-out here, so an end after 200 ms can only come from the
    // request's own setting.
    ASSERT_TRUE(InternetSetOptionW(request, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
    const auto outcome = ReadBody(request, 16);
    EXPECT_EQ(outcome.error, ERROR_INTERNET_TIMEOUT);
    EXPECT_TRUE(outcome.body.empty());
    InternetCloseHandle(request);
}

TEST(InternetCancelTest, CloseFromAnotherThreadEndsABlockedRead) {
    LoopbackHttpServer server([&](const std::string&) { return StallingAfter(PatternBody(500), 10); });
    TestSession session;
    // Far beyond the test's patience: only the close can end the read.
    DWORD timeout = 10 * 60 * 1000;
    ASSERT_TRUE(InternetSetOptionW(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
    HINTERNET request = OpenUrl(session, server.Url("/stall"));
    ASSERT_NE(request, nullptr) << GetLastError();

    char first[10];
    DWORD read = 0;
    // These are the ten bytes the server sends before it stalls. With them gone, the next read
    // finds nothing and has to wait.
    ASSERT_TRUE(InternetReadFile(request, first, sizeof first, &read));
    ASSERT_EQ(read, 10u);

    std::atomic<bool> reading{false};
    BOOL readResult = TRUE;
    DWORD readError = 0;
    std::thread reader([&] {
        char buffer[64];
        DWORD got = 0;
        reading = true;
        readResult = InternetReadFile(request, buffer, sizeof buffer, &got);
        // The last error belongs to the thread that made the call, so it is fetched here and not
        // after the join.
        readError = GetLastError();
    });
    while (!reading) std::this_thread::yield();
    // Gives the reader time to be waiting inside the read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(InternetCloseHandle(request));
    // readResult and readError are plain variables; only after the join may this thread look at
    // them.
    reader.join();
    EXPECT_FALSE(readResult);
    EXPECT_EQ(readError, ERROR_INTERNET_OPERATION_CANCELLED);
}

TEST(InternetCancelTest, ReadsOnSeveralThreadsOfOneRequestShareTheBodyOut) {
    const std::string body = PatternBody(256 * 1024);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/shared"));
    ASSERT_NE(request, nullptr) << GetLastError();
    std::atomic<size_t> total{0};
    // Each thread has its own buffer and count and adds to the shared atomic total. Which thread
    // gets which piece is open, so only the sum is checked: 262,144 bytes, with none lost and none
    // counted twice.
    auto drain = [&] {
        char buffer[1000];
        DWORD got = 0;
        while (InternetReadFile(request, buffer, sizeof buffer, &got) && got > 0) total += got;
    };
    std::thread a(drain);
    std::thread b(drain);
    a.join();
    b.join();
    EXPECT_EQ(total.load(), body.size());
    InternetCloseHandle(request);
}

}  // namespace
