// The connection manager of a device that is always connected.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/inet.h"

namespace {

// A connection is asked for the way a program does it: an address is mapped to a network, the
// network goes into a request record, and a handle comes back at once with the status connected.
// The tests then release that handle, ask it for the proxy, or send a malformed record. The proxy
// comes from the process environment, so the tests that depend on it set or clear the variables
// before they connect.
HANDLE Connect() {
    GUID network{};
    EXPECT_EQ(ConnMgrMapURL(u"http://example.com/update.txt", &network, nullptr), S_OK);
    CONNMGR_CONNECTIONINFO info{};
    info.cbSize = sizeof info;
    info.dwParams = CONNMGR_PARAM_GUIDDESTNET;
    info.dwFlags = CONNMGR_FLAG_PROXY_HTTP;
    info.dwPriority = CONNMGR_PRIORITY_USERINTERACTIVE;
    info.guidDestNet = network;
    HANDLE connection = nullptr;
    DWORD status = 0;
    EXPECT_EQ(ConnMgrEstablishConnectionSync(&info, &connection, 25000, &status), S_OK);
    EXPECT_EQ(status, CONNMGR_STATUS_CONNECTED);
    return connection;
}

TEST(ConnectionManagerTest, ConnectionIsHadAtOnceAndReleased) {
    HANDLE connection = Connect();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(ConnMgrReleaseConnection(connection, 1), S_OK);
    // The first release ends the handle, so a second one is refused rather than ignored.
    EXPECT_EQ(ConnMgrReleaseConnection(connection, 1), E_INVALIDARG);
}

TEST(ConnectionManagerTest, WrongRecordSizeIsRefused) {
    CONNMGR_CONNECTIONINFO info{};
    // The record states its own size; 4 bytes too few must be refused, with the handle left null.
    info.cbSize = sizeof info - 4;
    HANDLE connection = nullptr;
    EXPECT_EQ(ConnMgrEstablishConnectionSync(&info, &connection, 25000, nullptr), E_INVALIDARG);
    EXPECT_EQ(connection, nullptr);
}

TEST(ConnectionManagerTest, DirectConnectionHasNoProxy) {
    // The machine running the tests may have a proxy set under either spelling, so both are
    // cleared.
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    HANDLE connection = Connect();
    PROXY_CONFIG proxy{};
    EXPECT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                     reinterpret_cast<PBYTE>(&proxy), sizeof proxy),
              E_NOINTERFACE);
    ConnMgrReleaseConnection(connection, 1);
}

TEST(ConnectionManagerTest, ProxyOfTheEnvironmentIsTheConnections) {
    setenv("http_proxy", "http://proxy.test:3128/", 1);
    HANDLE connection = Connect();
    PROXY_CONFIG proxy{};
    ASSERT_EQ(ConnMgrProviderMessage(connection, &IID_ConnPrv_IProxyExtension, nullptr, 0, 0,
                                     reinterpret_cast<PBYTE>(&proxy), sizeof proxy),
              S_OK);
    // Host and port are all that is left of the address: the scheme in front and the slash at the
    // end are removed.
    EXPECT_EQ(std::u16string(proxy.szProxyServer), u"proxy.test:3128");
    EXPECT_TRUE(proxy.dwEnable);
    ConnMgrReleaseConnection(connection, 1);
}

// Callers pass the record's size along with its address, so a changed field would break the
// agreement.
TEST(ConnectionManagerTest, ProxyRecordIsTheSizeTheProgramPasses) { EXPECT_EQ(sizeof(PROXY_CONFIG), 1288u); }

}  // namespace
