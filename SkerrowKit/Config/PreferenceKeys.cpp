/*
 * Gathers preference names, value types and defaults into one catalogue that can be listed or
 * queried by name. The fixed entries sit in a constant table built from the key constants of the
 * features they belong to, so a renamed constant carries over by itself. The module switches and
 * hotkey texts aren't in that table: `find` derives them from the case lists of their enums once
 * the table has given no match. `listed` hands out the table alone, so those derived keys have to
 * be reached by name or by walking the enums. No stored value is read or written here.
 */
#include "SkerrowKit/Config/PreferenceKeys.h"

#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/NewAgentCommand.h"
#include "SkerrowKit/Agents/PhonePush.h"
#include "SkerrowKit/Agents/PhonePushGate.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Config/FirstOpenState.h"
#include "SkerrowKit/Config/LegacyMigration.h"
#include "SkerrowKit/Config/LoginItemState.h"
#include "SkerrowKit/Config/ModuleCost.h"
#include "SkerrowKit/Config/OnboardingProgress.h"
#include "SkerrowKit/Config/PriorUse.h"
#include "SkerrowKit/Config/RendererChoice.h"
#include "SkerrowKit/Config/WhatsNew.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Design/ViceSound.h"
#include "SkerrowKit/Features/Assistant/LocalModelSettings.h"
#include "SkerrowKit/Features/Battery/BatterySettings.h"
#include "SkerrowKit/Features/Battery/BatteryTracker.h"
#include "SkerrowKit/Features/Calendar/CalendarSettings.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Features/Calendar/Weather.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Features/Camera/TeleprompterSettings.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Features/Downloads/DownloadsFolder.h"
#include "SkerrowKit/Features/Home/HomeGrid.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"
#include "SkerrowKit/Features/Home/HomeWidgets.h"
#include "SkerrowKit/Features/Media/AudioVisualizerConsent.h"
#include "SkerrowKit/Features/Media/LyricsPreference.h"
#include "SkerrowKit/Features/Notes/NotesMirror.h"
#include "SkerrowKit/Features/Notifications/AccessNudge.h"
#include "SkerrowKit/Features/Notifications/AppBadge.h"
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"
#include "SkerrowKit/Features/Shortcuts/StayAwakeMode.h"
#include "SkerrowKit/Features/Timer/CountdownTimer.h"
#include "SkerrowKit/Features/Timer/PomodoroStreak.h"
#include "SkerrowKit/Features/Tray/ImageCompression.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/DockStore.h"
#include "SkerrowKit/Island/HotkeyAction.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/Island/OpenTabPreference.h"
#include "SkerrowKit/Island/ScreenMode.h"
#include "SkerrowKit/Island/SmartStack.h"
#include "SkerrowKit/Island/StatusMenu.h"
#include "SkerrowKit/Island/SwipeTracker.h"
#include "SkerrowKit/Island/TabLayout.h"
#include "SkerrowKit/Island/TouchMode.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include <array>
#include <string>

