// The device's outbox: the folder "outbox" at the device root, one message
// file ("<local time>-<pid>-<n>.eml") per message waiting to be sent. A
// message is written to a temporary file and renamed into place, so a reader
// (`palvero-device outbox`, automation) never sees half of one.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mail/MailtoUrl.h"
#include "runtime/Result.h"

namespace pal::mail {

std::filesystem::path OutboxFolder(const std::filesystem::path& root);

// Composes the message of `fields` and puts it into the current device's
// outbox; the message file's name.
Result<std::string> QueueInOutbox(const MailtoFields& fields);

struct OutboxEntry {
    std::string file;  // the file's name in the outbox
    std::string to;    // the header fields as written (unfolded)
    std::string cc;
    std::string subject;  // encoded words decoded to UTF-8
};

// The messages in the outbox of the device at `root`, oldest first. A file
// whose header cannot be read is listed with empty fields.
std::vector<OutboxEntry> ReadOutbox(const std::filesystem::path& root);

}  // namespace pal::mail
