/*
 * Keeps nine pointers to page models and services and shows each to QML as a property that can be
 * read there but not written. C++ fills them through the setters, which share one private
 * template: it stores the pointer, then emits the signal that belongs to that field, so QML
 * bindings re-read only the property that changed. Nothing here deletes or tracks the objects, so
 * whoever sets a pointer has to clear or replace it before the object goes.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

// Names alone do for the pointers in this header. The code moc generates needs the full types, and
// the Q_MOC_INCLUDE lines below put those headers there instead of in each file that includes this
// one.
class ClipboardPageModel;
class FirstOpenChecklist;
class MessagesCodeService;
class RegionWatchService;
class SessionsPageModel;
class ShortcutsPageModel;
class TimerPageModel;
class TrayPageModel;
class UsagePageModel;

/// The models of the open island's pages, which the composition root makes after the island model and hands in
/// here; the island model carries them to the views as `pages`. None is owned here.
class IslandPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The island model carries the one set of pages.")
    Q_PROPERTY(skerrow::SessionsPageModel* sessions READ sessions NOTIFY sessionsChanged)
    Q_PROPERTY(skerrow::TimerPageModel* timer READ timer NOTIFY timerChanged)
    Q_PROPERTY(skerrow::TrayPageModel* tray READ tray NOTIFY trayChanged)
    Q_PROPERTY(skerrow::ShortcutsPageModel* shortcuts READ shortcuts NOTIFY shortcutsChanged)
    Q_PROPERTY(skerrow::UsagePageModel* usage READ usage NOTIFY usageChanged)
    Q_PROPERTY(skerrow::ClipboardPageModel* clipboard READ clipboard NOTIFY clipboardChanged)
    /// The watch of a region of another program's window, for the Shortcuts page.
    Q_PROPERTY(skerrow::RegionWatchService* watch READ watch NOTIFY watchChanged)
    /// The verification code on show, for the open island's banner.
    Q_PROPERTY(skerrow::MessagesCodeService* otp READ otp NOTIFY otpChanged)
    /// The first-open checklist while its card may show; made only once the card is to show.
    Q_PROPERTY(skerrow::FirstOpenChecklist* firstOpen READ firstOpen NOTIFY firstOpenChanged)
    Q_MOC_INCLUDE("Skerrow/Agents/SessionsPageModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/Timer/TimerPageModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/Tray/TrayPageModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/Shortcuts/ShortcutsPageModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/Usage/UsagePageModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/Clipboard/ClipboardPageModel.h")
    Q_MOC_INCLUDE("Skerrow/Features/RegionWatch/RegionWatchService.h")
    Q_MOC_INCLUDE("Skerrow/Features/Notifications/MessagesCodeService.h")
    Q_MOC_INCLUDE("Skerrow/Island/FirstOpenChecklist.h")

public:
    using QObject::QObject;

    SessionsPageModel* sessions() const { return m_sessions; }
    // The field and the signal must belong together. All the signals have the same signature, so a
    // mismatched pair would still compile and leave bindings on this property stale.
    void setSessions(SessionsPageModel* page) { set(m_sessions, page, &IslandPages::sessionsChanged); }
    TimerPageModel* timer() const { return m_timer; }
    void setTimer(TimerPageModel* page) { set(m_timer, page, &IslandPages::timerChanged); }
    TrayPageModel* tray() const { return m_tray; }
    void setTray(TrayPageModel* page) { set(m_tray, page, &IslandPages::trayChanged); }
    ShortcutsPageModel* shortcuts() const { return m_shortcuts; }
    void setShortcuts(ShortcutsPageModel* page) { set(m_shortcuts, page, &IslandPages::shortcutsChanged); }
    UsagePageModel* usage() const { return m_usage; }
    void setUsage(UsagePageModel* page) { set(m_usage, page, &IslandPages::usageChanged); }
    ClipboardPageModel* clipboard() const { return m_clipboard; }
    void setClipboard(ClipboardPageModel* page) { set(m_clipboard, page, &IslandPages::clipboardChanged); }
    RegionWatchService* watch() const { return m_watch; }
    void setWatch(RegionWatchService* watch) { set(m_watch, watch, &IslandPages::watchChanged); }
    MessagesCodeService* otp() const { return m_otp; }
    void setOtp(MessagesCodeService* otp) { set(m_otp, otp, &IslandPages::otpChanged); }
    FirstOpenChecklist* firstOpen() const { return m_firstOpen; }
    // Passing null withdraws the checklist, and bindings are told of it as of any other change.
    void setFirstOpen(FirstOpenChecklist* checklist) { set(m_firstOpen, checklist, &IslandPages::firstOpenChanged); }

signals:
    // Without parameters, so that each fits the one member pointer type `set` takes.
    void sessionsChanged();
    void timerChanged();
    void trayChanged();
    void shortcutsChanged();
    void usageChanged();
    void clipboardChanged();
    void watchChanged();
    void otpChanged();
    void firstOpenChanged();

private:
    // Page is deduced from both the field and the argument, so a pointer of another model's type
    // does not compile.
    template <typename Page>
    void set(Page*& field, Page* page, void (IslandPages::*changed)())
    {
        // Setting the same pointer again, or null over null, emits nothing.
        if (field == page) return;
        // Stored before the signal, because directly connected slots run inside the emit and read
        // the getter.
        field = page;
        emit(this->*changed)();
    }

    // Null until first set, so a view may read null from any of these properties.
    SessionsPageModel* m_sessions = nullptr;
    TimerPageModel* m_timer = nullptr;
    TrayPageModel* m_tray = nullptr;
    ShortcutsPageModel* m_shortcuts = nullptr;
    UsagePageModel* m_usage = nullptr;
    ClipboardPageModel* m_clipboard = nullptr;
    RegionWatchService* m_watch = nullptr;
    MessagesCodeService* m_otp = nullptr;
    FirstOpenChecklist* m_firstOpen = nullptr;
};

}  // namespace skerrow
