#pragma once

#include "Skerrow/Island/FirstOpenChecklist.h"
#include "SkerrowKit/Config/EventAccess.h"
#include "SkerrowKit/Config/FirstOpenRow.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace skerrow {

class CalendarService;
class IslandModel;
class OnboardingModel;
class OnDeviceModel;
class Preferences;
class ClaudeHookService;
class HotkeyService;

/// The first-open checklist on Home: its rows and their switches, acting through the island, the walkthrough's
/// model and the preferences.
class FirstOpenCardModel : public FirstOpenChecklist {
    Q_OBJECT

public:
    struct Context {
        IslandModel& island;
        OnboardingModel& onboarding;
        CalendarService& calendar;
        ClaudeHookService& claudeHooks;
        Preferences& defaults;
        /// The assistant's language model: the ask row shows while it can answer; none, never.
        OnDeviceModel* model = nullptr;
        /// Opens the settings window on its modules.
        std::function<void()> openModules;
        /// The hotkeys, for those another program holds.
        HotkeyService& hotkeys;
        /// Opens the settings window where the hotkeys are chosen.
        std::function<void()> openKeys;
    };

    explicit FirstOpenCardModel(Context context, QObject* parent = nullptr);

    QVariantList rows() const override;
    QString keysNote() const override;
    QString keysBrief() const override;
    FirstOpenFacts facts() const;

    void appeared() override;
    void flip(const QString& item, bool on) override;
    void finish(bool completed) override;
    void showModules() override;
    void pickKeys() override;

private:
    void carryOut(const FirstOpenEffect::Any& effect);

    IslandModel& m_island;
    OnboardingModel& m_onboarding;
    CalendarService& m_calendar;
    ClaudeHookService& m_claudeHooks;
    Preferences& m_preferences;
    OnDeviceModel* const m_model;
    const std::function<void()> m_openModules;
    HotkeyService& m_hotkeys;
    const std::function<void()> m_openKeys;
    std::optional<FirstOpenItem> m_refused;
    /// The access the rows last showed.
    EventAccess m_calendarAccess;
};

}  // namespace skerrow
