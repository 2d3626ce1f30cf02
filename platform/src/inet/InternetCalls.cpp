// The Internet client's calls: sessions and requests are kernel-style handles
// in the process's handle table, so a closed handle is refused, never reused.
#include <cstring>
#include <memory>
#include <string>

#include "inet/HttpRequest.h"
#include "inet/InternetSession.h"
#include "kernel/HandleTable.h"
#include "platform/inet.h"
#include "platform/kernel.h"
#include "runtime/Result.h"
#include "runtime/Utf.h"

namespace {

// The status code and status line a thread saw last. Each thread has its own, so requests on other
// threads do not change what InternetGetLastResponseInfoW reports.
struct LastResponse {
    DWORD code = 0;
    std::u16string text;
};

LastResponse& ThisThreadsLastResponse() {
    thread_local LastResponse last;
    return last;
}

// Counts in characters, and *length means different things by outcome: for "OK" a failure reports
// 3, the room needed with the terminator, and a success reports 2. A null buffer serves to ask for
// the size.
BOOL CopyText(const std::u16string& text, LPWSTR buffer, LPDWORD length) {
    const auto needed = static_cast<DWORD>(text.size() + 1);
    if (!buffer || *length < needed) {
        *length = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, text.c_str(), needed * sizeof(WCHAR));
    *length = needed - 1;
    return TRUE;
}

// Counts in bytes, and *length ends up as the full size whether or not the copy was made.
BOOL CopyBytes(const void* data, DWORD size, LPVOID buffer, LPDWORD length) {
    if (!buffer || *length < size) {
        *length = size;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, data, size);
    *length = size;
    return TRUE;
}

// Text answers of HttpQueryInfo: *length in bytes, without the terminator on
// the way out, with it on the way in.
BOOL QueryText(const std::string& value, LPVOID buffer, LPDWORD length) {
    const std::u16string text = pal::FromUtf8(value);
    const auto needed = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
    // On failure CopyBytes has already stored the size with the terminator, which is what the
    // caller must provide. Only success takes it off: "200" needs 8 bytes and reports 6.
    if (!CopyBytes(text.c_str(), needed, buffer, length)) return FALSE;
    *length = needed - sizeof(WCHAR);
    return TRUE;
}

}  // namespace

// Contacts nothing: the settings are checked and kept in the session, and InternetOpenUrlW later
// hands them to each request. The last two parameters are ignored.
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR, DWORD) {
    if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT &&
        accessType != INTERNET_OPEN_TYPE_PROXY)
        return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), HINTERNET{});
    if (accessType == INTERNET_OPEN_TYPE_PROXY && (!proxy || !*proxy))
        return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), HINTERNET{});
    pal::RequestSettings settings;
    settings.agent = pal::ToUtf8(agent);
    settings.accessType = accessType;
    if (accessType == INTERNET_OPEN_TYPE_PROXY) settings.proxy = pal::ToUtf8(proxy);
    return pal::HandleTable::Insert(std::make_shared<pal::InternetSession>(std::move(settings)));
}

HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD, DWORD_PTR) {
    auto owner = pal::HandleTable::Get<pal::InternetSession>(session);
    if (!owner) return HINTERNET{};
    if (!url) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), HINTERNET{});
    std::string extra;
    if (headers) {
        // A length of -1 or 0 means the headers end at their terminator; otherwise exactly
        // headersLength characters are taken and no terminator is needed.
        extra = headersLength == static_cast<DWORD>(-1) || headersLength == 0
                    ? pal::ToUtf8(headers)
                    : pal::ToUtf8(std::u16string_view(headers, headersLength));
    }
    LastResponse& last = ThisThreadsLastResponse();
    last = {};
    // The request copies the settings, so time-outs set on the session afterwards do not reach it.
    auto request = std::make_shared<pal::HttpRequest>(owner->Settings());
    const pal::Status opened = request->Open(pal::ToUtf8(url), extra);
    // Recorded before the result is checked, so a failed open still reports the status line that
    // arrived, or code 0 and empty text when none did.
    last.code = static_cast<DWORD>(request->StatusCode());
    last.text = pal::FromUtf8(request->StatusLine());
    if (!opened) return pal::FailWith(opened, HINTERNET{});
    // Only an opened request gets a handle. A failed one is destroyed on the return above, as this
    // shared_ptr is its sole owner.
    return pal::HandleTable::Insert(std::move(request));
}

BOOL InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD toRead, LPDWORD read) {
    if (!read || (!buffer && toRead > 0)) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    *read = 0;
    // This reference keeps the request alive during the read even if another thread closes the
    // handle; that close cancels the request, and the read then fails.
    auto request = pal::HandleTable::Get<pal::HttpRequest>(handle);
    if (!request) return FALSE;
    // Reading a response is receiving it, on whichever thread reads.
    LastResponse& last = ThisThreadsLastResponse();
    last.code = static_cast<DWORD>(request->StatusCode());
    last.text = pal::FromUtf8(request->StatusLine());
    // Success with *read left at 0 marks the end of the body, unless the caller asked for 0 bytes.
    pal::Result<DWORD> got = request->Read(buffer, toRead);
    if (!got) return pal::FailWith(got.status(), FALSE);
    *read = *got;
    return TRUE;
}

