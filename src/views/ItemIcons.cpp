/*
 * Chooses an item's icons in two steps. The Collect functions turn the item's state, the icon
 * options and the request into an ordered list of references, without loading an image.
 * ResolveItemIcons then turns that list into handles, dropping what has no image and keeping to
 * the limits. The order of the list is therefore also the priority: when room runs out, the later
 * icons are lost. The Get functions run both steps in one call.
 */
#include "views/ItemIcons.h"

#include "options/AppOptions.h"
#include "pim/CategoryTable.h"
#include "pim/OutlookMobileAppointment.h"
#include "pim/OutlookMobileTask.h"
#include "pim/PimDefs.h"
#include "ui/ImageCache.h"
#include "views/ViewNode.h"
#include "views/ViewServices.h"

namespace {

// An icon option, which counts as on when the icons are forced.
BOOL On(const COptionYesNo& option, int forced) { return forced != 0 || option.IsOn(); }

// -1 stands for no icon, as in LinkIcon; AddNamed drops it, so callers need no test.
int SensitivityIcon(LONG sensitivity) {
    switch (sensitivity) {
        case SENSITIVITY_PERSONAL: return NAMEDICON_PERSONAL;
        case SENSITIVITY_PRIVATE: return NAMEDICON_PRIVATE;
        case SENSITIVITY_CONFIDENTIAL: return NAMEDICON_CONFIDENTIAL;
        default: return -1;
    }
}

// One icon at most for the links of a text: a phone number first, then an
// e-mail address, then a web address.
int LinkIcon(int linkKinds) {
    if (linkKinds & LINKKIND_PHONE) return NAMEDICON_PHONE;
    if (linkKinds & LINKKIND_EMAIL) return NAMEDICON_MAIL;
    if (linkKinds & LINKKIND_WEB) return NAMEDICON_WEB;
    return -1;
}

void AddNamed(std::vector<CItemIconRef>& refs, int icon) {
    if (icon >= 0) refs.push_back(CItemIconRef::Named(icon));
}

// The limit only switches categories on or off here. The counting is left to ResolveItemIcons,
// which alone learns which categories have an icon.
void AddCategories(std::vector<CItemIconRef>& refs, const COutlookMobilePIMItem& item, int maxCategoryIcons) {
    if (maxCategoryIcons <= 0) return;
    for (const CItemIconRef& ref : CollectCategoryIcons(item)) refs.push_back(ref);
}

}  // namespace

// The references hold positions in the item's category list, not names, so they must be resolved
// against the same item with its categories unchanged.
std::vector<CItemIconRef> CollectCategoryIcons(const COutlookMobilePIMItem& item) {
    std::vector<CItemIconRef> refs;
    const int count = item.categories.GetCount();
    if (count == 0) {
        refs.push_back({CItemIconRef::Kind::noCategories, 0});
        return refs;
    }
    for (int i = 0; i < count; ++i) refs.push_back({CItemIconRef::Kind::category, i});
    return refs;
}

std::vector<CItemIconRef> CollectAppointmentIcons(const COutlookMobileAppointment& appointment,
                                                  const CItemIconRequest& request) {
    const CAppOptions& options = *ViewServices().options;
    std::vector<CItemIconRef> refs;
    // Zero leaves each icon to its option and any other value turns the options on. The value 1
    // also switches off the test for ended appointments below.
    const int forced = request.forced;
    // Ended: at or before 00:00 of now's day.
    const BOOL ended =
        request.now != DATE_NONE && forced != 1 && appointment.end <= static_cast<DATE>(DayNumber(request.now));
    // A day number used as a DATE is that day's midnight. With now at 45000.6, an end of 45000.0
    // counts as ended and 45000.4 does not, so today's appointments keep their reminder and
    // conflict icons until the day is over.
    if (request.withState && !request.noIndicators) {
        if (appointment.HasFlag(ITEMFLAG_REMINDER) && !ended && On(options.icon.reminder, forced))
            AddNamed(refs, NAMEDICON_REMINDER);
        // One option governs both recurrence icons; the flag only chooses between them.
        if (appointment.HasFlag(ITEMFLAG_RECURRING) && On(options.icon.recurring, forced))
            AddNamed(refs, appointment.HasFlag(ITEMFLAG_ALTRECURRENCE) ? NAMEDICON_RECUREND : NAMEDICON_RECUR);
    }
    if (request.withMarks && !request.noIndicators) {
        if ((appointment.meetingStatus == 1 || appointment.meetingStatus == 3) && On(options.icon.attendees, forced))
            AddNamed(refs, NAMEDICON_ATTENDEES);
        if (appointment.HasNotes() && On(options.icon.note, forced)) AddNamed(refs, NAMEDICON_NOTE);
        if (appointment.IsConflict() && !ended && On(options.icon.conflict, forced)) AddNamed(refs, NAMEDICON_CONFLICT);
        if (On(options.icon.sensitivity, forced)) AddNamed(refs, SensitivityIcon(appointment.sensitivity));
        // No option governs the link icon: the request's link kinds alone decide.
        AddNamed(refs, LinkIcon(request.linkKinds));
    }
    // Added last and outside both blocks, so neither withState, withMarks nor noIndicators affects
    // the category icons.
    AddCategories(refs, appointment, request.maxCategoryIcons);
    return refs;
}

