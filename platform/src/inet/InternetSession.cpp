/*
 * Keeps the opening settings unchanged and the two time-outs in atomics beside them, so a copy can
 * be taken while another thread sets a time-out.
 */
#include "inet/InternetSession.h"

#include <utility>

namespace pal {

// The time-outs read `base_`, not the moved-from parameter; this relies on `base_` being declared
// first in the class.
InternetSession::InternetSession(RequestSettings settings)
    : base_(std::move(settings)),
      connectTimeoutMs_(base_.connectTimeoutMs),
      receiveTimeoutMs_(base_.receiveTimeoutMs) {}

RequestSettings InternetSession::Settings() const {
    RequestSettings settings = base_;
    settings.connectTimeoutMs = connectTimeoutMs_;
    settings.receiveTimeoutMs = receiveTimeoutMs_;
    return settings;
}

}  // namespace pal
