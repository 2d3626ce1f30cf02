// Automation's side in every process of the device: the answers to the
// requests of AutomationTopics.h, over the device bus.
//
// Requests come only from processes of the same host user (the bus checks)
// and only these topics are answered; each field is checked. Input is
// pressed through the input router (InputRouter.h), as the host presses it:
// never on the program's threads, never waiting for them.
#pragma once

namespace pal {

class Automation {
public:
    // Starts answering (once; the window manager calls it when the process
    // makes its first window, the host at start).
    static void Serve();
};

}  // namespace pal
