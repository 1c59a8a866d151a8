/*
 * Presents a stay-awake service's mode, hold and refusal as texts, chips and menu entries, and
 * turns taps into new modes on that service. The getters read the service when called, so nothing
 * here needs syncing, but the view must be told when to read again. Service signals, the island's
 * opening or closing and a timer all lead to refresh, which emits changed and sets the next timer.
 */
#include "Skerrow/Home/Cards/AwakeCardModel.h"

#include "Skerrow/Features/Shortcuts/StayAwakeService.h"
#include "SkerrowKit/Features/Shortcuts/AwakeChoice.h"
#include "SkerrowKit/Features/Shortcuts/IdleLockRefusal.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

#include <algorithm>

namespace skerrow {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

}  // namespace

AwakeCardModel::AwakeCardModel(StayAwakeService& service, Scheduling& scheduler, QObject* parent)
    : QObject(parent), m_service(service), m_scheduler(scheduler)
{
    connect(&m_service, &StayAwakeService::modeChanged, this, &AwakeCardModel::refresh);
    connect(&m_service, &StayAwakeService::holdingChanged, this, &AwakeCardModel::refresh);
    // Starts the timer chain at the closed pace, since m_open begins false.
    arm();
}

AwakeCardModel::~AwakeCardModel()
{
    if (m_next) m_next();
}

void AwakeCardModel::setOpen(bool open)
{
    if (open == m_open) return;
    m_open = open;
    // Opening shows the time left as it is now, not as it was at the last hourly look.
    refresh();
}

void AwakeCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    emit changed();
}

void AwakeCardModel::setHeight(double height)
{
    if (height == m_height) return;
    m_height = height;
    emit changed();
}

bool AwakeCardModel::on() const { return m_service.isHolding(); }

bool AwakeCardModel::active() const { return m_service.mode().kind != StayAwakeMode::Kind::off; }

bool AwakeCardModel::refused() const { return m_service.refusal().has_value(); }

QString AwakeCardModel::mainLine() const
{
    const Date now = m_service.currentTime();
    // A refusal goes before the mode, which may still ask for a hold that isn't there.
    if (const auto& refusal = m_service.refusal()) {
        return text(showsHeader() ? IdleLockRefusals::status(*refusal) : IdleLockRefusals::title(*refusal));
    }
    if (showsHeader()) return text(AwakeFormat::status(m_service.mode(), now));
    return text(AwakeFormat::lines(m_service.mode(), now).title);
}

QString AwakeCardModel::detail() const
{
    // Leaves only the column narrower than 160: at 150 by 100 a detail may show, at 170 by 100 the
    // header's status already covers it.
    if (single() || showsHeader()) return {};
    if (const auto& refusal = m_service.refusal()) return text(IdleLockRefusals::reason(*refusal));
    return text(AwakeFormat::lines(m_service.mode(), m_service.currentTime()).detail.value_or(""));
}

// Uses the same test as flip, so the label matches what the tap will do.
QString AwakeCardModel::pillTitle() const { return text(L(on() || active() ? "Desligar" : "Ligar")); }

QString AwakeCardModel::stateName() const
{
    if (const auto& refusal = m_service.refusal()) return text(IdleLockRefusals::status(*refusal));
    return text(L(on() ? "Ligado" : "Desligado"));
}

QVariantList AwakeCardModel::chips() const
{
    // Read once, so all the chips are judged against the same instant.
    const Date now = m_service.currentTime();
    QVariantList chips;
    for (const AwakeChoice choice : AwakeChoices::allCases) {
        chips.append(QVariantMap{
            {QStringLiteral("title"), text(AwakeChoices::title(choice))},
            {QStringLiteral("symbol"), choice == AwakeChoice::untilOff ? QStringLiteral("infinity") : QString()},
            {QStringLiteral("selected"), AwakeChoices::isSelected(choice, m_service.mode(), now)},
        });
    }
    return chips;
}

QStringList AwakeCardModel::menu() const
{
    QStringList entries;
    for (const AwakeChoice choice : AwakeChoices::allCases) entries.append(text(AwakeChoices::title(choice)));
    // Must stay last: pick takes the index just past the durations as switching off.
    entries.append(offTitle());
    return entries;
}

QString AwakeCardModel::title() const { return text(L("Ficar acordado")); }

QString AwakeCardModel::help() const { return text(L("Impede o computador de dormir")); }

QString AwakeCardModel::offTitle() const { return text(L("Desligar")); }

void AwakeCardModel::flip()
{
    const Date now = m_service.currentTime();
    m_service.setMode(on() || active() ? StayAwakeMode::off() : AwakeChoices::mode(AwakeChoices::standard, now));
}

void AwakeCardModel::pick(int index)
{
    // The upper bound is inclusive for the off entry. With four durations, 0 to 3 choose one, 4
    // switches off, and -1 or 5 does nothing.
    if (index < 0 || index > static_cast<int>(AwakeChoices::allCases.size())) return;
    if (index == static_cast<int>(AwakeChoices::allCases.size())) {
        turnOff();
        return;
    }
    const AwakeChoice choice = AwakeChoices::allCases[static_cast<std::size_t>(index)];
    m_service.setMode(AwakeChoices::toggled(choice, m_service.mode(), m_service.currentTime()));
}

void AwakeCardModel::turnOff() { m_service.setMode(StayAwakeMode::off()); }

void AwakeCardModel::refresh()
{
    emit changed();
    arm();
}

// The next look at the service: the refresh of the open or closed island, or just after the end of the running
// mode while the island is open, whichever comes first.
void AwakeCardModel::arm()
{
    // Service signals also lead here, so the earlier timer is cancelled to keep a single chain
    // running.
    if (m_next) m_next();
    double wait = m_open ? openRefresh : closedRefresh;
    const StayAwakeMode& mode = m_service.mode();
    if (m_open && mode.kind == StayAwakeMode::Kind::until) {
        const double left = mode.end - m_service.currentTime();
        // With 4 s left the wait is 4.05 s instead of 15; with 40 s left it stays 15. An end
        // already past keeps the normal pace, so the card doesn't spin on tiny waits.
        if (left > 0) wait = std::min(wait, left + afterEnd);
    }
    m_next = m_scheduler.schedule(wait, m_alive.guard([this] { refresh(); }));
}

}  // namespace skerrow
