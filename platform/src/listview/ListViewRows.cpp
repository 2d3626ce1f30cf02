/*
 * Holds the latest snapshot of each list view in one map under one mutex; readers get copies, so
 * they use them without the lock.
 */
#include "listview/ListViewRows.h"

#include <map>
#include <mutex>

namespace pal {

namespace {

struct Published {
    std::mutex lock;
    std::map<HWND, ListViewSnapshot> lists;
};

Published& Lists() {
    // Allocated and not deleted, so threads still running while the process exits find the map and
    // its mutex intact.
    static Published* published = new Published;
    return *published;
}

}  // namespace

void ListViewRows::Publish(HWND list, ListViewSnapshot snapshot) {
    Published& published = Lists();
    std::lock_guard<std::mutex> guard(published.lock);
    published.lists[list] = std::move(snapshot);
}

void ListViewRows::Forget(HWND list) {
    Published& published = Lists();
    std::lock_guard<std::mutex> guard(published.lock);
    published.lists.erase(list);
}

std::vector<std::pair<HWND, ListViewSnapshot>> ListViewRows::All() {
    Published& published = Lists();
    std::lock_guard<std::mutex> guard(published.lock);
    return {published.lists.begin(), published.lists.end()};
}

}  // namespace pal
