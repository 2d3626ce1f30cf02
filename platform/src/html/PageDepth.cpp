/*
 * Keeps its own stack of pending elements, so a deep tree uses heap memory and not the call stack,
 * and stops at the first element past a limit.
 */
#include "html/PageDepth.h"

#include <cstring>
#include <vector>

namespace pal::html {

bool NestsTooDeep(const litehtml::element::ptr& root, int maxDepth) {
    struct Pending {
        litehtml::element::ptr element;
        int depth;
        int tables;
    };
    std::vector<Pending> pending{{root, 0, 0}};
    while (!pending.empty()) {
        Pending at = std::move(pending.back());
        pending.pop_back();
        const char* tag = at.element->get_tagName();
        // A table counts itself; children inherit the count, so only nested tables add up, not
        // neighbours.
        if (tag && std::strcmp(tag, "table") == 0) ++at.tables;
        if (at.depth > maxDepth || at.tables > kMaxTableNesting) return true;
        const int children = static_cast<int>(at.element->get_children_count());
        for (int i = 0; i < children; ++i) pending.push_back({at.element->get_child(i), at.depth + 1, at.tables});
    }
    return false;
}

}  // namespace pal::html
