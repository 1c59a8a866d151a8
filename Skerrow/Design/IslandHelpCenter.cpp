/*
 * Holds the id of the one bubble on screen and reports its coming and going to the gate, which
 * works out the next delay from that. Nothing here waits: a control asks for the delay, lets it
 * pass and then calls `show`.
 */
#include "Skerrow/Design/IslandHelpCenter.h"

#include <QDateTime>
#include <QUuid>

#include <cmath>

namespace skerrow {

IslandHelpCenter* IslandHelpCenter::create(QQmlEngine*, QJSEngine*)
{
    return new IslandHelpCenter([] { return Date{static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0}; });
}

IslandHelpCenter::IslandHelpCenter(Clock clock, QObject* parent) : QObject(parent), m_clock(std::move(clock)) {}

QString IslandHelpCenter::makeId() const { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

int IslandHelpCenter::delayBeforeShowing() const
{
    // The gate answers in seconds: 1.8 becomes 1800.
    return static_cast<int>(std::lround(m_gate.delayBeforeShowing(m_clock()) * 1000));
}

void IslandHelpCenter::show(const QString& id)
{
    if (id.isEmpty() || m_active == id) return;
    // Set before the change is announced: observers of `active` already see it.
    m_replacing = !m_active.isEmpty();
    m_active = id;
    m_gate.didShow();
    emit activeChanged();
}

void IslandHelpCenter::hide(const QString& id)
{
    // A late call from a control whose bubble was already replaced does not match, and leaves the
    // newer bubble up.
    if (m_active.isEmpty() || m_active != id) return;
    m_replacing = false;
    m_active.clear();
    m_gate.didHide(m_clock());
    emit activeChanged();
}

}  // namespace skerrow
