#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// The sections of the settings window: its sidebar, its search and the way one is chosen.
namespace PreferencesView {

enum class Section {
    general,
    closedIsland,
    appearance,
    modules,
    tabs,
    now,
    tray,
    clipboard,
    timer,
    agents,
    shortcuts,
    mirror,
    privacy,
    about,
};

/// Declaration order, which is also the sidebar order.
inline constexpr std::array<Section, 14> allCases = {
    Section::general,   Section::closedIsland, Section::appearance, Section::modules, Section::tabs,
    Section::now,       Section::tray,         Section::clipboard,  Section::timer,   Section::agents,
    Section::shortcuts, Section::mirror,       Section::privacy,    Section::about,
};

std::string_view rawValue(Section section);
/// Exactly the fourteen raw values.
std::optional<Section> fromRawValue(std::string_view raw);
std::string title(Section section);
std::string_view symbol(Section section);
/// The name of the palette colour of the section's sidebar tile ("tileGray", "blue", "accent2" or "success").
std::string_view tileColor(Section section);
/// The labels of the section's page that a search finds it by; the modules' list ends with every module title.
std::vector<std::string> keywords(Section section);
/// The position in the sidebar.
std::size_t index(Section section);

/// A block of the sidebar: a heading (none for two of them) over its sections.
struct Group {
    std::optional<std::string> heading;
    std::vector<Section> sections;
    bool operator==(const Group&) const = default;
};
const std::vector<Group>& groups();

/// Whether the search text finds the section: empty (after trimming spaces and tabs) finds every section; else
/// the title or a keyword, raw or localised, holds it regardless of case and accents.
bool matches(Section section, std::string_view query);
/// The groups with only their sections that the search finds; a group left empty is left out whole.
std::vector<Group> filteredGroups(std::string_view query);
/// The one section the search finds, when exactly one does and the text is not blank.
std::optional<Section> uniqueMatch(std::string_view query);

/// The chosen section and the direction of the last change.
struct Selection {
    Section section = Section::general;
    /// True when the last change went further down the sidebar (or stayed).
    bool forward = true;

    void pick(Section next);
    bool operator==(const Selection&) const = default;
};

}  // namespace PreferencesView
}  // namespace skerrow
