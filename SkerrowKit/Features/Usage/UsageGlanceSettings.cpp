/*
 * Connects the option tables of the header with the stored preferences and the displayed titles.
 * The three templates take the option's enum type to find its table, so one body serves all seven
 * options. The settings constructor loads each choice through stored(), and keys() lists the same
 * storage keys for watching changes.
 */
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

namespace skerrow {
namespace {

template <typename Option>
std::string localizedTitle(Option option)
{
    // The untranslated title in the table serves as the lookup text for L, so changing it there
    // also changes what is looked up.
    return L(rowOf(UsageGlanceOption<Option>::cases, option).title);
}

/// Product names and percentages are shown as they stand.
template <typename Option>
std::string plainTitle(Option option)
{
    return std::string(rowOf(UsageGlanceOption<Option>::cases, option).title);
}

// The type of the fallback selects the table, and with it the preference key that is read.
template <typename Option>
Option stored(const Preferences& defaults, Option fallback)
{
    const auto text = defaults.string(UsageGlanceOption<Option>::storageKey);
    return text ? UsageGlanceOptions::fromRawValue<Option>(*text).value_or(fallback) : fallback;
}

}  // namespace

namespace UsageGlanceOptions {

std::string title(UsageGlanceStyle option) { return localizedTitle(option); }
std::string title(UsageGlanceDisplay option) { return localizedTitle(option); }
std::string title(UsageGlanceWindows option) { return localizedTitle(option); }
std::string title(UsageGlanceSource option)
{
    // Only "Auto" is a word to translate; the other cases are product names.
    return option == UsageGlanceSource::auto_ ? localizedTitle(option) : plainTitle(option);
}
std::string title(UsageGlanceRenewal option) { return localizedTitle(option); }
std::string title(UsageGlanceColor option) { return localizedTitle(option); }
std::string title(UsageGlanceAlert option)
{
    return option == UsageGlanceAlert::nunca ? localizedTitle(option) : plainTitle(option);
}

// Measured in percent used, whatever the display choice: UsageAlertTracker compares it with the
// used value even when the remaining share is shown.
std::optional<double> threshold(UsageGlanceAlert alert)
{
    switch (alert) {
    case UsageGlanceAlert::oitenta: return 80.0;
    case UsageGlanceAlert::noventaECinco: return 95.0;
    case UsageGlanceAlert::nunca: break;
    }
    return std::nullopt;
}

}  // namespace UsageGlanceOptions

// A new option must be added both here and in the constructor below; otherwise it is loaded but
// not listed, or the reverse.
std::vector<std::string> UsageGlanceSettings::keys()
{
    return {std::string(UsageGlanceOption<UsageGlanceStyle>::storageKey),
            std::string(UsageGlanceOption<UsageGlanceDisplay>::storageKey),
            std::string(UsageGlanceOption<UsageGlanceWindows>::storageKey),
            std::string(UsageGlanceOption<UsageGlanceSource>::storageKey),
            std::string(UsageGlanceOption<UsageGlanceRenewal>::storageKey),
            std::string(UsageGlanceOption<UsageGlanceColor>::storageKey),
            std::string(UsageGlanceOption<UsageGlanceAlert>::storageKey)};
}

UsageGlanceSettings::UsageGlanceSettings(const Preferences& defaults)
{
    // The member initialisers have already run, so each member passed as fallback still holds its
    // default.
    style = stored(defaults, style);
    display = stored(defaults, display);
    windows = stored(defaults, windows);
    source = stored(defaults, source);
    renewal = stored(defaults, renewal);
    color = stored(defaults, color);
    alert = stored(defaults, alert);
}

}  // namespace skerrow
