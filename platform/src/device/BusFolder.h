// The device bus folder: where the live objects of one device meet across
// processes (each process's bus socket, the lock files of named mutexes).
//
// One folder per device root and host user, at
//   $XDG_RUNTIME_DIR/palvero-bus-<hash>        when that is a folder of ours,
//   <temp folder>/palvero-<uid>-bus-<hash>     otherwise,
// where <hash> is 16 hex digits of the FNV-1a hash of the root's canonical
// path. A shared temp folder lets anyone create names in it, so the folder is
// used only when it is a real folder (no link), owned by this user, and opens
// to nobody else (mode 0700).
#pragma once

#include <filesystem>
#include <string>

namespace pal {

// The folder for a device root; computes only, makes nothing.
std::filesystem::path BusFolderPathFor(const std::filesystem::path& canonicalRoot);
// Makes `folder` (mode 0700) when it is missing and checks that it is safe to
// use. Returns an empty text when it is, else why not.
std::string PrepareBusFolder(const std::filesystem::path& folder);
// The bus folder of the process's current device, made and checked. Empty
// when it is refused (the reason goes to stderr once per folder).
std::filesystem::path DeviceBusFolder();

}  // namespace pal
