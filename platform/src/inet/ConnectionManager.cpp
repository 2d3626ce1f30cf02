// The connection manager of a device that is always connected: every address
// maps to the one Internet network, a connection is had at once, and it
// carries the proxy the environment names.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kernel/HandleTable.h"
#include "platform/inet.h"
#include "runtime/Utf.h"

const GUID IID_ConnPrv_IProxyExtension = {0xAF96B0BD, 0xA481, 0x482C, {0xA0, 0x94, 0xA8, 0x44, 0x87, 0x67, 0xA0, 0xC0}};

namespace {

const GUID kInternetNetwork = {0x436EF144, 0xB4FB, 0x4863, {0xA0, 0x41, 0x8F, 0x90, 0x5A, 0x62, 0xC5, 0x72}};

// What a connection handle stands for. The proxy is read once, when the connection is made, so a
// later change of the environment does not alter an open connection.
class Connection : public pal::KernelObject {
public:
    explicit Connection(std::string proxy) : proxy_(std::move(proxy)) {}
    const std::string& proxy() const { return proxy_; }

private:
    const std::string proxy_;
};

// "http://proxy.example:3128/" -> "proxy.example:3128"; "" without one.
std::string ProxyFromEnvironment() {
    // The lower-case name wins when both are set. A variable that is set but empty counts as
    // missing, and the next name is tried.
    for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string proxy = value;
        // A value without a scheme, such as "proxy.example:3128", passes through unchanged.
        if (const size_t scheme = proxy.find("://"); scheme != std::string::npos) proxy.erase(0, scheme + 3);
        while (!proxy.empty() && proxy.back() == '/') proxy.pop_back();
        return proxy;
    }
    return {};
}

}  // namespace

HRESULT ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index) {
    if (!url || !network) return E_INVALIDARG;
    *network = kInternetNetwork;
    if (index) *index = 0;
    return S_OK;
}

HRESULT ConnMgrEstablishConnectionSync(CONNMGR_CONNECTIONINFO* info, HANDLE* connection, DWORD, DWORD* status) {
    // The structure's size must match exactly; no other field of it is looked at.
    if (!info || !connection || info->cbSize != sizeof(CONNMGR_CONNECTIONINFO)) return E_INVALIDARG;
    *connection = pal::HandleTable::Insert(std::make_shared<Connection>(ProxyFromEnvironment()));
    if (status) *status = CONNMGR_STATUS_CONNECTED;
    return S_OK;
}

HRESULT ConnMgrProviderMessage(HANDLE handle, const GUID* provider, DWORD*, DWORD, DWORD, PBYTE params,
                               ULONG paramsSize) {
    auto connection = pal::HandleTable::Get<Connection>(handle);
    if (!connection || !provider) return E_INVALIDARG;
    if (!(*provider == IID_ConnPrv_IProxyExtension)) return E_NOINTERFACE;
    // Without a proxy the connection answers just as it does for an unknown provider, so the
    // caller sees the proxy extension as not offered.
    if (connection->proxy().empty()) return E_NOINTERFACE;
    if (!params || paramsSize < sizeof(PROXY_CONFIG)) return E_INVALIDARG;
    PROXY_CONFIG config{};
    // params is a byte pointer with no promised alignment, so the structure is copied out, changed
    // and copied back. Fields not set below return to the caller as they came.
    std::memcpy(&config, params, sizeof config);
    const std::u16string server = pal::FromUtf8(connection->proxy());
    // `>=` keeps a place for the terminator: an array of N characters takes a name of at most N -
    // 1. A longer name is refused instead of cut, and params is left untouched.
    if (server.size() >= std::size(config.szProxyServer)) return E_INVALIDARG;
    std::memcpy(config.szProxyServer, server.c_str(), (server.size() + 1) * sizeof(WCHAR));
    config.dwType = CONNMGR_FLAG_PROXY_HTTP;
    config.dwEnable = TRUE;
    std::memcpy(params, &config, sizeof config);
    return S_OK;
}

HRESULT ConnMgrReleaseConnection(HANDLE handle, LONG) {
    // The handle must resolve to a Connection first, so this call does not close a handle to
    // another kind of kernel object.
    if (!pal::HandleTable::Get<Connection>(handle)) return E_INVALIDARG;
    return pal::HandleTable::Close(handle) ? S_OK : E_INVALIDARG;
}