BOOL InternetGetLastResponseInfoW(LPDWORD error, LPWSTR buffer, LPDWORD length) {
    if (!error || !length) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    const LastResponse& last = ThisThreadsLastResponse();
    *error = last.code;
    return CopyText(last.text, buffer, length);
}

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
    // The option and buffer are judged before the handle, so an unsupported option gives
    // ERROR_INVALID_PARAMETER even on a closed handle.
    if (option != INTERNET_OPTION_CONNECT_TIMEOUT && option != INTERNET_OPTION_RECEIVE_TIMEOUT)
        return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    if (!buffer || length < sizeof(DWORD)) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    DWORD ms = 0;
    // The caller's buffer need not be aligned for a DWORD, hence the copy.
    std::memcpy(&ms, buffer, sizeof ms);
    // The handle may name a session or a request, so the object is looked up untyped and then
    // cast. A null object fails both casts and ends in ERROR_INVALID_HANDLE.
    auto object = pal::HandleTable::Lookup(handle);
    if (auto* session = dynamic_cast<pal::InternetSession*>(object.get())) {
        if (option == INTERNET_OPTION_CONNECT_TIMEOUT)
            session->SetConnectTimeout(ms);
        else
            session->SetReceiveTimeout(ms);
        return TRUE;
    }
    if (auto* request = dynamic_cast<pal::HttpRequest*>(object.get())) {
        // A request is connected already: only the wait for data is left.
        if (option == INTERNET_OPTION_RECEIVE_TIMEOUT) request->SetReceiveTimeout(ms);
        return TRUE;
    }
    return pal::FailWith(pal::Status::Error(ERROR_INVALID_HANDLE), FALSE);
}

BOOL HttpQueryInfoW(HINTERNET handle, DWORD infoLevel, LPVOID buffer, LPDWORD length, LPDWORD) {
    if (!length) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    auto object = pal::HandleTable::Lookup(handle);
    if (!object) return pal::FailWith(pal::Status::Error(ERROR_INVALID_HANDLE), FALSE);
    auto* request = dynamic_cast<pal::HttpRequest*>(object.get());
    if (!request) return pal::FailWith(pal::Status::Error(ERROR_INTERNET_INCORRECT_HANDLE_TYPE), FALSE);

    // The flag is one bit of infoLevel and is masked off before the switch. With it a status of
    // 404 is returned as a four-byte DWORD, without it as the text "404".
    const bool asNumber = (infoLevel & HTTP_QUERY_FLAG_NUMBER) != 0;
    unsigned long long number = 0;
    std::string text;
    switch (infoLevel & ~HTTP_QUERY_FLAG_NUMBER) {
        case HTTP_QUERY_STATUS_CODE: number = static_cast<unsigned long long>(request->StatusCode()); break;
        case HTTP_QUERY_CONTENT_LENGTH: {
            const auto contentLength = request->ContentLength();
            if (!contentLength) return pal::FailWith(pal::Status::Error(ERROR_HTTP_HEADER_NOT_FOUND), FALSE);
            number = *contentLength;
            break;
        }
        case HTTP_QUERY_STATUS_TEXT: {
            if (asNumber) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
            // What follows the code on the status line.
            const std::string line = request->StatusLine();
            // Looks for the second space: in "HTTP/1.1 404 Not Found" the first is at 8 and the
            // second at 12, so the text starts at 13. With no first space the search begins at the
            // end of the line and finds nothing; that case and "HTTP/2 200" both give empty text.
            const size_t space = line.find(' ', line.find(' ') == std::string::npos ? line.size() : line.find(' ') + 1);
            return QueryText(space == std::string::npos ? std::string() : line.substr(space + 1), buffer, length);
        }
        default: return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    }
    if (!asNumber) return QueryText(std::to_string(number), buffer, length);
    // A length above 4294967295 is refused instead of being cut to 32 bits; the caller can still
    // get it as text.
    if (number > 0xFFFFFFFFull) return pal::FailWith(pal::Status::Error(ERROR_INVALID_PARAMETER), FALSE);
    const auto value = static_cast<DWORD>(number);
    return CopyBytes(&value, sizeof value, buffer, length);
}

BOOL InternetCloseHandle(HINTERNET handle) {
    auto object = pal::HandleTable::Lookup(handle);
    // Sessions and requests share the handle table with other kernel objects, so anything else is
    // refused here and stays open. An unknown handle gives a null object, which fails both casts
    // too.
    if (!dynamic_cast<pal::InternetSession*>(object.get()) && !dynamic_cast<pal::HttpRequest*>(object.get()))
        return pal::FailWith(pal::Status::Error(ERROR_INVALID_HANDLE), FALSE);
    // Dropped before closing, so this call does not itself keep the object alive past Close; a
    // read on another thread holds a reference of its own.
    object.reset();
    if (pal::Status closed = pal::HandleTable::Close(handle); !closed) return pal::FailWith(closed, FALSE);
    return TRUE;
}
