#include "Skerrow/Platform/AutostartEntry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace skerrow {
namespace {

std::string trimmed(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

AutostartEntry::AutostartEntry(std::string folder, std::string executable)
    : m_folder(std::move(folder)), m_path(m_folder + "/brimlet.desktop"), m_executable(std::move(executable))
{
}

bool AutostartEntry::isRegistered() const
{
    const FileRead file = readWholeFile(m_path);
    return file.exists && file.readable && isEnabled(file.bytes);
}

FileError AutostartEntry::register_()
{
    for (const char c : m_executable) {
        if (static_cast<unsigned char>(c) < 0x20) return {"the program path holds a control character"};
    }
    if (auto error = createFolder(m_folder, 0700)) return error;
    return writeFileAtomically(m_path, text(m_executable), 0644);
}

FileError AutostartEntry::unregister()
{
    if (std::remove(m_path.c_str()) != 0 && errno != ENOENT) return {std::strerror(errno)};
    return {};
}

std::string AutostartEntry::quotedExec(const std::string& executable)
{
    // Inside double quotes the desktop-entry format escapes ", `, $ and \ with a backslash; a literal % is
    // doubled; and the backslashes of the quoting are themselves escaped once more as a string value.
    std::string quoted = "\"";
    for (const char c : executable) {
        if (c == '\\') quoted += "\\\\\\\\";
        else if (c == '"' || c == '`' || c == '$') quoted += std::string("\\\\") + c;
        else if (c == '%') quoted += "%%";
        else quoted += c;
    }
    return quoted + "\"";
}

std::string AutostartEntry::text(const std::string& executable)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Brimlet\n"
           "Exec=" +
           quotedExec(executable) +
           "\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEntry::isEnabled(const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    bool inMainGroup = false;
    bool enabled = true;
    bool sawGroup = false;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            sawGroup = sawGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key == "Hidden" && value == "true") enabled = false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") enabled = false;
    }
    return sawGroup && enabled;
}

}  // namespace skerrow
