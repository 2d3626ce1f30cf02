// A second process of the device for the registry tests. It reads one command
// per line and answers each with one line; key paths begin with HKLM or HKCU
// and hold no spaces.
//   create KEY            -> "create <result> <disposition>"
//   set KEY NAME NUMBER   -> "set <result>"        (a REG_DWORD)
//   get KEY NAME          -> "get <result> <number>"
//   delete KEY            -> "delete <result>"     (RegDeleteKeyW)
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/registry.h"
#include "runtime/Utf.h"

namespace {

// The root key and the rest of a path such as "HKLM\Software\Test".
HKEY Split(const std::string& path, std::u16string& rest) {
    size_t slash = path.find('\\');
    std::string root = path.substr(0, slash);
    rest = slash == std::string::npos ? u"" : pal::FromUtf8(path.substr(slash + 1));
    return root == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command, path, name;
        words >> command >> path;
        std::u16string subKey;
        HKEY root = Split(path, subKey);
        if (command == "create") {
            HKEY key = nullptr;
            DWORD disposition = 0;
            LONG result = RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, 0, nullptr, &key, &disposition);
            if (key) RegCloseKey(key);
            std::printf("create %ld %u\n", static_cast<long>(result), static_cast<unsigned>(disposition));
        } else if (command == "set") {
            DWORD value = 0;
            words >> name >> value;
            HKEY key = nullptr;
            LONG result = RegCreateKeyExW(root, subKey.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr);
            if (result == ERROR_SUCCESS) {
                std::u16string wide = pal::FromUtf8(name);
                result = RegSetValueExW(key, wide.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                        sizeof value);
                RegCloseKey(key);
            }
            std::printf("set %ld\n", static_cast<long>(result));
        } else if (command == "get") {
            words >> name;
            HKEY key = nullptr;
            DWORD value = 0, size = sizeof value;
            LONG result = RegOpenKeyExW(root, subKey.c_str(), 0, 0, &key);
            if (result == ERROR_SUCCESS) {
                std::u16string wide = pal::FromUtf8(name);
                result = RegQueryValueExW(key, wide.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
                RegCloseKey(key);
            }
            std::printf("get %ld %u\n", static_cast<long>(result), static_cast<unsigned>(value));
        } else if (command == "delete") {
            std::printf("delete %ld\n", static_cast<long>(RegDeleteKeyW(root, subKey.c_str())));
        } else {
            std::printf("unknown %s\n", command.c_str());
        }
        std::fflush(stdout);
    }
    return 0;
}
