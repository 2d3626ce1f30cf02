/*
 * Opens an HTTP address through the connection manager and WinINet, and reads its response into a
 * caller's buffer. OpenUrlConnection goes from network connection to proxy, session and request,
 * each step needing the one before. CUrlConnection has no destructor, so whoever opens one must
 * call Close, as ReadUrl does after its read loop.
 */
#include "utilities/UrlConnection.h"

#include "platform/crt.h"
#include "platform/kernel.h"

namespace {

constexpr int kMaxAddress = 1024;
constexpr DWORD kConnectTimeoutMs = 25000;
constexpr DWORD kOpenFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_RAW_DATA | INTERNET_FLAG_NO_CACHE_WRITE;

// The connection's proxy into `proxy` (at most 256 characters); FALSE when it
// has none or the question failed, which both mean a direct session.
BOOL GetConnectionProxy(HANDLE connection, WCHAR (&proxy)[256]) {
    PROXY_CONFIG config{};
    const HRESULT hr = ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                              reinterpret_cast<PBYTE>(&config), sizeof config);
    if (FAILED(hr) || !config.szProxyServer[0]) return FALSE;
    // wcsncpy adds no terminator when the name fills all 255 characters, hence the next line.
    wcsncpy(proxy, config.szProxyServer, 255);
    proxy[255] = 0;
    return TRUE;
}

}  // namespace

// Null handles are skipped, so this also cleans up a half-opened connection and can be called
// twice.
void CUrlConnection::Close() {
    if (request) InternetCloseHandle(request);
    if (session) InternetCloseHandle(session);
    if (connection) ConnMgrReleaseConnection(connection, 1);
    request = nullptr;
    session = nullptr;
    connection = nullptr;
}

BOOL OpenUrlConnection(LPCWSTR address, BOOL addScheme, CUrlConnection* connection) {
    if (!address || !connection) return FALSE;
    *connection = CUrlConnection{};

    WCHAR url[kMaxAddress + 1];
    if (addScheme) {
        _snwprintf(url, kMaxAddress + 1, u"http://%s", address);
    } else {
        wcsncpy(url, address, kMaxAddress);
    }
    url[kMaxAddress] = 0;

    CUrlConnection opened;
    CONNMGR_CONNECTIONINFO info{};
    info.cbSize = sizeof info;
    info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
    info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    if (FAILED(ConnMgrMapURL(url, &info.guidDestNet, nullptr))) return FALSE;
    DWORD status = 0;
    if (FAILED(ConnMgrEstablishConnectionSync(&info, &opened.connection, kConnectTimeoutMs, &status)) ||
        !opened.connection)
        return FALSE;

    WCHAR proxy[256] = {};
    const BOOL viaProxy = GetConnectionProxy(opened.connection, proxy);
    opened.session = InternetOpenW(u"Agent name", viaProxy ? INTERNET_OPEN_TYPE_PROXY : INTERNET_OPEN_TYPE_DIRECT,
                                   viaProxy ? proxy : nullptr, nullptr, 0);
    if (opened.session) opened.request = InternetOpenUrlW(opened.session, url, nullptr, 0, kOpenFlags, 0);
    // Also catches a failed session, which leaves the request null.
    if (!opened.request) {
        opened.Close();
        return FALSE;
    }
    *connection = opened;
    return TRUE;
}

BOOL ReadUrl(LPCWSTR address, BYTE* buffer, DWORD* size, BOOL addScheme) {
    if (!buffer || !size) return FALSE;
    // *size carries the capacity in and the count out; it is zeroed at once so that a failed open
    // reports 0 bytes.
    const DWORD capacity = *size;
    *size = 0;
    CUrlConnection connection;
    if (!OpenUrlConnection(address, addScheme, &connection)) return FALSE;

    // One read may bring only part of the response: read until it ends.
    DWORD total = 0;
    BOOL ended = FALSE;
    for (;;) {
        DWORD read = 0;
        if (total == capacity) {
            // Full: the response must end here, or it does not fit.
            BYTE probe = 0;
            // With a capacity of 100, a 100-byte response gives a probe of 0 bytes and succeeds; a
            // 101-byte one yields a byte and fails, with *size at 100.
            ended = InternetReadFile(connection.request, &probe, 1, &read) && read == 0;
            break;
        }
        if (!InternetReadFile(connection.request, buffer + total, capacity - total, &read)) break;
        // A successful read of 0 bytes is how WinINet signals the end of the response.
        if (read == 0) {
            ended = TRUE;
            break;
        }
        total += read;
    }
    connection.Close();
    *size = total;
    return ended && total > 0;
}
