#pragma once

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The applications installed for the user: the desktop entries of the XDG application folders
/// ($XDG_DATA_HOME/applications, then each of $XDG_DATA_DIRS). A desktop file anywhere else is no application.
class DesktopEntries {
public:
    /// From the environment.
    DesktopEntries();
    explicit DesktopEntries(std::vector<std::string> folders) : m_folders(std::move(folders)) {}

    const std::vector<std::string>& folders() const { return m_folders; }
    /// A ".desktop" file whose real location is inside one of the folders.
    bool isInstalledApp(const std::string& path) const;
    /// Its `Name=` (the user's language first), else nothing.
    std::optional<std::string> name(const std::string& path) const;
    /// Its `Icon=`: a theme icon's name or an absolute file.
    std::optional<std::string> icon(const std::string& path) const;
    /// An installed entry declares the scheme's handler (x-scheme-handler/<scheme>).
    bool opensScheme(const std::string& scheme) const { return schemeHandler(scheme).has_value(); }
    /// The first installed entry that declares the scheme's handler.
    std::optional<std::string> schemeHandler(const std::string& scheme) const;
    /// The class its windows carry (`StartupWMClass=`), else nothing.
    std::optional<std::string> windowClass(const std::string& path) const;
    /// The installed entry of an application identifier: its desktop id ("org.videolan.vlc" for
    /// "org.videolan.vlc.desktop") or the class of its windows; the first in folder order.
    std::optional<std::string> find(const std::string& identifier) const;
    /// The display name of an application identifier: the `Name=` of its installed entry, else nothing.
    std::optional<std::string> appName(const std::string& identifier) const;

private:
    std::vector<std::string> m_folders;
};

}  // namespace skerrow
