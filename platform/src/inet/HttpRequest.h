// One HTTP request and its response, read as a stream. libcurl's multi
// interface is driven on the thread that reads, so a read waits for data the
// way a socket read does, while a close from another thread only raises a
// flag and wakes the wait: the reader sees it and gives up.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "inet/InternetSession.h"
#include "kernel/HandleTable.h"
#include "runtime/Result.h"

namespace pal {

class HttpRequest : public KernelObject {
public:
    explicit HttpRequest(const RequestSettings& settings);
    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Sends the request and waits for the final response's headers.
    Status Open(const std::string& url, const std::string& extraHeaders);
    // At least one byte of the body, at most `size`; 0 at its end.
    Result<DWORD> Read(void* buffer, DWORD size);
    // Any thread: a blocked or later read fails as cancelled.
    void Cancel();
    void OnLastHandleClosed() override { Cancel(); }

    void SetReceiveTimeout(DWORD ms) { receiveTimeoutMs_ = ms; }
    long StatusCode() const;
    std::string StatusLine() const;
    std::optional<unsigned long long> ContentLength() const;

private:
    static size_t OnHeader(char* data, size_t size, size_t count, void* self);
    static size_t OnBody(char* data, size_t size, size_t count, void* self);
    void TakeHeaderLine(std::string_view line);
    Status Drive(const std::function<bool()>& enough);

    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::atomic<bool> cancelled_{false};
    std::atomic<DWORD> receiveTimeoutMs_;
    const RequestSettings settings_;

    // Touched only by the thread driving the transfer, under driveLock_.
    std::mutex driveLock_;
    std::string pending_;
    size_t pendingOffset_ = 0;
    unsigned long long progress_ = 0;
    bool headersDone_ = false;
    bool finished_ = false;
    CURLcode result_ = CURLE_OK;
    bool hasLocation_ = false;

    // What the queries read, while a read may be running on another thread.
    mutable std::mutex infoLock_;
    long statusCode_ = 0;
    std::string statusLine_;
    std::optional<unsigned long long> contentLength_;
};

}  // namespace pal
