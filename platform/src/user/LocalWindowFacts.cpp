// Facts of this process's windows, as other processes and automation see
// them.
#include "platform/kernel.h"
#include "user/InputState.h"
#include "user/RemoteWindows.h"
#include "user/WindowHandle.h"
#include "user/WindowTree.h"

namespace pal {

namespace {

// Call with the screen lock held: it guards the focus field read here and keeps the window, its
// parent and its children from changing during the read.
WindowFacts FactsOf(const WindowTree& tree, const Window& w) {
    WindowFacts facts;
    facts.window = w.handle;
    facts.processId = ThisProcessId();
    facts.threadId = w.threadId;
    facts.className = w.windowClass->name;
    facts.text = w.text;
    facts.style = w.style;
    facts.exStyle = w.exStyle;
    facts.id = w.id;
    facts.visible = tree.IsShown(&w);
    facts.focused = InputState::Instance().focus == w.handle;
    facts.parent = w.parent ? w.parent->handle : nullptr;
    facts.owner = w.owner;
    // Null for a window with no children, where front() would be undefined.
    facts.firstChild = w.children.empty() ? nullptr : w.children.front()->handle;
    facts.rect = tree.WindowRectOnScreen(&w);
    return facts;
}

}  // namespace

// An unknown handle gives an empty result and sets no error here.
std::optional<WindowFacts> DescribeLocalWindow(HWND window) {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    const Window* w = tree.Get(window);
    if (!w) return std::nullopt;
    return FactsOf(tree, *w);
}

std::vector<WindowFacts> LocalTopLevelWindows() {
    WindowTree& tree = WindowTree::Instance();
    // One hold of the lock covers the whole walk, so the list shows a single moment of the tree.
    Screen::Lock held = tree.Hold();
    std::vector<WindowFacts> all;
    for (const Window* w : tree.TopLevel()) all.push_back(FactsOf(tree, *w));
    return all;
}

std::vector<WindowFacts> LocalWindows() {
    WindowTree& tree = WindowTree::Instance();
    Screen::Lock held = tree.Hold();
    std::vector<WindowFacts> all;
    tree.ForEach([&](Window* w) { all.push_back(FactsOf(tree, *w)); });
    return all;
}

}  // namespace pal
