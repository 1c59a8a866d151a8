/*
 * Builds the usage rows for QML from the Claude plan, the Codex windows and the status line. A
 * source setter stores its input and calls recompute, which picks one glance per provider, turns
 * the shown ones into maps and replaces m_rows only when the result differs. The width is an input
 * too, because a row's text is worded for it, while the height matters only to sideBySide.
 */
#include "Skerrow/Home/Cards/UsageCardModel.h"

#include "SkerrowKit/Features/Home/UsageLabel.h"
#include "SkerrowKit/Features/Usage/UsageCard.h"
#include "SkerrowKit/Features/Usage/UsageGlance.h"
#include "SkerrowKit/Support/Localization.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(cardLog, "com.vardel.brimlet.usage")

}  // namespace

UsageCardModel::UsageCardModel(std::function<void()> openPreferences, QObject* parent)
    : QObject(parent), m_openPreferences(std::move(openPreferences))
{
}

void UsageCardModel::setPlan(const std::optional<PlanUsage>& plan)
{
    m_plan = plan;
    recompute();
}

void UsageCardModel::setCodex(const std::vector<PlanUsage::Window>& codex)
{
    m_codex = codex;
    recompute();
}

void UsageCardModel::setStatusLine(const std::optional<RateLimits>& limits)
{
    m_statusLine = limits;
    recompute();
}

void UsageCardModel::setWidth(double width)
{
    if (width == m_width) return;
    m_width = width;
    emit sizeChanged();
    recompute();
}

void UsageCardModel::setHeight(double height)
{
    if (height == m_height) return;
    m_height = height;
    emit sizeChanged();
    // The row maps hold nothing that depends on the height, so they stay as they are; the signal
    // is for sideBySide, which reads both sizes.
    emit changed();
}

bool UsageCardModel::sideBySide() const { return UsageCard::sideBySide(m_width, m_height); }
QString UsageCardModel::title() const { return QString::fromStdString(L("Uso das IAs")); }
QString UsageCardModel::emptyText() const { return QString::fromStdString(L("Sem dados de uso ainda")); }
QString UsageCardModel::settingsTitle() const { return QString::fromStdString(L("Abrir Preferências")); }

void UsageCardModel::openPreferences()
{
    if (m_openPreferences) m_openPreferences();
}

void UsageCardModel::recompute()
{
    QVariantList rows;
    // The Codex list is passed empty here, and the plan and status line are passed empty below, so
    // neither glance can draw on the other provider's data.
    const auto claude = UsageGlance::pick(m_plan, m_statusLine, {}, UsageGlanceSource::claude,
                                          UsageGlanceWindows::ambas);
    const auto codex = UsageGlance::pick(std::nullopt, std::nullopt, m_codex, UsageGlanceSource::codex,
                                         UsageGlanceWindows::ambas);
    const auto shown = UsageCard::rows(UsageCard::providers(claude, codex));
    for (const auto& row : shown) {
        rows.append(QVariantMap{
            {QStringLiteral("name"), QString::fromStdString(row.name)},
            {QStringLiteral("text"),
             QString::fromStdString(UsageLabel::text(row.name, row.summary.label, row.summary.value, m_width))},
            {QStringLiteral("value"), row.summary.value},
            {QStringLiteral("fill"), UsageCard::fill(row.summary.value)},
            {QStringLiteral("minimum"), UsageCard::minimumBar},
            {QStringLiteral("count"), int(shown.size())},
        });
    }
    // The maps are compared whole, text included, so a source that publishes the same figures
    // again causes neither a signal nor a log line.
    if (rows == m_rows) return;
    std::string logged;
    for (const auto& row : shown) {
        // Logged at the compact width, so the wording in the log does not vary with the card's
        // size.
        logged += (logged.empty() ? "" : "; ") +
                  UsageLabel::text(row.name, row.summary.label, row.summary.value, UsageLabel::compactWidth);
    }
    qCDebug(cardLog, "usage card %s", logged.empty() ? "empty" : logged.c_str());
    m_rows = std::move(rows);
    emit changed();
}

}  // namespace skerrow
