// The device's own programs that other programs start, run by the layer's
// stand-ins:
//   \windows\iexplore.exe  the browser: its argument is a web address. An
//                          http, https or mailto address is handed to the
//                          host's browser (xdg-open, with an argument vector,
//                          never a shell) when the host uses a display;
//                          otherwise, and for any other address, it is only
//                          recorded.
//   \windows\wceload.exe   the cab installer: its argument is the package's
//                          device path, quoted; it checks that the package
//                          exists in the device and records it.
//   \windows\tmail.exe     the mail program: its argument is a mailto
//                          address; the message it describes is put into
//                          the device's outbox (mail/Outbox.h). An address
//                          that makes no safe message is refused.
// Each start is appended to the launch log.
#pragma once

#include <string>

#include "platform/types.h"
#include "runtime/Result.h"

namespace pal {

struct ProgramRun {
    DWORD exitCode = 0;
};

// Runs the stand-in for `program` (a device path; a bare name means one in
// \windows, ".exe" may be left out) with `arguments`. ERROR_FILE_NOT_FOUND
// when the device has no such program.
Result<ProgramRun> RunDeviceProgram(std::u16string_view program, std::u16string_view arguments);

// True for the addresses the browser stand-in may hand to the host: http,
// https and mailto, at most 2048 characters, without control characters.
bool IsAddressForHost(std::u16string_view address);

}  // namespace pal
