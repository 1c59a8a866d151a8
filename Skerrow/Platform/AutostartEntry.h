#pragma once

#include "SkerrowKit/Support/AtomicFile.h"

#include <optional>
#include <string>

namespace skerrow {

/// The login item on Linux: the XDG autostart entry "brimlet.desktop" that the desktop session starts at login.
class AutostartEntry {
public:
    /// `folder` is the autostart folder ("~/.config/autostart"); `executable` the absolute program path.
    AutostartEntry(std::string folder, std::string executable);

    const std::string& path() const { return m_path; }

    /// The entry exists and is not switched off (Hidden=true or X-GNOME-Autostart-enabled=false).
    bool isRegistered() const;
    /// The program the entry there starts, whichever wrote it; nothing without an entry or an Exec line.
    std::optional<std::string> startedProgram() const;
    /// Writes the entry; an error tells why it could not be written.
    FileError register_();
    /// Removes the entry; an absent entry is no error.
    FileError unregister();

    /// The entry's text, starting the executable with no arguments.
    static std::string text(const std::string& executable);
    /// Whether an entry's text starts the program: not hidden and not switched off.
    static bool isEnabled(const std::string& text);
    /// The executable quoted for an Exec line.
    static std::string quotedExec(const std::string& executable);
    /// The program an entry's text starts: the first word of its Exec line, quoting undone; nothing without one.
    static std::optional<std::string> program(const std::string& text);

private:
    std::string m_folder;
    std::string m_path;
    std::string m_executable;
};

}  // namespace skerrow
