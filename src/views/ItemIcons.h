// The indicator icons an appointment or a task shows, the same in every
// view: state (reminder, recurrence, check box, importance, span), marks
// (meeting, notes, conflict, sensitivity, links) and category icons.
//
// Collecting runs in two steps: the icon references an item asks for (named
// icons of the image cache, its categories' icons), then the icons resolved
// at a size, where an icon that cannot be had is skipped and does not count.
// Both run on the views' painter threads as well as the UI thread.
#pragma once

#include <vector>

#include "platform/gdi.h"
#include "utilities/DateTime.h"

class COutlookMobilePIMItem;
class COutlookMobileAppointment;
class COutlookMobileTask;

// What to collect, beside the item.
struct CItemIconRequest {
    BOOL withState = TRUE;  // reminder, recurrence (tasks: check box, importance, span too)
    BOOL withMarks = TRUE;  // meeting, notes, conflict, sensitivity, links
    int maxCategoryIcons = 0;
    DATE now = DATE_NONE;  // an appointment ended before now's day shows no reminder or conflict
    // Every icon option counts as on; 1 also counts an appointment as not
    // ended; tasks leave out the open check box, normal importance and span.
    int forced = 0;
    int linkKinds = 0;          // LINKKIND_* of the row
    BOOL noIndicators = FALSE;  // appointments: neither state nor marks
    // Tasks only.
    BOOL showNormalImportance = FALSE;
    BOOL withCheckBox = FALSE;
    BOOL withSpan = FALSE;
    BOOL noMarks = FALSE;
};

// One icon asked for: a named icon, the icon of the item's category at an
// index, or the icon of the no-categories pseudo-category.
struct CItemIconRef {
    enum class Kind { named, category, noCategories };
    Kind kind = Kind::named;
    int index = 0;  // the named icon, or the index into the item's categories

    static CItemIconRef Named(int icon) { return {Kind::named, icon}; }
    bool operator==(const CItemIconRef& other) const { return kind == other.kind && index == other.index; }
};

// At most this many category icons are ever shown for one item.
constexpr int kMaxCategoryIcons = 12;

// The references, in the order they are shown.
std::vector<CItemIconRef> CollectAppointmentIcons(const COutlookMobileAppointment& appointment,
                                                  const CItemIconRequest& request);
std::vector<CItemIconRef> CollectTaskIcons(const COutlookMobileTask& task, const CItemIconRequest& request);
// The category references of an item: each of its categories, or the
// no-categories pseudo-category for an item without any.
std::vector<CItemIconRef> CollectCategoryIcons(const COutlookMobilePIMItem& item);

// Resolves the references at `size` pixels into `out` (at most `max`
// icons, at most `maxCategoryIcons` of them category icons); *firstSize gets
// the first icon's size. The number written. The handles stay the image
// cache's and the category table's.
int ResolveItemIcons(const COutlookMobilePIMItem& item, const std::vector<CItemIconRef>& refs, int size, HICON* out,
                     int max, int maxCategoryIcons, int* firstSize);

// Both steps.
int GetAppointmentIcons(const COutlookMobileAppointment& appointment, const CItemIconRequest& request, int size,
                        HICON* out, int max, int* firstSize);
int GetTaskIcons(const COutlookMobileTask& task, const CItemIconRequest& request, int size, HICON* out, int max,
                 int* firstSize);
int GetCategoryIcons(const COutlookMobilePIMItem& item, int size, HICON* out, int max, int* firstSize);
