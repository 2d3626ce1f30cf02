/*
 * Keeps the message boxes now open in a locked process-wide list, and turns button results into
 * names and back. Answer checks a choice against that list and then posts it to the box's window,
 * so the caller does not wait for the box to act on it.
 */
#include "user/OpenMessageBoxes.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "user/MessagePump.h"

namespace pal {

namespace {

struct Boxes {
    std::mutex lock;
    std::vector<OpenMessageBox> open;
};

Boxes& TheBoxes() {
    static Boxes* boxes = new Boxes;  // used until the process ends
    return *boxes;
}

struct ButtonName {
    int result;
    const char* name;
};
constexpr ButtonName kButtonNames[] = {{IDOK, "ok"},       {IDCANCEL, "cancel"}, {IDABORT, "abort"},
                                       {IDRETRY, "retry"}, {IDIGNORE, "ignore"}, {IDYES, "yes"},
                                       {IDNO, "no"}};

}  // namespace

void OpenMessageBoxes::Add(const OpenMessageBox& box) {
    Boxes& boxes = TheBoxes();
    std::lock_guard<std::mutex> guard(boxes.lock);
    boxes.open.push_back(box);
}

void OpenMessageBoxes::Remove(HWND box) {
    Boxes& boxes = TheBoxes();
    std::lock_guard<std::mutex> guard(boxes.lock);
    boxes.open.erase(
        std::remove_if(boxes.open.begin(), boxes.open.end(), [box](const OpenMessageBox& b) { return b.box == box; }),
        boxes.open.end());
}

std::vector<OpenMessageBox> OpenMessageBoxes::List() {
    Boxes& boxes = TheBoxes();
    std::lock_guard<std::mutex> guard(boxes.lock);
    return boxes.open;
}

bool OpenMessageBoxes::Answer(HWND box, int result) {
    {
        Boxes& boxes = TheBoxes();
        std::lock_guard<std::mutex> guard(boxes.lock);
        auto it =
            std::find_if(boxes.open.begin(), boxes.open.end(), [box](const OpenMessageBox& b) { return b.box == box; });
        if (it == boxes.open.end()) return false;
        // Only a button the box really has is accepted: one with IDYES and IDNO refuses IDOK.
        if (std::find(it->buttons.begin(), it->buttons.end(), result) == it->buttons.end()) return false;
    }
    // Posted after the list's lock is released, so that lock is never held while a queue's is
    // taken. If the box goes away in between, PostToWindow returns false.
    return PostToWindow(box, kAnswerMessage, static_cast<WPARAM>(result), 0);
}

const char* MessageBoxButtonName(int result) {
    for (const ButtonName& b : kButtonNames) {
        if (b.result == result) return b.name;
    }
    return "";
}

int MessageBoxButtonFromName(const std::string& name) {
    std::string lower;
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const ButtonName& b : kButtonNames) {
        if (lower == b.name) return b.result;
    }
    // 0 is no button's result in the table, so it can stand for an unknown name.
    return 0;
}

}  // namespace pal
