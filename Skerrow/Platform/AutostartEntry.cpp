#include "Skerrow/Platform/AutostartEntry.h"

#include "SkerrowKit/Support/TextUnits.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace skerrow {
namespace {

std::string trimmed(const std::string& text) { return std::string(TextUnits::trimmedASCII(text, " \t\r")); }

/// Calls `take` with each key and value of the main group, in the file's order, and with the key "[" (which no
/// key line can hold) where the group begins.
template <typename Take>
void forEachKey(const std::string& text, Take take)
{
    std::istringstream lines(text);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(lines, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            if (inMainGroup) take("[", "");
            continue;
        }
        if (!inMainGroup) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        take(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
}

/// A string value with its escapes (\s, \n, \t, \r, \\) undone.
std::string unescapedValue(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
    }
    return out;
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

std::optional<std::string> AutostartEntry::startedProgram() const
{
    const FileRead file = readWholeFile(m_path);
    if (!file.exists || !file.readable) return std::nullopt;
    return program(file.bytes);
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
    bool enabled = true;
    bool sawGroup = false;
    forEachKey(text, [&](const std::string& key, const std::string& value) {
        if (key == "[") sawGroup = true;
        if (key == "Hidden" && value == "true") enabled = false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") enabled = false;
    });
    return sawGroup && enabled;
}

std::optional<std::string> AutostartEntry::program(const std::string& text)
{
    std::optional<std::string> exec;
    forEachKey(text, [&](const std::string& key, const std::string& value) {
        if (key == "Exec" && !exec) exec = unescapedValue(value);
    });
    if (!exec) return std::nullopt;
    // The first argument: quoted, where a backslash escapes the next character, or up to the first space.
    std::string word;
    const std::string& line = *exec;
    if (!line.empty() && line.front() == '"') {
        std::size_t i = 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            word += line[i];
        }
        if (i == line.size()) return std::nullopt;  // no closing quote
    } else {
        word = line.substr(0, line.find(' '));
    }
    // A literal % is written doubled.
    std::string program;
    for (std::size_t i = 0; i < word.size(); ++i) {
        program += word[i];
        if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') ++i;
    }
    if (program.empty()) return std::nullopt;
    return program;
}

}  // namespace skerrow
