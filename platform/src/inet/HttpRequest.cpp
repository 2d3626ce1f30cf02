/*
 * Runs one HTTP transfer that moves forward only while a caller is inside Open or Read. Both hold
 * driveLock_ and call Drive, which performs, notes the end of the transfer and polls until its
 * condition holds; libcurl calls OnHeader and OnBody from within it, filling the status fields and
 * pending_. Open has to come first, because it configures the easy handle and attaches it to the
 * multi handle; Read then drains pending_. Cancel breaks the loop from another thread, and the
 * status queries take only infoLock_.
 */
#include "inet/HttpRequest.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "platform/inet.h"

namespace pal {

namespace {

using Clock = std::chrono::steady_clock;

// libcurl's global setup has to precede its other calls. call_once makes requests created at the
// same moment wait until it is complete.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Codes without a case of their own, TLS failures among them, are reported as a reset connection.
DWORD ErrorFor(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
        case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
        default: return ERROR_INTERNET_CONNECTION_RESET;
    }
}

// Maps ASCII letters only, so the result does not depend on the locale as tolower's would.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lowered;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return text;
}

// "HTTP/1.1 404 Not Found" -> 404; 0 when the line has no status.
long StatusOf(std::string_view statusLine) {
    const size_t space = statusLine.find(' ');
    // Three digits must fit after the space: in "HTTP/2 200" the space is at 6 and the size is 10,
    // which is just enough.
    if (space == std::string_view::npos || statusLine.size() < space + 4) return 0;
    long code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (statusLine[i] < '0' || statusLine[i] > '9') return 0;
        code = code * 10 + (statusLine[i] - '0');
    }
    return code;
}

}  // namespace

HttpRequest::HttpRequest(const RequestSettings& settings)
    : receiveTimeoutMs_(settings.receiveTimeoutMs), settings_(settings) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
}

HttpRequest::~HttpRequest() {
    // The easy handle leaves the multi handle before either is cleaned up. The header list goes
    // last because libcurl does not copy it and the easy handle points at it until then.
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    curl_slist_free_all(headerList_);
}

Status HttpRequest::Open(const std::string& url, const std::string& extraHeaders) {
    if (!multi_ || !easy_) return Status::Error(ERROR_NOT_ENOUGH_MEMORY);
    const std::string scheme = Lowered(url.substr(0, url.find(':') == std::string::npos ? 0 : url.find(':') + 3));
    if (scheme != "http://" && scheme != "https://") return Status::Error(ERROR_INTERNET_UNRECOGNIZED_SCHEME);

    std::string_view rest = extraHeaders;
    // Splits at '\n' and lets Trimmed drop the '\r', so both line endings work. Blank lines are
    // skipped, and the last line needs no newline.
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = Trimmed(rest.substr(0, end));
        if (!line.empty()) headerList_ = curl_slist_append(headerList_, std::string(line).c_str());
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    // Signals act on the whole process, so libcurl must not use them for time-outs while requests
    // run on several threads.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    // The first address and the redirect targets are restricted by separate options; both are
    // needed to hold the transfer to these two schemes.
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeoutMs));
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, settings_.agent.c_str());
    // For INTERNET_OPEN_TYPE_PRECONFIG neither branch runs, which leaves libcurl to its default of
    // taking the proxy from the environment.
    if (settings_.accessType == INTERNET_OPEN_TYPE_DIRECT) {
        curl_easy_setopt(easy_, CURLOPT_PROXY, "");  // not even the environment's
    } else if (settings_.accessType == INTERNET_OPEN_TYPE_PROXY) {
        curl_easy_setopt(easy_, CURLOPT_PROXY, settings_.proxy.c_str());
    }
    if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return Status::Error(ERROR_NOT_ENOUGH_MEMORY);

    std::lock_guard<std::mutex> guard(driveLock_);
    // Waits for the headers only. Body bytes that arrive in the same pass stay in pending_ for the
    // first Read.
    if (Status driven = Drive([this] { return headersDone_; }); !driven) return driven;
    // A transfer that ended before any final header answered nothing.
    if (!headersDone_) return Status::Error(ERROR_INTERNET_CONNECTION_RESET);
    return Status::Ok();
}

Result<DWORD> HttpRequest::Read(void* buffer, DWORD size) {
    std::lock_guard<std::mutex> guard(driveLock_);
    if (size == 0) return DWORD{0};
    // Drive also succeeds when the transfer has ended cleanly with nothing pending; `available` is
    // then 0, and the count of 0 tells the caller that the body is over.
    if (Status driven = Drive([this] { return pendingOffset_ < pending_.size(); }); !driven) return driven;
    const size_t available = pending_.size() - pendingOffset_;
    const auto count = static_cast<DWORD>(std::min<size_t>(available, size));
    if (count > 0) std::memcpy(buffer, pending_.data() + pendingOffset_, count);
    pendingOffset_ += count;
    // The buffer is emptied only when used up, which spares moving the rest on each small read: 10
    // bytes read 4 at a time put the offset at 4, then 8, then back to 0.
    if (pendingOffset_ == pending_.size()) {
        pending_.clear();
        pendingOffset_ = 0;
    }
    return count;
}

