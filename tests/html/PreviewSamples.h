// Items the preview page tests build pages of, whether they read the page's
// text or render it.
#pragma once

#include "html/HtmlTaskPreview.h"

namespace previewtest {

// A task with every date and label, categories and a recurrence; no
// reminder and no notes.
inline CTaskPreviewInfo PassportTask() {
    CTaskPreviewInfo info;
    info.subject = u"Renew passport";
    info.completedLabel = u"Completed";
    info.completed = u"No";
    info.startLabel = u"Starts";
    info.start = u"1 December 2026";
    info.dueLabel = u"Due";
    info.due = u"18 December 2026";
    info.categoriesLabel = u"Categories";
    info.categories = u"Personal";
    info.recurrenceLabel = u"Occurs";
    info.recurrence = u"Every 10 years";
    return info;
}

}  // namespace previewtest
