// Whether the host shows the device on a display. The layer hands things to
// the host's desktop (a web address to the host's browser) only when it does;
// otherwise, as in tests and headless runs, such things are only recorded.
// Off until the host turns it on.
#pragma once

namespace pal {

void SetHostUsesDisplay(bool usesDisplay);
bool HostUsesDisplay();

}  // namespace pal
