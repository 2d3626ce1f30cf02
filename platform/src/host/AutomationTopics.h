// Automation's requests over the device bus (DeviceBus.h): the topics every
// process with windows answers, and their payloads (BusPayloadWriter).
// palvero-device sends them; tests may too.
#pragma once

#include <cstdint>

namespace pal::automation {

// -> U32 width, U32 height, then width * height U32 pixels (0x00RRGGBB), rows
//    from the top: the process's screen as a person sees it.
constexpr const char* kScreen = "auto.screen";
// U32 action (kStylusDown, kStylusMove, kStylusUp), I64 x, I64 y (screen) -> U32 status
constexpr const char* kStylus = "auto.stylus";
// U32 virtual key, U32 down (1) or up (0), U32 character (0: none) -> U32 status
constexpr const char* kKey = "auto.key";
// Wide text: each character pressed and released -> U32 status
constexpr const char* kText = "auto.text";
// U32 side (0 left, 1 right): the soft key pressed and released -> U32 status
constexpr const char* kSoftKey = "auto.softkey";
// -> U32 count, then per window, parents before children, topmost first:
//    U64 handle, U32 process, U32 thread, Wide class, Wide text, U32 style,
//    U32 extended style, I64 id, U32 flags (kWindowVisible...), U64 parent,
//    U64 owner, I64 left, I64 top, I64 right, I64 bottom (screen)
constexpr const char* kWindows = "auto.windows";
// -> U32 count, then per list view ("SysListView32"): U64 handle, U32 items,
//    I64 top row, I64 focused item (-1: none), U32 selected count, I64 each
//    selected item, U32 rows, Wide each row (its sub-items' texts joined by
//    tabs; the first 500 items only)
constexpr const char* kListViews = "auto.listviews";
// -> U32 count, then per window that has automation properties
//    (SetWindowAutomationProperty): U64 handle, U32 property count, then
//    Wide name and Wide value of each, by name
constexpr const char* kProperties = "auto.properties";
// -> U32 1 when the process has nothing left to do (Idle.h), else 0
constexpr const char* kIdle = "auto.idle";
// -> U32 count, then per open message box, oldest first: U64 box, Wide
//    caption, Wide text, U32 type, U32 button count, U32 each button's result
constexpr const char* kMessageBoxes = "auto.msgbox";
// U64 box, U32 result (IDOK..IDNO) -> U32 status
constexpr const char* kAnswerMessageBox = "auto.msgbox-answer";

constexpr std::uint32_t kStylusDown = 0;
constexpr std::uint32_t kStylusMove = 1;
constexpr std::uint32_t kStylusUp = 2;

constexpr std::uint32_t kWindowVisible = 1;
constexpr std::uint32_t kWindowFocused = 2;
constexpr std::uint32_t kWindowEnabled = 4;
constexpr std::uint32_t kWindowChecked = 8;  // a check box that is checked

enum Status : std::uint32_t {
    kOk = 0,
    kBadRequest = 1,
    kNoTouchScreen = 2,  // the stylus on a Smartphone
    kOutsideScreen = 3,
    kNoSoftKey = 4,  // no menu bar, or no such soft key on it
    kNoSuchBox = 5,  // no such message box, or no such button on it
};

}  // namespace pal::automation
