// The background download against a server on 127.0.0.1: the file and the
// completion message, cancels, and the busy flag around the thread's life.
#include "utilities/DownloadStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "MessagePump.h"
#include "RecordingWindow.h"
#include "TempDevice.h"
#include "TestWindows.h"

namespace {

using pal::testing::HttpReply;
using pal::testing::LoopbackHttpServer;
using pal::testing::PatternBody;

// Posted to the window when a download ends. It must not be 0, which StartDownload refuses.
constexpr UINT kDownloaded = 0x8064;

// Gives a test a fresh window that records its messages. The downloads run on their own thread and
// report back to that window.
class DownloadStatusTest : public pal::testing::DeviceTest {
protected:
    void SetUp() override {
        // A proxy set in the environment could receive the requests meant for the loopback server,
        // so both spellings are removed.
        unsetenv("http_proxy");
        unsetenv("HTTP_PROXY");
        // The class must be registered before a window of that class can be made.
        pal::testing::RegisterTestClass(pal::testing::kRecordingClass, pal::testing::RecordingProc);
        window_ = pal::testing::MakeWindow(pal::testing::kRecordingClass, WS_POPUP, {0, 0, 10, 10});
        ASSERT_NE(window_, nullptr);
    }

    // The target is the same on every call, so the tests can look for one file, package.cab in the
    // device's root.
    BOOL Start(const LoopbackHttpServer& server) {
        return StartDownload(server.Url("/package.cab").c_str(), FALSE, u"\\", u"package.cab", window_, kDownloaded, 0);
    }

    // The completion messages posted so far, after pumping until one came.
    std::vector<pal::testing::Received> WaitForCompletion() {
        // A posted message reaches the window only while this thread pumps. After a timeout the
        // returned list is empty, and the callers' size check then stops the test before done[0]
        // is read.
        EXPECT_TRUE(pal::testing::PumpUntil([&] { return !pal::testing::Log().Of(window_, kDownloaded).empty(); },
                                            std::chrono::seconds(60)));
        return pal::testing::Log().Of(window_, kDownloaded);
    }

    bool TargetExists() const { return std::filesystem::exists(device_.HostPath("package.cab")); }

    HWND window_ = nullptr;
};

// Sends 5000 of its 10000 bytes and then stalls, so a download stays unfinished until it is
// cancelled.
HttpReply Stalling() {
    HttpReply reply{200, "OK", PatternBody(10000)};
    reply.stallAfter = 5000;
    return reply;
}

TEST_F(DownloadStatusTest, FileIsWrittenAndTheMessageCarriesItsSize) {
    const std::string body = PatternBody(100000);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    ASSERT_TRUE(Start(server));
    const auto done = WaitForCompletion();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, 1u);
    // On success wParam is 1 and lParam the number of bytes; on failure wParam is 0.
    EXPECT_EQ(done[0].lParam, 100000);
    EXPECT_EQ(device_.ReadHostFile("package.cab"), body);

    // By the time the message is handled the record must already be idle, yet its counts, response
    // and path stay readable.
    CDownloadStatus status{};
    GetDownloadStatus(&status);
    EXPECT_FALSE(status.busy);
    EXPECT_TRUE(status.success);
    EXPECT_EQ(status.bytesWritten, 100000u);
    EXPECT_EQ(status.bytesRead, 100000);
    EXPECT_EQ(status.responseCode, 200u);
    EXPECT_EQ(std::u16string(status.responseText), u"HTTP/1.1 200 OK");
    EXPECT_EQ(std::u16string(status.targetPath), u"\\package.cab");
}

// A 200 reply with no body counts as a failure, and the file opened for it must be gone.
TEST_F(DownloadStatusTest, EmptyDownloadFailsAndLeavesNoFile) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "OK", ""}; });
    ASSERT_TRUE(Start(server));
    const auto done = WaitForCompletion();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, 0u);
    EXPECT_EQ(done[0].lParam, 0);
    EXPECT_FALSE(TargetExists());
}

