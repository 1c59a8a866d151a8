#pragma once

#include "SkerrowKit/Agents/AgentAlert.h"
#include "SkerrowKit/Agents/CodexSessionLog.h"
#include "SkerrowKit/Agents/PhonePush.h"
#include "SkerrowKit/Agents/VPSBridge.h"
#include "SkerrowKit/Features/Calendar/MeetingStopwatchRule.h"
#include "SkerrowKit/Features/Usage/UsageRefreshInterval.h"
#include "SkerrowKit/Island/AppModule.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/IslandGesture.h"
#include "SkerrowKit/Island/OpenTabPreference.h"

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
    Q_PROPERTY(QString vpsBridgeHost READ vpsBridgeHost CONSTANT)
    Q_PROPERTY(QString vpsBridgeHome READ vpsBridgeHome CONSTANT)
    Q_PROPERTY(QString openOnHover READ openOnHover CONSTANT)
    Q_PROPERTY(QString openOnDrag READ openOnDrag CONSTANT)
    Q_PROPERTY(QString openDelay READ openDelay CONSTANT)
    Q_PROPERTY(QString closeDelay READ closeDelay CONSTANT)
    Q_PROPERTY(QString scrollGestures READ scrollGestures CONSTANT)
    Q_PROPERTY(QString askIsland READ askIsland CONSTANT)
    Q_PROPERTY(QString screenName READ screenName CONSTANT)
    Q_PROPERTY(QString meetingStopwatch READ meetingStopwatch CONSTANT)

public:
    explicit PreferenceKeyNames(QObject* parent = nullptr) : QObject(parent) {}

    static QString name(std::string_view key) { return QString::fromLatin1(key.data(), qsizetype(key.size())); }

    QString openTabPreference() const { return name(OpenTabPreferences::storageKey); }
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
    QString vpsBridgeHost() const { return name(VPSBridge::hostKey); }
    QString vpsBridgeHome() const { return name(VPSBridge::homeKey); }
    QString openOnHover() const { return name(IslandBehavior::openOnHoverKey); }
    QString openOnDrag() const { return name(IslandBehavior::openOnDragKey); }
    QString openDelay() const { return name(IslandBehavior::openDelayKey); }
    QString closeDelay() const { return name(IslandBehavior::closeDelayKey); }
    QString scrollGestures() const { return name(ScrollGestures::enabledKey); }
    QString askIsland() const { return QString::fromStdString(AppModules::storageKey(AppModule::ask)); }
    QString screenName() const { return name(IslandBehavior::screenKey); }
    QString meetingStopwatch() const { return name(MeetingStopwatchRule::enabledKey); }
};

}  // namespace skerrow
