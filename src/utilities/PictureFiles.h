// Picture and file names: whether a file exists, finding a picture by its
// base name, the file name of a path, deleting a file or folder safely.
#pragma once

#include "platform/types.h"

// The path is given and its attributes can be read.
BOOL FileExists(const WCHAR* path);

// Looks for `name` with the extensions "bmp", "jpg" and "gif" in that order
// in `folder` (a backslash is put between them unless the folder ends with
// one); with `stripExtension` the name's own extension (from its last ".")
// is cut first. The first that exists is copied to `out` (when given) and
// TRUE returned. FALSE when folder or name is missing, none exists, or the
// path found does not fit in `outSize` characters with its terminator.
BOOL FindPictureFile(const WCHAR* folder, const WCHAR* name, WCHAR* out, size_t outSize, BOOL stripExtension);

// The text after the path's last backslash (the whole path when it has
// none), cut at its last "." with `stripExtension`, into `out`. FALSE, and
// `out` empty, when the path is missing or the name does not fit in
// `outSize` characters with its terminator.
BOOL GetFileNameFromPath(const WCHAR* path, WCHAR* out, size_t outSize, BOOL stripExtension);

// Deletes a file, or a folder with everything in it, through the shell's
// file operation (silent, without confirmation). Refused (FALSE, nothing
// deleted): a missing or empty path, a path with an empty, "." or ".."
// component, the root, and the program's folder or any folder holding it.
// TRUE when the operation reports success.
BOOL DeleteFileViaShell(const WCHAR* path);