namespace skerrow::PreferenceKeys {
namespace {

using T = PreferenceType;

// Each row holds a name, a type and, where one applies, a default. A missing default can carry
// meaning: `LoginItemRepair::wanted` treats an absent wish as a cue to look at the login item's
// state, and a default applied there would hide that fallback. A given default has to agree with
// the code that reads the value, as false for `OnboardingProgress::seenKey` agrees with
// `value_or(false)` in `fromStored`. Whole numbers also state their defaults as doubles, such as
// 30.0. The array is constexpr, so every name and default must be a constant expression, and its
// size follows from the rows.
constexpr std::array table = {
    // The island and its windows.
    PreferenceKey{IslandSizes::key, T::text},
    PreferenceKey{ScreenModes::key, T::text},
    PreferenceKey{IslandBehavior::screenKey, T::text},
    PreferenceKey{IslandBehavior::openOnHoverKey, T::boolean, true},
    PreferenceKey{IslandBehavior::openOnDragKey, T::boolean, true},
    PreferenceKey{IslandBehavior::openDelayKey, T::number, 0.09},
    PreferenceKey{IslandBehavior::closeDelayKey, T::number, 0.15},
    PreferenceKey{ScrollGestures::enabledKey, T::boolean, true},
    PreferenceKey{SwipeTracker::hapticKey, T::boolean, true},
    PreferenceKey{ConcealSettings::captureKey, T::boolean, false},
    PreferenceKey{ConcealSettings::fullscreenKey, T::boolean, false},
    PreferenceKey{ConcealSettings::allowedKey, T::text},
    PreferenceKey{CutoutShapes::overrideKey, T::text},
    PreferenceKey{DockStore::key, T::text},
    PreferenceKey{TabLayout::orderKey, T::text},
    PreferenceKey{TabLayout::hiddenKey, T::text},
    PreferenceKey{OpenTabPreferences::storageKey, T::text, std::string_view("home")},
    PreferenceKey{MiniNotchSizes::storageKey, T::text},
    PreferenceKey{MiniNotchBorders::storageKey, T::text},
    PreferenceKey{IslandBackgrounds::storageKey, T::text},
    PreferenceKey{IslandBackgrounds::imageBookmarkKey, T::data},
    PreferenceKey{GlassIntensity::storageKey, T::number},
    PreferenceKey{NoNotchBarStyles::storageKey, T::text},
    PreferenceKey{NotchRing::storageKey, T::boolean, false},
    PreferenceKey{RendererChoice::key, T::text, std::string_view("automatic")},
    PreferenceKey{TouchMode::key, T::text},
    PreferenceKey{MenuBarIcon::storageKey, T::boolean, MenuBarIcon::defaultVisible},
    // Looks.
    PreferenceKey{SeasonLooks::choiceKey, T::text},
    PreferenceKey{SeasonLooks::closedSnowKey, T::boolean, SeasonLooks::closedSnowDefault},
    PreferenceKey{ViceLook::themeKey, T::boolean, true},
    PreferenceKey{ViceLook::bannerKey, T::boolean, true},
    PreferenceKey{ViceLook::starsKey, T::boolean, true},
    PreferenceKey{ViceLook::phoneCardKey, T::boolean, true},
    PreferenceKey{ViceSound::kindKey, T::text},
    PreferenceKey{ViceSound::enabledKey, T::boolean, true},
    // Home.
    PreferenceKey{HomeGrid::key, T::text},
    PreferenceKey{HomeWidgets::key, T::text},
    PreferenceKey{HomeWidgets::customizedKey, T::boolean, false},
    PreferenceKey{HomeLayout::mirrorHiddenKey, T::boolean, false},
    PreferenceKey{PriorUse::shortcutItemsKey, T::structured},
    PreferenceKey{PriorUse::legacyKeys[0], T::structured},
    PreferenceKey{PriorUse::legacyKeys[1], T::structured},
    PreferenceKey{PriorUse::legacyKeys[2], T::structured},
    PreferenceKey{PriorUse::legacyKeys[3], T::structured},
    // Features.
    PreferenceKey{NotificationMirror::appsKey, T::structured},
    PreferenceKey{AppBadge::appsKey, T::text},
    PreferenceKey{NotificationMirror::filterKey, T::text, std::string_view()},
    PreferenceKey{AccessNudge::shownKey, T::boolean, false},
    PreferenceKey{DownloadsFolder::key, T::text, std::string_view()},
    PreferenceKey{TraySettings::keepOnQuitKey, T::boolean, true},
    PreferenceKey{TraySettings::limitKey, T::wholeNumber, 30.0},
    PreferenceKey{TraySettings::maxAgeDaysKey, T::wholeNumber, 0.0},
    PreferenceKey{Clipboard::enabledKey, T::boolean, false},
    PreferenceKey{Clipboard::limitKey, T::wholeNumber, 50.0},
    PreferenceKey{Clipboard::ignoredAppsKey, T::text},
    PreferenceKey{UsageGlance::enabledKey, T::boolean, true},
    PreferenceKey{UsageGlanceOption<UsageGlanceStyle>::storageKey, T::text},
    PreferenceKey{UsageGlanceOption<UsageGlanceDisplay>::storageKey, T::text},
    PreferenceKey{UsageGlanceOption<UsageGlanceWindows>::storageKey, T::text},
    PreferenceKey{UsageGlanceOption<UsageGlanceSource>::storageKey, T::text},
    PreferenceKey{UsageGlanceOption<UsageGlanceRenewal>::storageKey, T::text},
    PreferenceKey{UsageGlanceOption<UsageGlanceColor>::storageKey, T::text},
    PreferenceKey{UsageGlanceOption<UsageGlanceAlert>::storageKey, T::text},
    PreferenceKey{UsageRefreshIntervals::storageKey, T::wholeNumber, 300.0},
    PreferenceKey{PlanUsageSettings::enabledKey, T::boolean, false},
    PreferenceKey{PlanUsageSettings::codexUsageKey, T::boolean, true},
    PreferenceKey{PlanUsageSettings::codexRemoteKey, T::boolean, false},
    PreferenceKey{PomodoroStreak::defaultsKey, T::structured},
    PreferenceKey{BatterySettings::enabledKey, T::boolean, true},
    PreferenceKey{BatterySettings::thresholdKey, T::wholeNumber, double(BatterySettings::defaultThreshold)},
    PreferenceKey{BatteryTracker::levelKey, T::boolean, false},
    PreferenceKey{TimerSettings::hapticKey, T::boolean, true},
    PreferenceKey{LocalModelSettings::addressKey, T::text, ModelServerAddress::defaultText},
    PreferenceKey{LocalModelSettings::modelKey, T::text, std::string_view()},
    PreferenceKey{LocalModelSettings::remoteKey, T::boolean, false},
    PreferenceKey{ModelServerUse::dictation.addressKey, T::text, ModelServerUse::dictation.defaultAddress},
    PreferenceKey{ModelServerUse::dictation.modelKey, T::text, std::string_view()},
    PreferenceKey{ModelServerUse::dictation.remoteKey, T::boolean, false},
    PreferenceKey{NotesMirror::defaultsKey, T::boolean, false},
    PreferenceKey{NotesMirror::noteIDKey, T::text},
    PreferenceKey{NotesMirror::errorKey, T::text, std::string_view()},
    // The agents.
    PreferenceKey{AgentAlertSettings::finishedKey, T::boolean, true},
    PreferenceKey{AgentAlertSettings::failedKey, T::boolean, true},
    PreferenceKey{AgentAlertSettings::needsYouKey, T::boolean, true},
    PreferenceKey{AgentAlertSettings::minimumTurnKey, T::number, 10.0},
    PreferenceKey{CodexSessionLog::enabledKey, T::boolean, CodexSessionLog::enabledDefault},
    PreferenceKey{NewAgentCommand::choiceKey, T::text},
    PreferenceKey{PhonePush::enabledKey, T::boolean, false},
    PreferenceKey{PhonePush::delayKey, T::number, PhonePush::defaultDelay},
    PreferenceKey{PhonePush::gateKey, T::data},
    PreferenceKey{VPSBridge::enabledKey, T::boolean, false},
    PreferenceKey{VPSBridge::hostKey, T::text, std::string_view()},
    PreferenceKey{VPSBridge::homeKey, T::text, std::string_view()},
    PreferenceKey{PairedSharing::enabledKey, T::boolean, false},
    PreferenceKey{PairedSharing::deviceIDKey, T::text},
    // Launch and onboarding.
    PreferenceKey{LoginItemRepair::wantedKey, T::boolean},
    PreferenceKey{FirstOpenState::key, T::text},
    PreferenceKey{OnboardingProgress::seenKey, T::boolean, false},
    PreferenceKey{OnboardingProgress::handledKey, T::text},
    PreferenceKey{WhatsNew::seenKey, T::text},
    PreferenceKey{LegacyMigration::doneKey, T::boolean},
    // The calendar's meetings.
    PreferenceKey{MeetingAlert::leadKey, T::number, double(MeetingAlert::defaultLead)},
    PreferenceKey{MeetingStopwatchRule::enabledKey, T::boolean, false},
    // The settings pages' own features.
    PreferenceKey{ImageCompression::formatKey, T::text},
    PreferenceKey{ImageCompression::qualityKey, T::wholeNumber, 80.0},
    PreferenceKey{ImageCompression::maxSideKey, T::wholeNumber, 2560.0},
    PreferenceKey{ImageCompression::keepLocationKey, T::boolean, false},
    PreferenceKey{AudioVisualizerConsents::storageKey, T::text},
    PreferenceKey{SmartStack::key, T::text},
    PreferenceKey{LyricsPreference::enabledKey, T::boolean, false},
    PreferenceKey{MirrorPhoto::mirroredKey, T::boolean, true},
    PreferenceKey{MirrorPhoto::countdownKey, T::wholeNumber, double(MirrorPhoto::defaultCountdown)},
    PreferenceKey{PhotoFolder::bookmarkKey, T::data},
    PreferenceKey{StayAwakeMode::defaultsKey, T::text},
    // The calendar, the reminders and the weather.
    PreferenceKey{CalendarSettings::folderKey, T::text},
    PreferenceKey{CalendarSettings::excludedKey, T::structured},
    PreferenceKey{CalendarSettings::defaultCalendarKey, T::text},
    PreferenceKey{CalendarSettings::ownerAddressesKey, T::structured},
    PreferenceKey{CalendarSettings::remindersFolderKey, T::text},
    PreferenceKey{CalendarSettings::defaultListKey, T::text},
    PreferenceKey{Reminders::excludedListsKey, T::structured},
    PreferenceKey{Reminders::showUndatedKey, T::boolean, true},
    PreferenceKey{Reminders::grantedBeforeKey, T::boolean, false},
    PreferenceKey{Weather::cityKey, T::text, std::string_view()},
    PreferenceKey{Weather::placeKey, T::data},
    PreferenceKey{Weather::reportKey, T::data},
    PreferenceKey{TeleprompterSettings::speedKey, T::wholeNumber, double(TeleprompterSettings::defaultLevel)},
    PreferenceKey{TeleprompterSettings::sizeKey, T::wholeNumber, 0.0},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run. Entries come in the
// order of the rows, which are grouped by subject and not sorted by name, so a binary search over
// them would miss keys. A new row appears here with no further change, whereas a new module or
// hotkey action becomes known only to `find`.
std::span<const PreferenceKey> listed() { return table; }

// Looks in three places in turn: the table, the modules' storage keys, then the hotkey actions'
// storage keys. The first match wins, so a name present in two places takes its type and default
// from the earlier one. The comparison is exact, with case and spaces counting: "onboardingSeen"
// meets its row and gives a boolean with default false, while "onboardingseen" doesn't match that
// row.
std::optional<PreferenceKey> find(std::string_view name)
{
    // Names have to be unique within the table. If two rows shared one, this scan would stop at
    // the first and never return the second, although `listed` would still show both.
    for (const PreferenceKey& key : table) {
        // The row is returned as it stands, so one without a default, such as
        // `PairedSharing::deviceIDKey`, comes back without one. That differs from an empty result,
        // which means the name itself is unknown.
        if (key.name == name) return key;
    }
    // Going through `allCases` means a module added there is recognised without a row in the
    // table. Its storage key must not equal a name in the table, or the loop above would answer
    // first with that row's type and default.
    for (const AppModule module : AppModules::allCases) {
        // A module's key is a boolean with a default, taken per module from
        // `AppModules::defaultOn`. Whether a switch starts on is therefore changed there and not
        // in this catalogue.
        if (AppModules::storageKey(module) == name)
            return PreferenceKey{name, T::boolean, AppModules::defaultOn(module)};
    }
    // Reached only when neither the table nor a module has the name, so an action whose key
    // equalled one of theirs would be reported with the wrong type. As with the modules, the case
    // list is the single place to extend.
    for (const HotkeyAction action : HotkeyActions::allCases) {
        // Actions are described as text with no default, so what an absent value means for an
        // action has to be settled by the code that reads it.
        if (HotkeyActions::storageKey(action) == name) return PreferenceKey{name, T::text};
    }
    // An unknown name gives an empty result and not a guessed type, so a caller has to test the
    // result before using its type or default. A name whose row was removed from the table ends up
    // here too.
    return std::nullopt;
}

}  // namespace skerrow::PreferenceKeys
