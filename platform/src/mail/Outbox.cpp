/*
 * Writes composed messages as .eml files into the device's outbox folder and lists them again.
 * QueueInOutbox takes one clock reading, derives the file name, the date and the message ID from
 * it, and hands the composed text to WriteFileAtomically. ReadOutbox collects and sorts the files,
 * and ReadEntry parses the header of each. The reading half undoes the folding and the encoded
 * words of ComposeOutboxMessage, so a change to either must be made on both sides. The only state
 * kept between calls is the serial number in QueueInOutbox.
 */
#include "mail/Outbox.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "device/AtomicFile.h"
#include "device/Device.h"
#include "device/DeviceClock.h"
#include "mail/OutboxMessage.h"

namespace pal::mail {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kUnixEpochTicks = 116444736000000000LL;  // 1 January 1970 as FILETIME
constexpr size_t kMaxHeaderBytes = 64 * 1024;                   // read no further when listing

// Fields marks a failed conversion with tm_year -1; a year before 1900 counts as broken too.
bool Broken(const tm& fields) { return fields.tm_year < 0; }

// Splits the ticks into calendar fields without any zone shift. Callers pass ticks already moved
// to local time, so localtime_r in place of gmtime_r would shift them twice.
tm Fields(FileTime100ns ticks) {
    const time_t t = static_cast<time_t>((static_cast<std::int64_t>(ticks) - kUnixEpochTicks) / kTicksPerSecond);
    tm fields{};
    if (!::gmtime_r(&t, &fields)) fields.tm_year = -1;
    return fields;
}

// The device's local time with its offset from UTC, as RFC 5322 writes it.
std::string DateHeader(FileTime100ns utc) {
    const FileTime100ns local = DeviceClock::UtcToLocal(utc);
    const tm fields = Fields(local);
    if (Broken(fields)) return "Thu, 01 Jan 1970 00:00:00 +0000";
    // The offset is the difference of the two clocks in whole minutes. The sign is taken off
    // before the split, so that -210 becomes 3 and 30 and prints as "-0330".
    const std::int64_t offsetMinutes =
        (static_cast<std::int64_t>(local) - static_cast<std::int64_t>(utc)) / (60 * kTicksPerSecond);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S", &fields);
    const std::int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char zone[16];
    std::snprintf(zone, sizeof zone, " %c%02d%02d", offsetMinutes < 0 ? '-' : '+', static_cast<int>(magnitude / 60),
                  static_cast<int>(magnitude % 60));
    return std::string(text) + zone;
}

// Local time as "20261217T224100": fixed width with the largest unit first, so that sorting by
// name sorts by time. A time that cannot be converted gives zeros of the same width.
std::string FileStamp(FileTime100ns utc) {
    const tm fields = Fields(DeviceClock::UtcToLocal(utc));
    char text[32] = "00000000T000000";
    if (!Broken(fields)) std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &fields);
    return text;
}

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes the "=?UTF-8?B?...?=" words the composer writes; anything else is
// kept as it stands.
std::string DecodeWords(const std::string& value) {
    std::string out;
    size_t i = 0;
    while (i < value.size()) {
        const size_t start = value.find("=?UTF-8?B?", i);
        // The search starts behind the 10 characters of "=?UTF-8?B?". A word without its "?=" is
        // copied out as plain text.
        const size_t end = start == std::string::npos ? std::string::npos : value.find("?=", start + 10);
        if (end == std::string::npos) {
            out += value.substr(i);
            break;
        }
        std::string between = value.substr(i, start - i);
        // With i > 0 the text in between follows another encoded word. If it is only blanks, it
        // comes from folding and is dropped, or a long subject would gain a space at each fold.
        if (between.find_first_not_of(' ') != std::string::npos || i == 0) out += between;
        unsigned bits = 0;
        int count = 0;
        for (size_t k = start + 10; k < end; ++k) {
            const int v = Base64Value(value[k]);
            // Skips the '=' padding and any other character outside the alphabet.
            if (v < 0) continue;
            bits = (bits << 6) | static_cast<unsigned>(v);
            count += 6;
            // A byte is taken as soon as 8 bits have gathered. For "QQ==", two digits of 16 give
            // bits = 1040 and count = 12; 1040 >> 4 = 65, 'A', and the 4 bits left over are never
            // written.
            if (count >= 8) {
                count -= 8;
                out += static_cast<char>((bits >> count) & 0xFF);
            }
        }
        i = end + 2;
    }
    return out;
}

OutboxEntry ReadEntry(const fs::path& file) {
    OutboxEntry entry;
    entry.file = file.filename().string();
    std::ifstream in(file, std::ios::binary);
    std::string header;
    std::string line;
    std::vector<std::pair<std::string, std::string>> fields;
    // Stops at the blank line that ends the header, so body text is not taken for fields. A file
    // that cannot be opened yields no line and leaves the fields empty.
    while (header.size() < kMaxHeaderBytes && std::getline(in, line)) {
        header += line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) break;
        // A folded line continues the field before it. Its leading blank is kept, so "a@b," and "
        // c@d" join to "a@b, c@d".
        if ((line[0] == ' ' || line[0] == '\t') && !fields.empty()) {
            fields.back().second += line;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.erase(0, 1);
        fields.emplace_back(line.substr(0, colon), value);
    }
    for (auto& [name, value] : fields) {
        if (name == "To") entry.to = value;
        if (name == "Cc") entry.cc = value;
        if (name == "Subject") entry.subject = DecodeWords(value);
    }
    return entry;
}

}  // namespace

fs::path OutboxFolder(const fs::path& root) { return root / "outbox"; }

Result<std::string> QueueInOutbox(const MailtoFields& fields) {
    // Atomic, so threads queueing at the same moment draw different numbers; the pid in the name
    // keeps processes apart.
    static std::atomic<unsigned> serial{0};
    const fs::path folder = OutboxFolder(Device::Current().Root());
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Status::Error(ERROR_CANNOT_MAKE);

    const FileTime100ns now = DeviceClock::NowUtc();
    const std::string pid = std::to_string(::getpid());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char n[16];
        std::snprintf(n, sizeof n, "%06u", serial.fetch_add(1) % 1000000u);
        const std::string name = FileStamp(now) + "-" + pid + "-" + std::string(n) + ".eml";
        // The name may be taken once the serial has wrapped after 999999 or a pid is reused; the
        // next attempt draws a new serial.
        if (fs::exists(folder / name, ec)) continue;
        MessageStamp stamp;
        stamp.date = DateHeader(now);
        stamp.messageId = FileStamp(now) + "." + pid + "." + std::string(n) + "@palvero.invalid";
        if (!WriteFileAtomically(folder / name, ComposeOutboxMessage(fields, stamp)))
            return Status::Error(ERROR_WRITE_FAULT);
        return name;
    }
    return Status::Error(ERROR_FILE_EXISTS);
}

std::vector<OutboxEntry> ReadOutbox(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A missing outbox folder sets ec, so the loop does not run and the list is empty.
    for (fs::directory_iterator it(OutboxFolder(root), ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so a link to a regular file has to be excluded by a test
        // of its own.
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && it->path().extension() == ".eml")
            files.push_back(it->path());
    }
    // The names begin with the local time: their order is the messages'.
    std::sort(files.begin(), files.end());
    std::vector<OutboxEntry> entries;
    for (const auto& file : files) entries.push_back(ReadEntry(file));
    return entries;
}

}  // namespace pal::mail
