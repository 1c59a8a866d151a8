#pragma once

#include "SkerrowKit/Features/Calendar/CalendarEvent.h"
#include "SkerrowKit/Island/SmartStack.h"
#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace skerrow {

class Preferences;

/// The smart stack's card: which member it shows, its page dots, its steps and the menus that choose and order
/// its members, all over the "stackMembers" preference. It turns by itself to the member that becomes relevant,
/// which also forgets the user's choice.
class StackCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the stack card model.")

    /// The shown member's name ("music") and the file of its content ("MusicContent"); empty for none.
    Q_PROPERTY(QString shown READ shown NOTIFY changed)
    Q_PROPERTY(QString shownContent READ shownContent NOTIFY changed)
    /// The direction of the last change: forward enters from below.
    Q_PROPERTY(bool forward READ forward NOTIFY changed)
    /// One per member, in stack order: widget, title and shown.
    Q_PROPERTY(QVariantList dots READ dots NOTIFY changed)
    Q_PROPERTY(bool showsDots READ showsDots NOTIFY changed)
    /// Scrolling over the card steps it: the island is open, Home is not edited and there are two members.
    Q_PROPERTY(bool scrollActive READ scrollActive NOTIFY changed)
    Q_PROPERTY(bool interactive READ interactive NOTIFY changed)
    /// The menus' rows: every eligible widget, members first (widget, title, symbol, member, canToggle), and the
    /// members alone in stack order (widget, title, first, last).
    Q_PROPERTY(QVariantList widgetRows READ widgetRows NOTIFY changed)
    Q_PROPERTY(QVariantList orderRows READ orderRows NOTIFY changed)
    Q_PROPERTY(QString widgetsTitle READ widgetsTitle CONSTANT)
    Q_PROPERTY(QString orderTitle READ orderTitle CONSTANT)
    Q_PROPERTY(QString upTitle READ upTitle CONSTANT)
    Q_PROPERTY(QString downTitle READ downTitle CONSTANT)
    Q_PROPERTY(QString editTitle READ editTitle CONSTANT)

public:
    explicit StackCardModel(Preferences& preferences, QObject* parent = nullptr);

    /// The members were changed elsewhere: read them back.
    void preferencesChanged();

    // The live facts the relevance rule reads.
    void setMusicPlaying(bool playing);
    void setEvents(std::vector<CalendarEvent> events);
    void setTimerRunning(bool running);
    void setNow(Date now);
    void setOpen(bool open);
    void setEditing(bool editing);

    QString shown() const;
    QString shownContent() const;
    bool forward() const { return m_forward; }
    QVariantList dots() const;
    bool showsDots() const;
    bool scrollActive() const;
    bool interactive() const { return !m_editing; }
    QVariantList widgetRows() const;
    QVariantList orderRows() const;
    QString widgetsTitle() const;
    QString orderTitle() const;
    QString upTitle() const;
    QString downTitle() const;
    QString editTitle() const;
    const SmartStack::Members& members() const { return m_members; }

    /// One step of the scroll catcher: +1 to the next member, -1 to the one before.
    Q_INVOKABLE void scrollStep(int delta);
    /// A dot's tap; the shown member's own pins it.
    Q_INVOKABLE void tapDot(const QString& widget);
    // The menus' actions; each writes the preference through the stack's rules.
    Q_INVOKABLE void toggle(const QString& widget);
    Q_INVOKABLE void move(const QString& widget, int offset);

signals:
    void changed();

private:
    void readPreferences();
    void follow();
    void go(HomeWidget widget, int delta);
    void write(const SmartStack::Members& members);
    std::optional<HomeWidget> shownWidget() const;

    Preferences& m_preferences;
    SmartStack::Members m_members;
    bool m_musicPlaying = false;
    std::vector<CalendarEvent> m_events;
    bool m_timerRunning = false;
    Date m_now;
    bool m_open = false;
    bool m_editing = false;
    std::optional<HomeWidget> m_selected;
    std::optional<HomeWidget> m_relevant;
    bool m_forward = true;
};

}  // namespace skerrow
