#pragma once

#include "Skerrow/Platform/VideoDevices.h"
#include "Skerrow/Settings/AppIdentifierList.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class CalendarService;
class PlanUsageService;
class PreferencesStore;
class ClaudeHookService;

/// The "Privacidade" page: the applications allowed in full screen, and the state of each permission and data
/// source the program uses. The states are only read: nothing is asked for and there is no system page to
/// send the user to. The concealment switches bind their keys directly.
class PrivacyPaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    Q_PROPERTY(skerrow::AppIdentifierList* allowed READ allowed CONSTANT)
    /// [{title, help, status, good}], `good` for a state in use or granted.
    Q_PROPERTY(QVariantList permissions READ permissions NOTIFY permissionsChanged)

public:
    struct Context {
        PreferencesStore& store;
        /// Each may be null: its row then reads as never asked.
        CalendarService* calendar = nullptr;
        ClaudeHookService* claudeHooks = nullptr;
        PlanUsageService* plan = nullptr;
        DesktopEntries applications;
        AppIdentifierList::Chooser chooseApp;
        /// Read when the page is made.
        VideoDevices::Access camera = VideoDevices::Access::none;
    };

    explicit PrivacyPaneModel(Context context, QObject* parent = nullptr);

    AppIdentifierList* allowed() const { return m_allowed; }
    QVariantList permissions() const;

signals:
    void permissionsChanged();

private:
    Context m_context;
    AppIdentifierList* m_allowed;
    QPointer<CalendarService> m_calendar;
    QPointer<ClaudeHookService> m_claudeHooks;
    QPointer<PlanUsageService> m_plan;
};

}  // namespace skerrow
