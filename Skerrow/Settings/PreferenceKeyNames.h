/*
 * Hands QML the storage keys of the preferences listed here as read-only strings, so a page binds
 * a name instead of repeating the key's text. A read goes from the property to its getter, which
 * takes the key from the constant of the class that owns the preference, or asks AppModules for
 * the key of an app module, and turns it into a QString. The object stores nothing and no
 * preference value passes through it. Such a string fits the `key` of a PreferenceValue, which
 * looks it up in the table of preference keys to learn its type.
 */
#pragma once

#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/PhonePush.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Design/SeasonLook.h"
#include "SkerrowKit/Design/ViceLook.h"
#include "SkerrowKit/Features/Battery/BatterySettings.h"
#include "SkerrowKit/Features/Battery/BatteryTracker.h"
#include "SkerrowKit/Features/Calendar/MeetingAlert.h"
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"
#include "SkerrowKit/Features/Calendar/Reminders.h"
#include "SkerrowKit/Features/Camera/PhotoFolder.h"
#include "SkerrowKit/Features/Clipboard/Clipboard.h"
#include "SkerrowKit/Features/Home/HomeLayout.h"
#include "SkerrowKit/Features/Media/LyricsPreference.h"
#include "SkerrowKit/Features/Notes/NotesMirror.h"
#include "SkerrowKit/Features/Tray/ImageCompression.h"
#include "SkerrowKit/Features/Tray/TrayStore.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Features/Usage/UsageGlanceSettings.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/ConcealSettings.h"
#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/MiniNotch.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Island/NotchGeometry.h"
#include "SkerrowKit/Island/OpenTabPreference.h"
#include "SkerrowKit/Island/StatusMenu.h"
#include "SkerrowKit/IslandSize/IslandSize.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string_view>

