// The Internet client: HTTP and HTTPS requests read as a stream, and the
// connection manager that hands out the network they travel on.
//
// HINTERNET values are kernel-style handles of their own (a session, or a
// request opened in it); InternetCloseHandle closes either. Closing a request
// from another thread ends a read that is blocked on it, which then fails with
// ERROR_INTERNET_OPERATION_CANCELLED. Only http and https addresses are opened.
#pragma once

#include "platform/types.h"

typedef void* HINTERNET;

constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;  // proxy from the environment
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;

constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_RAW_DATA = 0x40000000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;

// Options of InternetSetOptionW, in milliseconds as a DWORD. Set on a session
// they apply to the requests opened in it afterwards; set on a request, to its
// next reads. The receive time-out bounds how long a read waits for data.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;

constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;
constexpr DWORD HTTP_QUERY_STATUS_TEXT = 20;
constexpr DWORD HTTP_QUERY_FLAG_NUMBER = 0x20000000;

constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_HTTP_HEADER_NOT_FOUND = 12150;

// A session. `proxy` is used only with INTERNET_OPEN_TYPE_PROXY ("host:port").
HINTERNET InternetOpenW(LPCWSTR agent, DWORD accessType, LPCWSTR proxy, LPCWSTR proxyBypass, DWORD flags);
inline constexpr auto& InternetOpen = InternetOpenW;

// Sends the request and waits until the response's headers are in (redirects
// followed); an answer with an error status still opens. Null with the last
// error set when the address cannot be reached in the connect time-out (25 s
// unless set) or no headers come within the receive time-out (30 s unless set).
HINTERNET InternetOpenUrlW(HINTERNET session, LPCWSTR url, LPCWSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context);
inline constexpr auto& InternetOpenUrl = InternetOpenUrlW;

// Reads what has come of the body, at most `toRead` bytes, waiting for at
// least one byte; *read 0 with TRUE means the body has ended. A read may
// return less than asked even when more follows.
BOOL InternetReadFile(HINTERNET request, LPVOID buffer, DWORD toRead, LPDWORD read);

// The last response this thread opened or read from: *error its status code,
// the text its status line ("HTTP/1.1 404 Not Found"). *length is the buffer's size in
// characters on the way in and the text's length on the way out; a buffer too
// small fails with ERROR_INSUFFICIENT_BUFFER and the length needed.
BOOL InternetGetLastResponseInfoW(LPDWORD error, LPWSTR buffer, LPDWORD length);
inline constexpr auto& InternetGetLastResponseInfo = InternetGetLastResponseInfoW;

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length);
inline constexpr auto& InternetSetOption = InternetSetOptionW;

// HTTP_QUERY_STATUS_CODE, HTTP_QUERY_CONTENT_LENGTH (as text, or as a DWORD
// with HTTP_QUERY_FLAG_NUMBER) and HTTP_QUERY_STATUS_TEXT. *length is in bytes.
// A response without a length fails with ERROR_HTTP_HEADER_NOT_FOUND.
BOOL HttpQueryInfoW(HINTERNET request, DWORD infoLevel, LPVOID buffer, LPDWORD length, LPDWORD index);
inline constexpr auto& HttpQueryInfo = HttpQueryInfoW;

BOOL InternetCloseHandle(HINTERNET handle);

// The connection manager. The device is always connected: a connection is
// handed out at once for any address, and carries the device's proxy when
// the environment names one (http_proxy, https_proxy).
constexpr DWORD CONNMGR_PARAM_GUIDDESTNET = 0x1;
constexpr DWORD CONNMGR_FLAG_PROXY_HTTP = 0x1;
constexpr DWORD CONNMGR_PRIORITY_USERINTERACTIVE = 0x8000;

constexpr DWORD CONNMGR_STATUS_CONNECTED = 0x10;

struct CONNMGR_CONNECTIONINFO {
    DWORD cbSize;
    DWORD dwParams;
    DWORD dwFlags;
    DWORD dwPriority;
    BOOL bExclusive;
    BOOL bDisabled;
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
    ULONG ulMaxCost;
    ULONG ulMinRcvBw;
    ULONG ulMaxConnLatency;
};

// The connection's proxy: ConnMgrProviderMessage with IID_ConnPrv_IProxyExtension.
struct PROXY_CONFIG {
    DWORD dwType;
    BOOL dwEnable;
    WCHAR szProxyServer[256];  // "host:port"
    WCHAR szUsername[128];
    WCHAR szPassword[128];
    WCHAR szProxyOverride[64];
    WCHAR szExtraInfo[64];
};

extern const GUID IID_ConnPrv_IProxyExtension;

// The destination network of an address; *index may be null.
HRESULT ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index);
HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD timeout, DWORD* status);
// E_NOINTERFACE (no proxy) when the connection reaches the network directly.
HRESULT ConnMgrProviderMessage(HANDLE connection, const GUID* provider, DWORD* index, DWORD msg1, DWORD msg2,
                               PBYTE params, ULONG paramsSize);
// `cache` (keep the connection for a later request) changes nothing here.
HRESULT ConnMgrReleaseConnection(HANDLE connection, LONG cache);
