// The Internet client against a server on 127.0.0.1: what a response says,
// bodies read in pieces, the addresses it refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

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

// Each test starts a small server on the local machine, opens one of its addresses through a
// session, and compares what the client reports with what the server was told to send. Status,
// headers and response line are queried on the open request, then the body is read to its end or
// to a limit. Two tables drive the parameterised tests, one of replies and one of addresses that
// must not open. The remaining tests cover redirects, closed or wrong handles, and buffers that
// are too small.
struct StatusCase {
    int status;
    const char* reason;
    const char* body;
};

// GoogleTest finds this by the argument's type and prints the status instead of the raw bytes of
// the struct.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.status; }

class InternetStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(InternetStatusTest, ResponseOpensAndReportsItsStatus) {
    const StatusCase c = GetParam();
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{c.status, c.reason, c.body}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/info"));
    ASSERT_NE(request, nullptr) << GetLastError();

    DWORD status = 0;
    DWORD size = sizeof status;
    // With the number flag the answer is a DWORD. Without it, as in the next query, the same
    // header comes back as text.
    ASSERT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr));
    EXPECT_EQ(status, static_cast<DWORD>(c.status));

    WCHAR text[64] = {};
    // This size is in bytes, 128 for 64 characters, whereas the response info call further down
    // takes its length in characters.
    DWORD textBytes = sizeof text;
    ASSERT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE, text, &textBytes, nullptr));
    const std::string expectedCode = std::to_string(c.status);
    // The text is plain ASCII, so copying it character by character is enough to widen it.
    EXPECT_EQ(std::u16string(text), std::u16string(expectedCode.begin(), expectedCode.end()));

    DWORD code = 0;
    WCHAR line[1024] = {};
    DWORD length = 1024;
    ASSERT_TRUE(InternetGetLastResponseInfoW(&code, line, &length));
    EXPECT_EQ(code, static_cast<DWORD>(c.status));
    const std::string expectedLine = "HTTP/1.1 " + expectedCode + " " + c.reason;
    EXPECT_EQ(std::u16string(line), std::u16string(expectedLine.begin(), expectedLine.end()));
    // On success the length leaves out the terminating zero; a call that fails for lack of room
    // counts it.
    EXPECT_EQ(length, expectedLine.size());

    // Asking for status and headers must not use up any of the body, so it is read last and has to
    // be complete. For 204 it is empty.
    EXPECT_EQ(ReadBody(request, 16).body, c.body);
    EXPECT_TRUE(InternetCloseHandle(request));
}

// The names of the cases are built from the status, such as Status404, so two rows with the same
// status would clash.
INSTANTIATE_TEST_SUITE_P(Codes, InternetStatusTest,
                         ::testing::Values(StatusCase{200, "OK", "body"}, StatusCase{204, "No Content", ""},
                                           StatusCase{404, "Not Found", "no such page"},
                                           StatusCase{500, "Internal Server Error", "broken"}),
                         [](const auto& info) { return "Status" + std::to_string(info.param.status); });

TEST(InternetClientTest, BodyReadInPiecesToItsEnd) {
    const std::string body = PatternBody(10000);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/file.txt"));
    ASSERT_NE(request, nullptr) << GetLastError();

    DWORD length = 0;
    DWORD size = sizeof length;
    ASSERT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr));
    EXPECT_EQ(length, 10000u);

    const auto outcome = ReadBody(request, 1000);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.body, body);
    // 10,000 bytes in pieces of 1,000 take ten reads, and one more returns nothing and marks the
    // end. A read may return less than asked, so more reads are allowed.
    EXPECT_GE(outcome.reads, 11);  // at least ten pieces and the end
    InternetCloseHandle(request);
}

TEST(InternetClientTest, BodyWithoutLengthEndsWhenTheServerCloses) {
    const std::string body = PatternBody(3000);
    LoopbackHttpServer server([&](const std::string&) {
        HttpReply reply{200, "OK", body};
        // No length is announced, so only the closing of the connection tells the client that the
        // body is complete.
        reply.sendLength = false;
        return reply;
    });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/"));
    ASSERT_NE(request, nullptr) << GetLastError();
    DWORD length = 0;
    DWORD size = sizeof length;
    EXPECT_FALSE(HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size, nullptr));
    // A missing length is reported as a header not found, not as a length of 0.
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
    const auto outcome = ReadBody(request, 4096);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.body, body);
    InternetCloseHandle(request);
}

TEST(InternetClientTest, LargeBodyReadWhole) {
    // The 17 extra bytes keep the size from being a multiple of the 4096-byte buffer, so the body
    // ends with a partly filled read.
    const std::string body = PatternBody(4 * 1024 * 1024 + 17);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/big"));
    ASSERT_NE(request, nullptr) << GetLastError();
    const auto outcome = ReadBody(request, 4096);
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.body.size(), body.size());
    // A plain comparison is used so that a failure does not print megabytes of text.
    EXPECT_TRUE(outcome.body == body);
    InternetCloseHandle(request);
}

