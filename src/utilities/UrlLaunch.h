// Handing an address to the device: the browser for web addresses, the shell
// for the others a link may carry (mail and phone). Whatever a link says
// reaches a launch only as one http, https, mailto or tel address, and only as
// the one argument of the program started.
#pragma once

#include "platform/types.h"

// Whether `address` is an http, https, mailto or tel address (scheme in any
// case) with no space, quote or control character in it, so that it stays one
// argument.
BOOL IsLaunchableAddress(LPCWSTR address);
// The same for the browser: http and https only.
BOOL IsWebAddress(LPCWSTR address);

// Starts "\windows\iexplore.exe" with the address; FALSE for null or an
// address that is no web address.
BOOL OpenUrlInBrowser(LPCWSTR address);
// A text not beginning with "ht" (any case) gets "http://" in front; at most
// 1024 characters; then OpenUrlInBrowser.
BOOL OpenUrl(LPCWSTR text);
// Opens a launchable address (IsLaunchableAddress) with the device's program
// for it, through the shell's "Open"; FALSE for anything else, which is never
// handed to the shell, and when the shell refuses it. Leaves no handle open.
BOOL ShellOpen(LPCWSTR address);