void HttpRequest::Cancel() {
    // The flag is set before the wake-up so that the woken loop finds it. curl_multi_wakeup is a
    // call libcurl allows from another thread during a poll.
    cancelled_ = true;
    if (multi_) curl_multi_wakeup(multi_);
}

// Runs the transfer until `enough` holds, the transfer ends, it is cancelled
// or nothing at all arrives for the receive time-out.
Status HttpRequest::Drive(const std::function<bool()>& enough) {
    auto lastProgress = Clock::now();
    for (;;) {
        // The order of these tests matters: cancelling wins even over buffered data, while
        // buffered data wins over the transfer's end, so bytes received before a failure are
        // handed out before the error is.
        if (cancelled_) return Status::Error(ERROR_INTERNET_OPERATION_CANCELLED);
        if (enough()) return Status::Ok();
        if (finished_) return result_ == CURLE_OK ? Status::Ok() : Status::Error(ErrorFor(result_));

        const unsigned long long before = progress_;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg == CURLMSG_DONE) {
                finished_ = true;
                result_ = message->data.result;
            }
        }
        // Each header or body byte received restarts the clock, so the time-out limits silence and
        // not the length of the whole transfer.
        if (progress_ != before) lastProgress = Clock::now();
        // Back to the top, where the tests choose the result, instead of polling for something
        // that has already happened.
        if (finished_ || enough() || cancelled_) continue;

        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
        const long long remaining = static_cast<long long>(receiveTimeoutMs_.load()) - waited.count();
        if (remaining <= 0) return Status::Error(ERROR_INTERNET_TIMEOUT);
        // Waits a second at most, then reads the time-out afresh, so a change made through
        // SetReceiveTimeout during a long wait takes effect.
        curl_multi_poll(multi_, nullptr, 0, static_cast<int>(std::min<long long>(remaining, 1000)), nullptr);
    }
}

size_t HttpRequest::OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    request->TakeHeaderLine(std::string_view(data, size * count));
    return size * count;
}

size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    request->pending_.append(data, size * count);
    request->progress_ += size * count;
    // Any other count would make libcurl abort the transfer with a write error.
    return size * count;
}

// Receives the header lines one by one, for interim responses and redirects too. A status line
// resets what is known, fields add to it, and the empty line decides whether Open may stop
// waiting.
void HttpRequest::TakeHeaderLine(std::string_view line) {
    progress_ += line.size();
    const std::string_view text = Trimmed(line);
    if (text.substr(0, 5) == "HTTP/") {
        // A new response (after an interim one or a redirect) starts afresh.
        hasLocation_ = false;
        std::lock_guard<std::mutex> guard(infoLock_);
        statusLine_ = std::string(text);
        statusCode_ = StatusOf(text);
        contentLength_.reset();
        return;
    }
    if (text.empty()) {
        std::lock_guard<std::mutex> guard(infoLock_);
        const bool interim = statusCode_ < 200;
        // A 302 with a Location keeps Open waiting for the next response; a 304 without one ends
        // the wait.
        const bool followed = statusCode_ >= 300 && statusCode_ < 400 && hasLocation_;
        if (!interim && !followed) headersDone_ = true;
        return;
    }
    const std::string lowered = Lowered(text);
    if (lowered.rfind("location:", 0) == 0) hasLocation_ = true;
    if (lowered.rfind("content-length:", 0) == 0) {
        const std::string_view value = Trimmed(text.substr(std::strlen("content-length:")));
        unsigned long long length = 0;
        bool digits = !value.empty();
        for (char c : value) {
            // Stops before the next step could overflow: the largest length let through,
            // 1844674407370955160, becomes at most 18446744073709551609, which still fits 64 bits.
            // A value refused here leaves contentLength_ as it was.
            if (c < '0' || c > '9' || length > (~0ull - 9) / 10) {
                digits = false;
                break;
            }
            length = length * 10 + static_cast<unsigned long long>(c - '0');
        }
        std::lock_guard<std::mutex> guard(infoLock_);
        if (digits) contentLength_ = length;
    }
}

long HttpRequest::StatusCode() const {
    // Not driveLock_, which a blocked read holds for its whole wait: a query would then hang along
    // with it.
    std::lock_guard<std::mutex> guard(infoLock_);
    return statusCode_;
}

std::string HttpRequest::StatusLine() const {
    std::lock_guard<std::mutex> guard(infoLock_);
    return statusLine_;
}

std::optional<unsigned long long> HttpRequest::ContentLength() const {
    std::lock_guard<std::mutex> guard(infoLock_);
    return contentLength_;
}

}  // namespace pal
