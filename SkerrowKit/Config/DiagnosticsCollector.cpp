/*
 * Collects what the diagnostics text says about the build and the machine, and hands it to
 * DiagnosticsReport::text together with what it derives from the preferences. The facts come from
 * system files and uname. A file that can't be read counts as empty, so a lookup falls through to
 * its next source instead of failing.
 */
#include "SkerrowKit/Config/DiagnosticsCollector.h"

#include "SkerrowKit/Config/DiagnosticsReport.h"
#include "SkerrowKit/Island/ModuleSet.h"
#include "SkerrowKit/Support/AtomicFile.h"

#include <sys/utsname.h>

namespace skerrow {
namespace {

/// The text of a small system file up to its first zero byte or line break, trimmed.
std::string firstLine(const std::string& path)
{
    const FileRead file = readWholeFile(path);
    if (!file.readable) return "";
    // The explicit length 2 keeps the zero byte in the search set; as a plain literal the set
    // would end before it. Device tree strings end in a zero byte, which must not reach the
    // report.
    std::string line = file.bytes.substr(0, file.bytes.find_first_of(std::string_view("\0\n", 2)));
    const auto begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    return line.substr(begin, line.find_last_not_of(" \t\r") + 1 - begin);
}

/// PRETTY_NAME of an os-release file, unquoted; empty when it has none.
std::string prettyName(const std::string& path)
{
    const FileRead file = readWholeFile(path);
    if (!file.readable) return "";
    std::string_view rest = file.bytes;
    while (!rest.empty()) {
        const auto newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        // Moves on before the line is judged, so the `continue` below can't loop on the same line;
        // a last line without a break leaves `rest` empty.
        rest = newline == std::string_view::npos ? std::string_view{} : rest.substr(newline + 1);
        if (!line.starts_with("PRETTY_NAME=")) continue;
        // 12 is the length of "PRETTY_NAME=".
        line.remove_prefix(12);
        // The length check keeps a lone quote from counting as both ends.
        if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front()) {
            line = line.substr(1, line.size() - 2);
        }
        std::string value;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // Drops a backslash and keeps the character it escapes, so \" becomes "; a backslash
            // at the very end stays.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        return value;
    }
    return "";
}

}  // namespace

std::string_view DiagnosticsCollector::appVersion()
{
#ifdef BRIMLET_VERSION
    return BRIMLET_VERSION;
#else
    return "dev";
#endif
}

std::string DiagnosticsCollector::machine()
{
    // PCs name their model in the firmware tables, boards in the device tree.
    for (const char* path : {"/sys/devices/virtual/dmi/id/product_name", "/proc/device-tree/model"}) {
        if (std::string model = firstLine(path); !model.empty()) return model;
    }
    return "";
}

std::string DiagnosticsCollector::operatingSystem()
{
    std::string name = prettyName("/etc/os-release");
    if (name.empty()) name = prettyName("/usr/lib/os-release");
    struct utsname system {};
    // Without uname's answer the name stands alone, with "Linux" as the last resort.
    if (::uname(&system) != 0) return name.empty() ? "Linux" : name;
    if (name.empty()) name = system.sysname;
    return name + ", kernel " + system.release;
}

std::string DiagnosticsCollector::report(const Preferences& defaults, std::string_view islandState,
                                         std::string_view renderer, std::string_view home)
{
    return DiagnosticsReport::text(appVersion(), operatingSystem(), machine(), ModuleSet(defaults),
                                   DiagnosticsReport::defaultCost(defaults), islandState, renderer, {}, home);
}

}  // namespace skerrow