namespace skerrow {

/// The preference keys the settings pages bind, as QML constants taken from their owners' constants, so that a
/// page cannot name a key that does not exist and qmllint catches a misspelt one.
class PreferenceKeyNames : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PreferenceKeys)
    QML_SINGLETON
    Q_PROPERTY(QString openTabPreference READ openTabPreference CONSTANT)
    Q_PROPERTY(QString planUsageEnabled READ planUsageEnabled CONSTANT)
    Q_PROPERTY(QString codexUsageEnabled READ codexUsageEnabled CONSTANT)
    Q_PROPERTY(QString codexRemoteUsageEnabled READ codexRemoteUsageEnabled CONSTANT)
    Q_PROPERTY(QString usageRefreshInterval READ usageRefreshInterval CONSTANT)
    Q_PROPERTY(QString codexSessionsEnabled READ codexSessionsEnabled CONSTANT)
    Q_PROPERTY(QString phonePushEnabled READ phonePushEnabled CONSTANT)
    Q_PROPERTY(QString phonePushDelay READ phonePushDelay CONSTANT)
    Q_PROPERTY(QString alertFinished READ alertFinished CONSTANT)
    Q_PROPERTY(QString alertFailed READ alertFailed CONSTANT)
    Q_PROPERTY(QString alertNeedsYou READ alertNeedsYou CONSTANT)
    Q_PROPERTY(QString alertMinimumTurn READ alertMinimumTurn CONSTANT)
    Q_PROPERTY(QString vpsBridgeEnabled READ vpsBridgeEnabled CONSTANT)
    Q_PROPERTY(QString agentsEnabled READ agentsEnabled CONSTANT)
    Q_PROPERTY(QString vpsBridgeHost READ vpsBridgeHost CONSTANT)
    Q_PROPERTY(QString vpsBridgeHome READ vpsBridgeHome CONSTANT)
    Q_PROPERTY(QString openOnHover READ openOnHover CONSTANT)
    Q_PROPERTY(QString openOnDrag READ openOnDrag CONSTANT)
    Q_PROPERTY(QString openDelay READ openDelay CONSTANT)
    Q_PROPERTY(QString closeDelay READ closeDelay CONSTANT)
    Q_PROPERTY(QString scrollGestures READ scrollGestures CONSTANT)
    Q_PROPERTY(QString askIsland READ askIsland CONSTANT)
    Q_PROPERTY(QString mirrorToNotes READ mirrorToNotes CONSTANT)
    Q_PROPERTY(QString mirrorToNotesError READ mirrorToNotesError CONSTANT)
    Q_PROPERTY(QString screenName READ screenName CONSTANT)
    Q_PROPERTY(QString meetingStopwatch READ meetingStopwatch CONSTANT)
    Q_PROPERTY(QString trayKeepOnQuit READ trayKeepOnQuit CONSTANT)
    Q_PROPERTY(QString trayLimit READ trayLimit CONSTANT)
    Q_PROPERTY(QString trayMaxAgeDays READ trayMaxAgeDays CONSTANT)
    Q_PROPERTY(QString screenshotsEnabled READ screenshotsEnabled CONSTANT)
    Q_PROPERTY(QString compressFormat READ compressFormat CONSTANT)
    Q_PROPERTY(QString compressQuality READ compressQuality CONSTANT)
    Q_PROPERTY(QString compressMaxSide READ compressMaxSide CONSTANT)
    Q_PROPERTY(QString compressKeepLocation READ compressKeepLocation CONSTANT)
    Q_PROPERTY(QString clipboardEnabled READ clipboardEnabled CONSTANT)
    Q_PROPERTY(QString clipboardLimit READ clipboardLimit CONSTANT)
    Q_PROPERTY(QString noNotchBarStyle READ noNotchBarStyle CONSTANT)
    Q_PROPERTY(QString miniNotchSize READ miniNotchSize CONSTANT)
    Q_PROPERTY(QString miniNotchBorder READ miniNotchBorder CONSTANT)
    Q_PROPERTY(QString showMenuBarIcon READ showMenuBarIcon CONSTANT)
    Q_PROPERTY(QString notchRing READ notchRing CONSTANT)
    Q_PROPERTY(QString volumeHUDEnabled READ volumeHUDEnabled CONSTANT)
    Q_PROPERTY(QString usageGlance READ usageGlance CONSTANT)
    Q_PROPERTY(QString usageGlanceStyle READ usageGlanceStyle CONSTANT)
    Q_PROPERTY(QString usageGlanceDisplay READ usageGlanceDisplay CONSTANT)
    Q_PROPERTY(QString usageGlanceWindows READ usageGlanceWindows CONSTANT)
    Q_PROPERTY(QString usageGlanceSource READ usageGlanceSource CONSTANT)
    Q_PROPERTY(QString usageGlanceRenewal READ usageGlanceRenewal CONSTANT)
    Q_PROPERTY(QString usageGlanceColor READ usageGlanceColor CONSTANT)
    Q_PROPERTY(QString usageGlanceAlert READ usageGlanceAlert CONSTANT)
    Q_PROPERTY(QString islandSize READ islandSize CONSTANT)
    Q_PROPERTY(QString viceTheme READ viceTheme CONSTANT)
    Q_PROPERTY(QString viceBanner READ viceBanner CONSTANT)
    Q_PROPERTY(QString viceStars READ viceStars CONSTANT)
    Q_PROPERTY(QString vicePhoneCard READ vicePhoneCard CONSTANT)
    Q_PROPERTY(QString seasonChoice READ seasonChoice CONSTANT)
    Q_PROPERTY(QString closedSnow READ closedSnow CONSTANT)
    Q_PROPERTY(QString islandBackground READ islandBackground CONSTANT)
    Q_PROPERTY(QString glassIntensity READ glassIntensity CONSTANT)
    Q_PROPERTY(QString meetingLead READ meetingLead CONSTANT)
    Q_PROPERTY(QString remindersShowUndated READ remindersShowUndated CONSTANT)
    Q_PROPERTY(QString lyricsEnabled READ lyricsEnabled CONSTANT)
    Q_PROPERTY(QString weatherEnabled READ weatherEnabled CONSTANT)
    Q_PROPERTY(QString bluetoothEnabled READ bluetoothEnabled CONSTANT)
    Q_PROPERTY(QString batteryAlerts READ batteryAlerts CONSTANT)
    Q_PROPERTY(QString batteryLowThreshold READ batteryLowThreshold CONSTANT)
    Q_PROPERTY(QString batteryAlwaysVisible READ batteryAlwaysVisible CONSTANT)
    Q_PROPERTY(QString mirrorHidden READ mirrorHidden CONSTANT)
    Q_PROPERTY(QString mirrorPhotoMirrored READ mirrorPhotoMirrored CONSTANT)
    Q_PROPERTY(QString mirrorCountdownSeconds READ mirrorCountdownSeconds CONSTANT)
    Q_PROPERTY(QString hideInCapture READ hideInCapture CONSTANT)
    Q_PROPERTY(QString hideInFullscreen READ hideInFullscreen CONSTANT)