TEST_F(DownloadStatusTest, BusyFromTheMomentItStarts) {
    LoopbackHttpServer server([](const std::string&) { return Stalling(); });
    ASSERT_TRUE(Start(server));
    // Asked at once, without waiting for the thread to run: the flag has to be set before
    // StartDownload returns.
    EXPECT_TRUE(IsDownloading());
    CancelDownload();
    // Waiting for the end keeps the download from outliving the server and the window.
    WaitForCompletion();
}

// The cancel may come before the thread has done any work, so the thread's start must not reset
// it.
TEST_F(DownloadStatusTest, CancelRightAfterTheStartIsNotLost) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "OK", PatternBody(20)}; });
    ASSERT_TRUE(Start(server));
    CancelDownload();
    const auto done = WaitForCompletion();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, 0u);
    EXPECT_FALSE(TargetExists());
}

TEST_F(DownloadStatusTest, SecondStartCancelsTheRunningDownload) {
    LoopbackHttpServer server([](const std::string&) { return Stalling(); });
    ASSERT_TRUE(Start(server));
    // The second call returns FALSE and starts nothing itself; it only cancels. That is why one
    // message arrives, and it reports the first download's failure.
    EXPECT_FALSE(Start(server));
    const auto done = WaitForCompletion();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, 0u);
    EXPECT_FALSE(TargetExists());
    EXPECT_FALSE(IsDownloading());
}

TEST_F(DownloadStatusTest, CancelEndsADownloadThatWaitsForTheServer) {
    LoopbackHttpServer server([](const std::string&) { return Stalling(); });
    ASSERT_TRUE(Start(server));
    // Waits until some bytes have arrived, so that the cancel meets a download already stuck on
    // the stalled reply and not one still connecting.
    ASSERT_TRUE(pal::testing::PumpUntil([] {
        CDownloadStatus status{};
        GetDownloadStatus(&status);
        return status.bytesRead > 0;
    }));
    CancelDownload();
    const auto done = WaitForCompletion();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, 0u);
    EXPECT_FALSE(TargetExists());
}

TEST_F(DownloadStatusTest, NotBusyUntilEverythingIsClosed) {
    // The failed download's file is deleted and its connection closed before
    // the record says it is idle: whoever sees it idle may start the next one.
    LoopbackHttpServer server([](const std::string&) { return HttpReply{200, "OK", ""}; });
    ASSERT_TRUE(Start(server));
    // Watches the flag instead of the message, and without a pause, to look as soon as possible
    // after it clears. Clearing it before the cleanup could leave the file or a handle still
    // visible below.
    while (IsDownloading()) {
    }
    EXPECT_FALSE(TargetExists());
    CDownloadStatus status{};
    GetDownloadStatus(&status);
    EXPECT_EQ(status.connection.request, nullptr);
    EXPECT_EQ(status.connection.session, nullptr);
    EXPECT_EQ(status.connection.connection, nullptr);
    WaitForCompletion();
}

// Each call leaves out one required argument: address, folder, file name, window or message
// number. The flag must stay clear, and no request may reach the server.
TEST_F(DownloadStatusTest, MissingArgumentsStartNothing) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{}; });
    const std::u16string url = server.Url("/");
    EXPECT_FALSE(StartDownload(nullptr, FALSE, u"\\", u"a", window_, kDownloaded, 0));
    EXPECT_FALSE(StartDownload(url.c_str(), FALSE, nullptr, u"a", window_, kDownloaded, 0));
    EXPECT_FALSE(StartDownload(url.c_str(), FALSE, u"\\", nullptr, window_, kDownloaded, 0));
    EXPECT_FALSE(StartDownload(url.c_str(), FALSE, u"\\", u"a", nullptr, kDownloaded, 0));
    EXPECT_FALSE(StartDownload(url.c_str(), FALSE, u"\\", u"a", window_, 0, 0));
    EXPECT_FALSE(IsDownloading());
    EXPECT_EQ(server.RequestCount(), 0);
}

// The refusal comes from StartDownload itself. The busy flag must be clear afterwards, or later
// downloads would be turned away.
TEST_F(DownloadStatusTest, AddressThatCannotBeOpenedIsNoDownload) {
    EXPECT_FALSE(StartDownload(u"ftp://127.0.0.1/", FALSE, u"\\", u"package.cab", window_, kDownloaded, 0));
    EXPECT_FALSE(IsDownloading());
}

}  // namespace
