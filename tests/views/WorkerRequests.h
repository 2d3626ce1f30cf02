// A second thread that keeps a view's workers busy while a test's UI thread
// works on the view: it asks for a load (and, when asked, a paint) again and
// again, a millisecond apart and at most 200 times, until it is stopped.
// Stopping joins it, so nothing it asked for comes after the test's checks
// but what the workers had already taken.
#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "views/View.h"

namespace viewstest {

class WorkerRequests {
public:
    enum class Paints { no, too };

    WorkerRequests(CView& view, Paints paints)
        : thread([this, &view, paints] {
              for (int i = 0; i < 200 && !stop; ++i) {
                  view.RequestReload();
                  if (paints == Paints::too) view.RequestRepaint();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~WorkerRequests() { Stop(); }
    WorkerRequests(const WorkerRequests&) = delete;
    WorkerRequests& operator=(const WorkerRequests&) = delete;

    void Stop() {
        stop = true;
        if (thread.joinable()) thread.join();
    }

private:
    std::atomic<bool> stop{false};
    std::thread thread;
};

}  // namespace viewstest
