// What each list view of the process shows, kept where automation reads it
// from its own thread: the list views publish a copy after every message
// that changed their items, states or scrolling, since their items belong
// to their own thread and automation never waits for it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace pal {

struct ListViewSnapshot {
    int count = 0;  // every item, published or not
    int top = 0;    // the first row shown
    int focused = -1;
    std::vector<int> selected;
    // The texts of the first items, up to kPublishedRows: per row its
    // sub-items' texts joined by tabs. Texts the parent gives when drawing
    // (LPSTR_TEXTCALLBACK) are empty here.
    std::vector<std::u16string> rows;
};

class ListViewRows {
public:
    static constexpr std::size_t kPublishedRows = 500;

    static void Publish(HWND list, ListViewSnapshot snapshot);
    static void Forget(HWND list);
    // Every list view's last publication, by window.
    static std::vector<std::pair<HWND, ListViewSnapshot>> All();
};

}  // namespace pal
