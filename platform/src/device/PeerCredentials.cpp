#include "device/PeerCredentials.h"

#include <sys/socket.h>

namespace pal {

std::optional<PeerCredentials> ReadPeerCredentials(int socket) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials) {
        return std::nullopt;
    }
    return PeerCredentials{credentials.pid, credentials.uid, credentials.gid};
}

bool IsPeerAllowed(const PeerCredentials& peer, uid_t ourUser) {
    // A pid of 0 means the peer lives in another pid namespace: it is not one
    // of this device's processes.
    return peer.uid == ourUser && peer.pid > 0;
}

}  // namespace pal