public:
    // The default for `parent` matters: a QML_SINGLETON type without a `create` function of its
    // own has to be default constructible, because the QML engine makes the instance. With a
    // required parameter here the engine could not make it, and the pages would be left without
    // their keys.
    explicit PreferenceKeyNames(QObject* parent = nullptr) : QObject(parent) {}

    // Passes the length along because a string_view need not end in a null byte. Latin-1 turns
    // each byte into one character, which matches UTF-8 for ASCII keys only. PreferenceValue turns
    // the key back with toStdString, as UTF-8, so a key with an accented letter would not survive
    // the trip: the two UTF-8 bytes of "é" would become two characters here and four bytes there,
    // and the lookup would miss. A new key must therefore stay plain ASCII.
    static QString name(std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); }
    // A module's key comes from a call with the enum value, not from a constant, and is decoded as
    // UTF-8. The properties are CONSTANT, so QML does not listen for a change: the key of a module
    // has to stay the same for as long as the program runs.
    static QString module(AppModule module) { return QString::fromStdString(AppModules::storageKey(module)); }

    // From here on each getter backs the Q_PROPERTY of the same name above. Adding a key takes
    // both halves: a property whose READ getter is absent does not compile, while a getter without
    // its property stays invisible to QML.
    QString openTabPreference() const { return name(OpenTabPreferences::storageKey); }
    // This key and the next two sit together in PlanUsageSettings, while the refresh interval
    // after them belongs to UsageRefreshIntervals. The constants are not named quite like the
    // getters, so go by the right-hand side: codexRemoteUsageEnabled reads codexRemoteKey.
    QString planUsageEnabled() const { return name(PlanUsageSettings::enabledKey); }
    QString codexUsageEnabled() const { return name(PlanUsageSettings::codexUsageKey); }
    QString codexRemoteUsageEnabled() const { return name(PlanUsageSettings::codexRemoteKey); }
    QString usageRefreshInterval() const { return name(UsageRefreshIntervals::storageKey); }
    QString codexSessionsEnabled() const { return name(CodexSessionLog::enabledKey); }
    QString phonePushEnabled() const { return name(PhonePush::enabledKey); }
    QString phonePushDelay() const { return name(PhonePush::delayKey); }
    QString alertFinished() const { return name(AgentAlertSettings::finishedKey); }
    QString alertFailed() const { return name(AgentAlertSettings::failedKey); }
    QString alertNeedsYou() const { return name(AgentAlertSettings::needsYouKey); }
    QString alertMinimumTurn() const { return name(AgentAlertSettings::minimumTurnKey); }
    QString vpsBridgeEnabled() const { return name(VPSBridge::enabledKey); }
    // Stands among the bridge keys but is a module key, so it goes through module() and not
    // name(). VPSBridge::enabledKey above is a separate preference, and storing one leaves the
    // other as it was.
    QString agentsEnabled() const { return module(AppModule::agents); }
    QString vpsBridgeHost() const { return name(VPSBridge::hostKey); }
    QString vpsBridgeHome() const { return name(VPSBridge::homeKey); }
    // IslandBehavior owns this key, the next three and also screenName further down;
    // scrollGestures has an owner of its own. The delays are separate keys too, so a page needs
    // one PreferenceValue for opening and another for closing.
    QString openOnHover() const { return name(IslandBehavior::openOnHoverKey); }
    QString openOnDrag() const { return name(IslandBehavior::openOnDragKey); }
    QString openDelay() const { return name(IslandBehavior::openDelayKey); }
    QString closeDelay() const { return name(IslandBehavior::closeDelayKey); }
    QString scrollGestures() const { return name(ScrollGestures::enabledKey); }
    // Takes the same steps as module(AppModule::ask), written out: the key from AppModules,
    // decoded as UTF-8. A change made inside module() does not reach this getter, so the two have
    // to be changed together.
    QString askIsland() const { return QString::fromStdString(AppModules::storageKey(AppModule::ask)); }
    // NotesMirror keeps two keys, this one and the one for an error below. A PreferenceValue holds
    // a single key and ignores changes of others, so a page that shows both has to bind both.
    QString mirrorToNotes() const { return name(NotesMirror::defaultsKey); }
    QString mirrorToNotesError() const { return name(NotesMirror::errorKey); }
    QString screenName() const { return name(IslandBehavior::screenKey); }
    QString meetingStopwatch() const { return name(MeetingStopwatchRule::enabledKey); }
    QString trayKeepOnQuit() const { return name(TraySettings::keepOnQuitKey); }
    QString trayLimit() const { return name(TraySettings::limitKey); }
    QString trayMaxAgeDays() const { return name(TraySettings::maxAgeDaysKey); }
    QString screenshotsEnabled() const { return module(AppModule::screenshots); }
    QString compressFormat() const { return name(ImageCompression::formatKey); }
    QString compressQuality() const { return name(ImageCompression::qualityKey); }
    QString compressMaxSide() const { return name(ImageCompression::maxSideKey); }
    QString compressKeepLocation() const { return name(ImageCompression::keepLocationKey); }
    QString clipboardEnabled() const { return name(Clipboard::enabledKey); }
    QString clipboardLimit() const { return name(Clipboard::limitKey); }
    QString noNotchBarStyle() const { return name(NoNotchBarStyles::storageKey); }
    QString miniNotchSize() const { return name(MiniNotchSizes::storageKey); }
    QString miniNotchBorder() const { return name(MiniNotchBorders::storageKey); }
    QString showMenuBarIcon() const { return name(MenuBarIcon::storageKey); }
    QString notchRing() const { return name(NotchRing::storageKey); }
    QString volumeHUDEnabled() const { return module(AppModule::volumeHUD); }
    QString usageGlance() const { return name(UsageGlance::enabledKey); }
    // The type in the angle brackets picks the key: this getter and the six after it read the same
    // member of one template, each for a different option type. A copied line that kept the old
    // type would still compile and tie two controls to one preference, so the type is the part to
    // check when adding an option.
    QString usageGlanceStyle() const { return name(UsageGlanceOption<UsageGlanceStyle>::storageKey); }
    QString usageGlanceDisplay() const { return name(UsageGlanceOption<UsageGlanceDisplay>::storageKey); }
    QString usageGlanceWindows() const { return name(UsageGlanceOption<UsageGlanceWindows>::storageKey); }
    QString usageGlanceSource() const { return name(UsageGlanceOption<UsageGlanceSource>::storageKey); }
    QString usageGlanceRenewal() const { return name(UsageGlanceOption<UsageGlanceRenewal>::storageKey); }
    QString usageGlanceColor() const { return name(UsageGlanceOption<UsageGlanceColor>::storageKey); }
    QString usageGlanceAlert() const { return name(UsageGlanceOption<UsageGlanceAlert>::storageKey); }
    QString islandSize() const { return name(IslandSizes::key); }
    QString viceTheme() const { return name(ViceLook::themeKey); }
    QString viceBanner() const { return name(ViceLook::bannerKey); }
    QString viceStars() const { return name(ViceLook::starsKey); }
    QString vicePhoneCard() const { return name(ViceLook::phoneCardKey); }
    QString seasonChoice() const { return name(SeasonLooks::choiceKey); }
    QString closedSnow() const { return name(SeasonLooks::closedSnowKey); }
    QString islandBackground() const { return name(IslandBackgrounds::storageKey); }
    QString glassIntensity() const { return name(GlassIntensity::storageKey); }
    QString meetingLead() const { return name(MeetingAlert::leadKey); }
    QString remindersShowUndated() const { return name(Reminders::showUndatedKey); }
    QString lyricsEnabled() const { return name(LyricsPreference::enabledKey); }
    QString weatherEnabled() const { return module(AppModule::weather); }
    QString bluetoothEnabled() const { return module(AppModule::bluetooth); }
    QString batteryAlerts() const { return name(BatterySettings::enabledKey); }
    QString batteryLowThreshold() const { return name(BatterySettings::thresholdKey); }
    // Owned by BatteryTracker, unlike the two battery keys above it, which come from
    // BatterySettings. A change to the key constants of one class therefore does not cover the
    // whole group.
    QString batteryAlwaysVisible() const { return name(BatteryTracker::levelKey); }
    QString mirrorHidden() const { return name(HomeLayout::mirrorHiddenKey); }
    // The photo and countdown keys belong to MirrorPhoto, while mirrorHidden above them belongs to
    // HomeLayout.
    QString mirrorPhotoMirrored() const { return name(MirrorPhoto::mirroredKey); }
    QString mirrorCountdownSeconds() const { return name(MirrorPhoto::countdownKey); }
    QString hideInCapture() const { return name(ConcealSettings::captureKey); }
    QString hideInFullscreen() const { return name(ConcealSettings::fullscreenKey); }
};

}  // namespace skerrow
