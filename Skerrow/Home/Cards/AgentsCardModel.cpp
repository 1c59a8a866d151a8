/*
 * Turns the agent sessions and the card's size into rows of ready-made text for QML. A new session
 * list or a new width or height leads to the same recomputation, which asks the layout rules for a
 * plan and builds one row for each session it shows. Views hear of it only when the outcome
 * differs.
 */
#include "Skerrow/Home/Cards/AgentsCardModel.h"

#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

namespace skerrow {

AgentsCardModel::AgentsCardModel(std::function<void()> open, QObject* parent) : QObject(parent), m_open(std::move(open))
{
    // Gives the model a valid plan for no sessions before any list or size arrives.
    recompute();
}

void AgentsCardModel::setSessions(const std::vector<AgentSession>& sessions)
{
    // Only the sessions the card can show are kept: it hears of every change, with the whole list each time.
    m_leaders = AgentsCard::leaders(sessions);
    recompute();
}

void AgentsCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    // The size is announced even when the plan stays the same, apart from the signal for the rows.
    emit sizeChanged();
    recompute();
}

void AgentsCardModel::setHeight(double height)
{
    if (height == m_height) return;
    m_height = height;
    emit sizeChanged();
    recompute();
}

QString AgentsCardModel::emptyTitle() const { return QString::fromStdString(L("Nenhuma sessão")); }
QString AgentsCardModel::help() const { return QString::fromStdString(L("Abre a aba Agentes")); }

void AgentsCardModel::open()
{
    if (m_open) m_open();
}

void AgentsCardModel::recompute()
{
    AgentsCard::Plan plan = AgentsCard::plan(m_leaders, m_width, m_height);
    QVariantList rows;
    // The compact and activity choices belong to the whole plan but are repeated in each row, so a
    // row can be drawn from its own data.
    for (const auto& s : plan.shown) {
        const auto counts = AgentsCard::counts(s);
        // The agent's insight summaries are not available here, so an idle session reads by its own state.
        rows.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(s.id)},
            {QStringLiteral("project"), QString::fromStdString(s.project())},
            {QStringLiteral("status"), QString::fromStdString(AgentStyle::status(s, std::nullopt))},
            {QStringLiteral("waiting"), s.state == AgentState::waiting},
            {QStringLiteral("tone"), QString::fromStdString(std::string(AgentsCard::stateTone(s.state)))},
            {QStringLiteral("file"), QString::fromStdString(s.currentFileName().value_or(""))},
            {QStringLiteral("counts"), counts.has_value()},
            {QStringLiteral("added"), QString::fromStdString(counts ? counts->first : "")},
            {QStringLiteral("removed"), QString::fromStdString(counts ? counts->second : "")},
            {QStringLiteral("tools"), QString::fromStdString(AgentsCard::tools(s))},
            {QStringLiteral("compact"), plan.compact},
            {QStringLiteral("activity"), plan.activity},
        });
    }
    // Both are compared because a row's text can change while the layout does not.
    if (plan == m_plan && rows == m_rows) return;
    // The plan is moved only here, after the loop has read its sessions.
    m_plan = std::move(plan);
    m_rows = std::move(rows);
    emit changed();
}

}  // namespace skerrow