std::vector<CItemIconRef> CollectTaskIcons(const COutlookMobileTask& task, const CItemIconRequest& request) {
    const CAppOptions& options = *ViewServices().options;
    std::vector<CItemIconRef> refs;
    const int forced = request.forced;
    const BOOL complete = task.IsComplete();
    if (request.withState) {
        // The importance icon belongs to the check box: without withCheckBox neither appears.
        if (request.withCheckBox) {
            if (complete) {
                AddNamed(refs, NAMEDICON_TASK1);
            } else if (forced == 0) {
                AddNamed(refs, NAMEDICON_TASK0);
            }
            if (On(options.icon.priority, forced)) {
                if (task.importance == IMPORTANCE_HIGH) {
                    AddNamed(refs, NAMEDICON_TASKHI);
                } else if (task.importance == IMPORTANCE_LOW) {
                    // Normal importance needs the caller's request as well as the option, and is
                    // left out when icons are forced.
                    AddNamed(refs, NAMEDICON_TASKLOW);
                } else if (request.showNormalImportance && forced == 0) {
                    AddNamed(refs, NAMEDICON_NORMALPRIORITY);
                }
            }
        }
        // Only for tasks whose start and due days differ. Starting on the 10th and due on the
        // 12th, the 10th gives NAMEDICON_MDAY1, the 11th NAMEDICON_MDAY2 and the 12th
        // NAMEDICON_MDAY3.
        if (request.withSpan && forced == 0 && task.startDate != DATE_NONE &&
            DayNumber(task.startDate) != DayNumber(task.dueDate)) {
            const DWORD day = DayNumber(request.now != DATE_NONE ? request.now : Now());
            if (day == DayNumber(task.startDate)) {
                AddNamed(refs, NAMEDICON_MDAY1);
            } else if (day == DayNumber(task.dueDate)) {
                AddNamed(refs, NAMEDICON_MDAY3);
            } else {
                AddNamed(refs, NAMEDICON_MDAY2);
            }
        }
        // A complete task loses its reminder icon unless icons are forced.
        if (task.HasFlag(ITEMFLAG_REMINDER) && (!complete || forced != 0) && On(options.icon.reminder, forced))
            AddNamed(refs, NAMEDICON_REMINDER);
        if (task.HasFlag(ITEMFLAG_RECURRING) && On(options.icon.recurring, forced)) AddNamed(refs, NAMEDICON_RECUR);
    }
    // noMarks takes away this block only; the state icons above do not look at it.
    if (request.withMarks && !request.noMarks) {
        if (task.HasNotes() && On(options.icon.note, forced)) AddNamed(refs, NAMEDICON_NOTE);
        if (On(options.icon.sensitivity, forced)) AddNamed(refs, SensitivityIcon(task.sensitivity));
        // A task's all-day flag marks a team task.
        if (task.HasFlag(ITEMFLAG_ALLDAY) && On(options.icon.teamTask, forced)) AddNamed(refs, NAMEDICON_ATTENDEES);
        AddNamed(refs, LinkIcon(request.linkKinds));
    }
    AddCategories(refs, task, request.maxCategoryIcons);
    return refs;
}

// `out` must have room for `max` handles; the result is how many were filled, from the front and
// without gaps.
int ResolveItemIcons(const COutlookMobilePIMItem& item, const std::vector<CItemIconRef>& refs, int size, HICON* out,
                     int max, int maxCategoryIcons, int* firstSize) {
    const CViewServices& services = ViewServices();
    // A caller's limit can lower the number of category icons but not raise it above
    // kMaxCategoryIcons.
    if (maxCategoryIcons > kMaxCategoryIcons) maxCategoryIcons = kMaxCategoryIcons;
    int count = 0;
    int categories = 0;
    for (const CItemIconRef& ref : refs) {
        if (count >= max) break;
        HICON icon = nullptr;
        int actual = 0;
        switch (ref.kind) {
            case CItemIconRef::Kind::named:
                if (services.images != nullptr) icon = services.images->GetIcon(ref.index, size, &actual);
                break;
            case CItemIconRef::Kind::category:
                // Passes over this reference only, so a named icon further on can still be placed.
                if (categories >= maxCategoryIcons || services.categories == nullptr) continue;
                icon = services.categories->GetIconByName(item.categories.GetItem(ref.index), size, &actual);
                break;
            case CItemIconRef::Kind::noCategories:
                if (categories >= maxCategoryIcons || services.categories == nullptr) continue;
                icon = services.categories->GetSpecialIcon(CCategoryTable::kSpecialNoCategories, size, &actual);
                // A handle reported with no size counts as no icon, as in GetGroupIcon.
                if (actual <= 0) icon = nullptr;
                break;
        }
        // Skipped before anything is counted, so a category without an icon uses up no room: with
        // a limit of 2 and three categories, the first without an icon, the second and third are
        // shown.
        if (icon == nullptr) continue;
        if (ref.kind != CItemIconRef::Kind::named) ++categories;
        // Written only when an icon is placed; with a result of 0 the caller's value stays as it
        // was.
        if (count == 0 && firstSize != nullptr) *firstSize = actual;
        out[count++] = icon;
    }
    return count;
}

int GetAppointmentIcons(const COutlookMobileAppointment& appointment, const CItemIconRequest& request, int size,
                        HICON* out, int max, int* firstSize) {
    return ResolveItemIcons(appointment, CollectAppointmentIcons(appointment, request), size, out, max,
                            request.maxCategoryIcons, firstSize);
}

int GetTaskIcons(const COutlookMobileTask& task, const CItemIconRequest& request, int size, HICON* out, int max,
                 int* firstSize) {
    return ResolveItemIcons(task, CollectTaskIcons(task, request), size, out, max, request.maxCategoryIcons, firstSize);
}

int GetCategoryIcons(const COutlookMobilePIMItem& item, int size, HICON* out, int max, int* firstSize) {
    // `max` serves as both limits, since only category icons are in the list; the cap of
    // kMaxCategoryIcons still applies.
    return ResolveItemIcons(item, CollectCategoryIcons(item), size, out, max, max, firstSize);
}