TEST(InternetClientTest, LargeBodyReadUpToALimitStopsThere) {
    const std::string body = PatternBody(4 * 1024 * 1024);
    LoopbackHttpServer server([&](const std::string&) { return HttpReply{200, "OK", body}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/big"));
    ASSERT_NE(request, nullptr) << GetLastError();
    // The limit is 1,048,579 bytes, 16 buffers of 65,536 and 3 bytes more, so the reading has to
    // stop inside a buffer.
    const size_t limit = 1024 * 1024 + 3;
    const auto outcome = ReadBody(request, 65536, limit);
    // Stopping at the limit is neither the end of the body nor an error, and the outcome has to
    // show both.
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(outcome.error, 0u);
    EXPECT_TRUE(outcome.body == body.substr(0, limit));
    InternetCloseHandle(request);
}

TEST(InternetClientTest, RedirectIsFollowed) {
    LoopbackHttpServer server([](const std::string& path) {
        if (path == "/old") {
            HttpReply moved{302, "Found", ""};
            moved.headers.push_back("Location: /new");
            return moved;
        }
        return HttpReply{200, "OK", "new place"};
    });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/old"));
    ASSERT_NE(request, nullptr) << GetLastError();
    DWORD status = 0;
    DWORD size = sizeof status;
    ASSERT_TRUE(HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr));
    // The caller sees only the final answer; the 302 is dealt with inside the client.
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(ReadBody(request, 64).body, "new place");
    // One request for the old address and one for the new: the redirect is followed once and
    // nothing is fetched twice.
    EXPECT_EQ(server.RequestCount(), 2);
    InternetCloseHandle(request);
}

TEST(InternetClientTest, SessionAgentNameIsSent) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/agent"));
    ASSERT_NE(request, nullptr) << GetLastError();
    // The server keeps the request as it arrived, so the exact lines with their line ends can be
    // looked for.
    EXPECT_NE(server.LastRequest().find("GET /agent HTTP/1.1\r\n"), std::string::npos) << server.LastRequest();
    EXPECT_NE(server.LastRequest().find("User-Agent: Agent name\r\n"), std::string::npos) << server.LastRequest();
    InternetCloseHandle(request);
}

struct RefusedCase {
    const char* name;
    const char16_t* url;
    DWORD error;
};

// A failing case is then printed by its name.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class InternetRefusedUrlTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(InternetRefusedUrlTest, OnlyWebAddressesOpen) {
    TestSession session;
    // Clearing the error first makes sure that the code checked below was set by this call and is
    // not left from an earlier one.
    SetLastError(0);
    EXPECT_EQ(OpenUrl(session, GetParam().url), nullptr);
    EXPECT_EQ(GetLastError(), GetParam().error);
}

// The last row has a usable host but no scheme, and the client must not assume one. The names
// become part of the test names, so they have to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Schemes, InternetRefusedUrlTest,
    ::testing::Values(RefusedCase{"File", u"file:///etc/passwd", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
                      RefusedCase{"Ftp", u"ftp://127.0.0.1/", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
                      RefusedCase{"Mailto", u"mailto:someone@example.com", ERROR_INTERNET_UNRECOGNIZED_SCHEME},
                      RefusedCase{"NoScheme", u"127.0.0.1/no-scheme", ERROR_INTERNET_UNRECOGNIZED_SCHEME}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InternetClientTest, NobodyListeningCannotConnect) {
    int port = 0;
    {
        // The server is created only to learn a port and is gone at the end of the block, so the
        // port was in use a moment ago and nobody listens on it now.
        LoopbackHttpServer gone([](const std::string&) { return HttpReply{}; });
        port = gone.Port();
    }
    TestSession session;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    EXPECT_EQ(OpenUrl(session, std::u16string(url.begin(), url.end())), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
}

TEST(InternetClientTest, ClosedRequestIsRefused) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/"));
    ASSERT_NE(request, nullptr);
    ASSERT_TRUE(InternetCloseHandle(request));
    char buffer[8];
    // The count starts at 7 so that the check for 0 below proves that the failing call reset it.
    DWORD read = 7;
    EXPECT_FALSE(InternetReadFile(request, buffer, sizeof buffer, &read));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(read, 0u);
    // A second close of the same handle is refused too.
    EXPECT_FALSE(InternetCloseHandle(request));
}

TEST(InternetClientTest, SessionIsNoRequest) {
    TestSession session;
    char buffer[8];
    DWORD read = 0;
    // The session handle is open and valid, but it is of the wrong kind, and it gets the same
    // error as a closed request.
    EXPECT_FALSE(InternetReadFile(session.get(), buffer, sizeof buffer, &read));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(InternetClientTest, ShortResponseInfoBufferTellsTheLengthNeeded) {
    LoopbackHttpServer server([](const std::string&) { return HttpReply{404, "Not Found", ""}; });
    TestSession session;
    HINTERNET request = OpenUrl(session, server.Url("/"));
    ASSERT_NE(request, nullptr);
    DWORD code = 0;
    WCHAR text[4];
    DWORD length = 4;
    EXPECT_FALSE(InternetGetLastResponseInfoW(&code, text, &length));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // The line has 22 characters, so 23 are reported, one more for the terminating zero; a caller
    // can allocate just that and ask again.
    EXPECT_EQ(length, std::string("HTTP/1.1 404 Not Found").size() + 1);
    InternetCloseHandle(request);
}

}  // namespace
