// GetDateFormatW and GetTimeFormatW.
#include "locale/DateTimePicture.h"
#include "locale/LocaleData.h"
#include "locale/OutputBuffer.h"
#include "platform/kernel.h"
#include "platform/locale.h"
#include "runtime/CivilDate.h"

namespace {

// Gives 0 back, the failure result of both functions, so a check can set the last error and leave
// in one statement.
int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace

// The checks run in a fixed order (buffer, flags, locale, date), and the first one to fail decides
// the last error.
int GetDateFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCWSTR picture, LPWSTR out, int outMax) {
    constexpr DWORD kPictureFlags = DATE_SHORTDATE | DATE_LONGDATE | DATE_YEARMONTH;
    constexpr DWORD kKnownFlags =
        kPictureFlags | DATE_USE_ALT_CALENDAR | DATE_LTRREADING | DATE_RTLREADING | LOCALE_NOUSEROVERRIDE;
    if (outMax < 0 || (outMax > 0 && !out)) return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~kKnownFlags) return Fail(ERROR_INVALID_FLAGS);
    const DWORD chosen = flags & kPictureFlags;
    // Taking away the lowest set bit leaves something over only when two or more were set: 1 & 0
    // is 0, but 3 & 2 is 2. No bit at all passes too and ends in the short date below.
    if (chosen & (chosen - 1)) return Fail(ERROR_INVALID_FLAGS);  // more than one picture asked for
    // A caller's picture leaves nothing for these flags to choose.
    if (picture && (chosen || (flags & LOCALE_NOUSEROVERRIDE))) return Fail(ERROR_INVALID_FLAGS);
    // The pointer must live until the text is made, because pictureText may be a view into this
    // object's strings.
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) return Fail(ERROR_INVALID_PARAMETER);

    SYSTEMTIME value;
    if (date) {
        value = *date;
    } else {
        GetLocalTime(&value);
    }
    // The dates a FILETIME can hold; the weekday is worked out from the date.
    if (value.wYear < 1601 || value.wYear > 30827 || value.wMonth < 1 || value.wMonth > 12 || value.wDay < 1 ||
        value.wDay > pal::DaysInMonth(value.wYear, value.wMonth))
        return Fail(ERROR_INVALID_PARAMETER);

    std::u16string_view pictureText;
    if (picture) {
        pictureText = picture;
    } else if (chosen == DATE_LONGDATE) {
        pictureText = locale->longDate;
    } else if (chosen == DATE_YEARMONTH) {
        pictureText = locale->yearMonth;
    } else {
        pictureText = locale->shortDate;
    }
    return pal::CopyTerminated(pal::FormatDatePicture(*locale, value, pictureText), out, outMax);
}

// Unlike the date flags, which at most choose a picture, the time flags are passed on to the
// formatter, so they also shape a picture the caller supplies.
int GetTimeFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* time, LPCWSTR picture, LPWSTR out, int outMax) {
    constexpr DWORD kKnownFlags =
        TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;
    if (outMax < 0 || (outMax > 0 && !out)) return Fail(ERROR_INVALID_PARAMETER);
    if (flags & ~kKnownFlags) return Fail(ERROR_INVALID_FLAGS);
    if (picture && (flags & LOCALE_NOUSEROVERRIDE)) return Fail(ERROR_INVALID_FLAGS);
    std::shared_ptr<const pal::LocaleData> locale = pal::LocaleFor(lcid);
    if (!locale) return Fail(ERROR_INVALID_PARAMETER);

    SYSTEMTIME value;
    if (time) {
        value = *time;
    } else {
        GetLocalTime(&value);
    }
    // The date fields go unchecked because a time picture reads none of them. The upper limits are
    // inclusive, so 23:59:59.999 passes and a second of 60 is refused.
    if (value.wHour > 23 || value.wMinute > 59 || value.wSecond > 59 || value.wMilliseconds > 999)
        return Fail(ERROR_INVALID_PARAMETER);
    // The cast keeps both branches from meeting in a temporary std::u16string, which would leave
    // the view dangling after this statement.
    const std::u16string_view pictureText = picture ? std::u16string_view(picture) : locale->timeFormat;
    return pal::CopyTerminated(pal::FormatTimePicture(*locale, value, pictureText, flags), out, outMax);
}
