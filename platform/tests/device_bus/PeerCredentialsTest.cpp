/*
 * Checks who may talk over a Unix socket: first the rule alone, on made-up credentials, then the
 * credentials the kernel reports for a real socket pair.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "device/PeerCredentials.h"
#include "device/UniqueFd.h"

namespace {

TEST(PeerCredentialsTest, OnlyProcessesOfOurOwnUserAreAllowed) {
    struct Row {
        const char* edge;
        pal::PeerCredentials peer;
        uid_t us;
        bool allowed;
    };
    // Credentials are pid, uid and gid. Only the uid has to match, even for root, but pid 0 is
    // refused although its uid matches.
    const Row rows[] = {
        {"same user", {1234, 1000, 1000}, 1000, true},
        {"same user, other group", {1234, 1000, 50}, 1000, true},
        {"another user", {1234, 1001, 1000}, 1000, false},
        {"root asking a user", {1234, 0, 0}, 1000, false},
        {"nobody asking root", {1234, 65534, 65534}, 0, false},
        {"a process of another pid namespace", {0, 1000, 1000}, 1000, false},
    };
    for (const Row& row : rows) EXPECT_EQ(pal::IsPeerAllowed(row.peer, row.us), row.allowed) << row.edge;
}

TEST(PeerCredentialsTest, TheKernelReportsTheConnectedProcess) {
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    pal::UniqueFd a(ends[0]);
    pal::UniqueFd b(ends[1]);
    auto peer = pal::ReadPeerCredentials(a.Get());
    ASSERT_TRUE(peer.has_value());
    // This process made both ends of the pair, so the peer it sees is itself.
    EXPECT_EQ(peer->pid, ::getpid());
    EXPECT_EQ(peer->uid, ::geteuid());
    EXPECT_TRUE(pal::IsPeerAllowed(*peer, ::geteuid()));
    EXPECT_FALSE(pal::ReadPeerCredentials(-1).has_value());
}

}  // namespace
