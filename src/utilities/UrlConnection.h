// CUrlConnection: the handles of one open HTTP request, and reading a short
// file over HTTP on the calling thread.
#pragma once

#include "platform/inet.h"
#include "platform/types.h"

struct CUrlConnection {
    HINTERNET request = nullptr;
    HINTERNET session = nullptr;
    HANDLE connection = nullptr;  // the connection manager's

    // Closes the request, then the session, and releases the connection
    // (asking the connection manager to keep it); each handle is cleared.
    void Close();
};

// Asks the connection manager for a connection to `address` ("http://%s" of
// it when `addScheme` is set) and opens the address through its proxy, if it
// has one. FALSE, with *connection cleared and nothing left open, when no
// connection or no answer was had.
BOOL OpenUrlConnection(LPCWSTR address, BOOL addScheme, CUrlConnection* connection);

// Reads the whole response into `buffer`, at most *size bytes, and stores the
// number of bytes read in *size. TRUE when at least one byte came and the
// response ended within the buffer; a response longer than the buffer, or a
// read that fails part-way, is FALSE, never a silently shortened text.
BOOL ReadUrl(LPCWSTR address, BYTE* buffer, DWORD* size, BOOL addScheme);
