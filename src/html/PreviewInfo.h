// The texts of one appointment or task as its preview page shows them. The
// texts are borrowed: they must outlive the page's building; a null or empty
// text is absent and leaves its row out.
#pragma once

#include <vector>

#include "platform/types.h"

struct CAttendeeText {
    const WCHAR* name = nullptr;
    const WCHAR* email = nullptr;
};

struct CApptPreviewInfo {
    static constexpr int kIconCount = 5;

    const WCHAR* subject = nullptr;
    const WCHAR* recurrenceLabel = nullptr;
    const WCHAR* recurrence = nullptr;
    const WCHAR* location = nullptr;
    const WCHAR* time = nullptr;  // may hold CR LF
    const WCHAR* reminderLabel = nullptr;
    const WCHAR* reminder = nullptr;
    const WCHAR* categoriesLabel = nullptr;
    const WCHAR* categories = nullptr;
    const WCHAR* attendeesLabel = nullptr;
    std::vector<CAttendeeText> attendees;
    const WCHAR* statusLabel = nullptr;
    const WCHAR* status = nullptr;
    const WCHAR* notes = nullptr;
    const WCHAR* icons[kIconCount] = {};  // picture file paths, in order; the first absent one ends them
};

struct CTaskPreviewInfo {
    static constexpr int kIconCount = 5;

    const WCHAR* subject = nullptr;
    const WCHAR* recurrenceLabel = nullptr;
    const WCHAR* recurrence = nullptr;
    const WCHAR* completedLabel = nullptr;
    const WCHAR* completed = nullptr;
    const WCHAR* startLabel = nullptr;
    const WCHAR* start = nullptr;
    const WCHAR* dueLabel = nullptr;
    const WCHAR* due = nullptr;
    const WCHAR* categoriesLabel = nullptr;
    const WCHAR* categories = nullptr;
    const WCHAR* reminderLabel = nullptr;
    const WCHAR* reminder = nullptr;
    const WCHAR* notes = nullptr;
    const WCHAR* icons[kIconCount] = {};
};
