// Who is at the other end of a local socket, as the host kernel vouches for
// it (SO_PEERCRED: recorded when the connection was made, not claimed by the
// peer).
#pragma once

#include <sys/types.h>

#include <optional>

namespace pal {

struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

std::optional<PeerCredentials> ReadPeerCredentials(int socket);

// The device bus talks only to processes of its own user: another user's
// process may neither post to our windows nor read our automation.
bool IsPeerAllowed(const PeerCredentials& peer, uid_t ourUser);

}  // namespace pal
