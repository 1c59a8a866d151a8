/*
 * Converts the reopening preference to and from its stored text, gives its localized title, and
 * picks the tab to show after a close.
 */
#include "SkerrowKit/Island/OpenTabPreference.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::OpenTabPreferences {

std::string_view rawValue(OpenTabPreference preference)
{
    return preference == OpenTabPreference::lastUsed ? "lastUsed" : "home";
}

// Unlike fromStored(), reports unknown text as nullopt instead of turning it into the default, so
// a caller can tell the two apart.
std::optional<OpenTabPreference> fromRawValue(std::string_view raw)
{
    if (raw == "home") return OpenTabPreference::home;
    if (raw == "lastUsed") return OpenTabPreference::lastUsed;
    return std::nullopt;
}

OpenTabPreference fromStored(std::optional<std::string_view> stored)
{
    return stored && *stored == "lastUsed" ? OpenTabPreference::lastUsed : default_;
}

std::string title(OpenTabPreference preference)
{
    return L(preference == OpenTabPreference::lastUsed ? "Na última aba usada" : "Sempre no Início");
}

IslandTab tabAfterClosing(OpenTabPreference preference, IslandTab current)
{
    return preference == OpenTabPreference::lastUsed ? current : IslandTab::home;
}

}  // namespace skerrow::OpenTabPreferences
