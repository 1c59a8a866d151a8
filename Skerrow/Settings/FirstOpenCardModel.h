#pragma once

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
class Preferences;
class ClaudeHookService;

/// The first-open checklist on Home: its rows and their switches, acting through the island, the walkthrough's
/// model and the preferences.
class FirstOpenCardModel : public QObject {
    Q_OBJECT
    /// Each {item, title, caption, warning, symbol, on}, in checklist order.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    /// The walkthrough's warning, shown in the header; empty for none.
    Q_PROPERTY(QString note READ note NOTIFY changed)

public:
    struct Context {
        IslandModel& island;
        OnboardingModel& onboarding;
        CalendarService& calendar;
        ClaudeHookService& claudeHooks;
        Preferences& defaults;
        /// Whether the assistant's language model can answer here.
        bool askAvailable = false;
        /// Opens the settings window on its modules.
        std::function<void()> openModules;
    };

    explicit FirstOpenCardModel(Context context, QObject* parent = nullptr);

    QVariantList rows() const;
    QString note() const;
    FirstOpenFacts facts() const;

    /// The card came on screen: it forgets the switch it refused and brings the permission states up to date.
    Q_INVOKABLE void appeared();
    /// A row's switch was set to `on`.
    Q_INVOKABLE void flip(const QString& item, bool on);
    /// "Pronto" (true) or "Agora não".
    Q_INVOKABLE void finish(bool completed);
    /// "Mais em Preferências".
    Q_INVOKABLE void showModules();

signals:
    void changed();

private:
    void carryOut(const FirstOpenEffect::Any& effect);

    IslandModel& m_island;
    OnboardingModel& m_onboarding;
    CalendarService& m_calendar;
    ClaudeHookService& m_claudeHooks;
    Preferences& m_preferences;
    const bool m_askAvailable;
    const std::function<void()> m_openModules;
    std::optional<FirstOpenItem> m_refused;
};

}  // namespace skerrow
