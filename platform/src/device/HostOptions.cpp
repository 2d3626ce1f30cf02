/*
 * Walks the arguments once with a shared index, filling the option fields until `--` or the first
 * unknown word, then passes the rest on untouched as the program's arguments. With `palvero --zoom
 * 2 run --headless`, zoom becomes 2 and `--headless` goes to the program.
 */
#include "device/HostOptions.h"

namespace pal {

HostOptions ParseHostOptions(const std::vector<std::string>& args) {
    HostOptions o;
    size_t i = 1;
    // Accepts `--name value` and `--name=value`, moving `i` onto the value in the first form. A
    // missing value also returns true, so the option is not taken for the program's first
    // argument.
    auto valueOf = [&](const std::string& name, std::string& value) -> bool {
        const std::string& a = args[i];
        if (a == name) {
            if (i + 1 >= args.size()) {
                o.error = name + " needs a value";
                return true;
            }
            value = args[++i];
            return true;
        }
        if (a.rfind(name + "=", 0) == 0) {
            value = a.substr(name.size() + 1);
            return true;
        }
        return false;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--") {
            ++i;
            break;
        }
        if (valueOf("--device", value)) {
            o.device = value;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (valueOf("--zoom", value)) {
            try {
                o.zoom = std::stoi(value);
            } catch (...) {
                o.zoom = -1;
            }
            if (o.zoom < 1 || o.zoom > 8) o.error = "--zoom takes a whole number from 1 to 8";
        } else {
            break;
        }
    }
    for (; i < args.size(); ++i) o.programArgs.push_back(args[i]);
    return o;
}

}  // namespace pal
