/*
 * Chooses the stack member to show from three inputs: the stored members, the user's choice and
 * the member that is relevant now. The setters of live facts store their value and call
 * `follow()`, which works out the relevance anew and signals if it or the shown member moved.
 * Scrolls and dot taps end in `go()`, which records the choice. Menu actions end in `write()`,
 * which stores the new list and reads it back through `preferencesChanged()`. The shown member
 * itself is never stored but derived on each call by `shownWidget()`.
 */
#include "Skerrow/Home/Cards/StackCardModel.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QVariantMap>

#include <algorithm>

namespace skerrow {
namespace {

// The size is passed along because a string_view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

QString nameOf(HomeWidget widget) { return text(HomeWidgetInfo::rawValue(widget)); }

std::optional<HomeWidget> widgetNamed(const QString& name) { return HomeWidgetInfo::fromRawValue(name.toStdString()); }

QString title(HomeWidget widget) { return QString::fromStdString(HomeWidgetInfo::title(widget)); }

bool isMember(const SmartStack::Members& members, HomeWidget widget)
{
    return std::find(members.begin(), members.end(), widget) != members.end();
}

}  // namespace

StackCardModel::StackCardModel(Preferences& preferences, QObject* parent) : QObject(parent), m_preferences(preferences)
{
    // The members come first, since `follow()` judges relevance among them.
    readPreferences();
    follow();
}

void StackCardModel::preferencesChanged()
{
    readPreferences();
    follow();
    // Emitted whatever `follow()` did: it compares only the relevance and the shown member, while
    // a reordering can change the dots and rows and leave both alone.
    emit changed();
}

void StackCardModel::readPreferences() { m_members = SmartStack::members(m_preferences.string(SmartStack::key)); }

void StackCardModel::setMusicPlaying(bool playing)
{
    if (playing == m_musicPlaying) return;
    m_musicPlaying = playing;
    follow();
}

// Unlike the flags, the events are not compared with the old ones; `follow()` keeps quiet if they
// change nothing on the card.
void StackCardModel::setEvents(std::vector<CalendarEvent> events)
{
    m_events = std::move(events);
    follow();
}

void StackCardModel::setTimerRunning(bool running)
{
    if (running == m_timerRunning) return;
    m_timerRunning = running;
    follow();
}

void StackCardModel::setNow(Date now)
{
    m_now = now;
    follow();
}

// Neither this nor the editing flag enters the relevance rule, so `follow()` is not needed; the
// signal is for `scrollActive` and `interactive`.
void StackCardModel::setOpen(bool open)
{
    if (open == m_open) return;
    m_open = open;
    emit changed();
}

void StackCardModel::setEditing(bool editing)
{
    if (editing == m_editing) return;
    m_editing = editing;
    emit changed();
}

void StackCardModel::follow()
{
    // Taken before the choice and the relevance are touched, to be compared with the result at the
    // end.
    const auto before = shownWidget();
    // Only a change of this value can drop the user's choice. If music is relevant and the user
    // steps to another member, later calls that still find music relevant leave that choice
    // standing.
    const auto relevant = SmartStack::mostRelevant(m_musicPlaying, m_events, m_timerRunning, m_now, m_members);
    // A member that becomes relevant takes over from the user's choice; relevance ending leaves the choice.
    if (relevant != m_relevant && relevant) m_selected.reset();
    const bool relevanceMoved = relevant != m_relevant;
    // Must be set before the next `shownWidget()`, which reads it.
    m_relevant = relevant;
    if (relevanceMoved || shownWidget() != before) emit changed();
}

std::optional<HomeWidget> StackCardModel::shownWidget() const
{
    return SmartStack::shown(m_selected, m_relevant, m_members);
}

QString StackCardModel::shown() const
{
    const auto widget = shownWidget();
    return widget ? nameOf(*widget) : QString();
}

QString StackCardModel::shownContent() const
{
    QString name = shown();
    // An empty name has no first character to raise, so it leaves here.
    if (name.isEmpty()) return name;
    name[0] = name[0].toUpper();
    return name + QStringLiteral("Content");
}

QVariantList StackCardModel::dots() const
{
    QVariantList dots;
    // With no member shown, this empty optional equals no widget and every dot has `shown` false.
    const auto current = shownWidget();
    for (HomeWidget widget : m_members) {
        dots.append(QVariantMap{{QStringLiteral("widget"), nameOf(widget)},
                                {QStringLiteral("title"), title(widget)},
                                {QStringLiteral("shown"), current == widget}});
    }
    return dots;
}

bool StackCardModel::showsDots() const { return m_members.size() >= 2 && shownWidget().has_value(); }

bool StackCardModel::scrollActive() const { return !m_editing && m_open && m_members.size() >= 2; }

// The direction is set before the signal, so a view that reads both on `changed` gets the new
// member with its own direction. A delta of 0 counts as backward.
void StackCardModel::go(HomeWidget widget, int delta)
{
    m_forward = delta > 0;
    m_selected = widget;
    emit changed();
}

void StackCardModel::scrollStep(int delta)
{
    const auto current = shownWidget();
    if (!current || !scrollActive()) return;
    // The step starts from the member on display, not from `m_selected`, so it also works when
    // relevance or the default put that member there.
    go(SmartStack::step(*current, delta, m_members), delta);
}

void StackCardModel::tapDot(const QString& name)
{
    const auto tapped = widgetNamed(name);
    const auto current = shownWidget();
    if (m_editing || !tapped || !current) return;
    const auto from = std::find(m_members.begin(), m_members.end(), *current);
    const auto to = std::find(m_members.begin(), m_members.end(), *tapped);
    if (from == m_members.end() || to == m_members.end()) return;
    // The signed distance gives the direction: from index 0 to index 2 is 2, forward, and back
    // again is -2. A tap on the shown member's dot gives 0 and still records it as the choice.
    go(*tapped, int(to - from));
}

void StackCardModel::toggle(const QString& name)
{
    // A name that matches no widget writes nothing.
    if (const auto widget = widgetNamed(name)) write(SmartStack::toggled(m_members, *widget));
}

void StackCardModel::move(const QString& name, int offset)
{
    if (const auto widget = widgetNamed(name)) write(SmartStack::moved(m_members, *widget, offset));
}

// `m_members` is not assigned from the argument but parsed back from the stored text, so the menus
// and an outside change of the preference take the same path.
void StackCardModel::write(const SmartStack::Members& members)
{
    m_preferences.set(SmartStack::key, SmartStack::stored(members));
    preferencesChanged();
}

QVariantList StackCardModel::widgetRows() const
{
    QVariantList rows;
    for (HomeWidget widget : SmartStack::ordered(m_members)) {
        rows.append(QVariantMap{
            {QStringLiteral("widget"), nameOf(widget)},
            {QStringLiteral("title"), title(widget)},
            {QStringLiteral("symbol"), text(HomeWidgetInfo::symbol(widget))},
            {QStringLiteral("member"), isMember(m_members, widget)},
            {QStringLiteral("canToggle"), SmartStack::canToggle(widget, m_members)},
        });
    }
    return rows;
}

QVariantList StackCardModel::orderRows() const
{
    QVariantList rows;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        rows.append(QVariantMap{
            {QStringLiteral("widget"), nameOf(m_members[i])},
            {QStringLiteral("title"), title(m_members[i])},
            {QStringLiteral("first"), i == 0},
            {QStringLiteral("last"), i + 1 == m_members.size()},
        });
    }
    return rows;
}

QString StackCardModel::widgetsTitle() const { return QString::fromStdString(L("Widgets da pilha")); }
QString StackCardModel::orderTitle() const { return QString::fromStdString(L("Ordem da pilha")); }
QString StackCardModel::upTitle() const { return QString::fromStdString(L("Mover para cima")); }
QString StackCardModel::downTitle() const { return QString::fromStdString(L("Mover para baixo")); }
QString StackCardModel::editTitle() const { return QString::fromStdString(L("Editar pilha")); }

}  // namespace skerrow
