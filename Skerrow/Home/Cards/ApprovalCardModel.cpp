/*
 * Turns the front entry of the pending list into the texts, tones and flags a QML card binds to,
 * and passes a pressed button on as an answer. A new request id in setPending rebuilds everything
 * kept per request, while being on screen gates the arming wait, the age's ticks and the asking
 * for an explanation. Both timers are kept as cancel actions, so a newer request or a hidden card
 * can drop the one still running. Sending an answer changes no state here: the card moves on when
 * the next pending list arrives.
 */
#include "Skerrow/Home/Cards/ApprovalCardModel.h"

#include "SkerrowKit/Agents/ApprovalPane.h"
#include "SkerrowKit/Agents/CommandRisk.h"
#include "SkerrowKit/Features/Assistant/ModelPlace.h"
#include "SkerrowKit/Support/Localization.h"

#include <QVariantMap>

#include <algorithm>

namespace skerrow {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

QString tone(PermissionDiff::Kind kind)
{
    switch (kind) {
    case PermissionDiff::Kind::header: return QStringLiteral("text2");
    case PermissionDiff::Kind::note: return QStringLiteral("warning");
    case PermissionDiff::Kind::removed: return QStringLiteral("danger");
    case PermissionDiff::Kind::added: return QStringLiteral("success");
    }
    return QStringLiteral("text");
}

std::optional<PermissionDecision> permissionDecision(ApprovalCardModel::Decision decision)
{
    switch (decision) {
    case ApprovalCardModel::Allow: return PermissionDecision::allow;
    case ApprovalCardModel::Deny: return PermissionDecision::deny;
    case ApprovalCardModel::Terminal: return PermissionDecision::terminal;
    }
    // QML can hand over any number.
    return std::nullopt;
}

void cancel(CancelAction& action)
{
    // The exchange empties the action before running it, so a second cancel finds nothing to call.
    if (action) std::exchange(action, nullptr)();
}

}  // namespace

ApprovalCardModel::ApprovalCardModel(Context context, QObject* parent) : QObject(parent), m_context(std::move(context))
{
    if (m_context.insight) {
        connect(m_context.insight, &AgentInsightService::explanationsChanged, this, [this] {
            // The service's signal names no request, so the old and new sentence are compared and
            // the view hears only of a change to the one shown.
            const auto before = m_explanation;
            readExplanation();
            if (m_explanation != before) emit changed();
        });
        connect(m_context.insight, &AgentInsightService::modelChanged, this, [this] {
            // Forgetting the id lets explainShown ask again for the same request. The signal goes
            // out even if the sentence stays, because the generated mark depends on where the
            // model runs.
            m_explained.clear();
            explainShown();
            emit changed();
        });
    }
}

ApprovalCardModel::~ApprovalCardModel()
{
    cancel(m_cancelArming);
    cancel(m_cancelAge);
}

void ApprovalCardModel::setPending(const std::vector<PendingPermission>& pending)
{
    std::optional<PendingPermission> first;
    if (!pending.empty()) first = pending.front();
    // Two empty lists don't count as the same request, so an empty list after an empty one still
    // runs the rebuild and emits.
    const bool sameRequest = first && m_request && first->id == m_request->id;
    // With the same id in front, only the count can matter: going from 1 to 3 waiting changes the
    // "more" text and leaves arming and age alone.
    if (sameRequest && pending.size() == m_waiting) return;
    m_waiting = pending.size();
    if (!sameRequest) {
        // The request is replaced first because each step below reads it. The arming and age steps
        // may emit their own signals before the final changed.
        m_request = std::move(first);
        m_command = m_request && !m_request->diff ? qt(ApprovalPane::commandText(*m_request)) : QString();
        m_diffLines = diffLinesOf(m_request);
        m_canAllow = m_request && m_request->canApproveHere();
        updateFolder();
        updateArming();
        updateAge();
        readExplanation();
        explainShown();
    }
    emit changed();
}

void ApprovalCardModel::setSessions(const std::vector<AgentSession>& sessions)
{
    // When the context supplies the list, the argument is ignored and the call only prompts a new
    // look at the folder.
    if (!m_context.sessions) m_sessions = sessions;
    const QString before = m_folder;
    updateFolder();
    if (m_folder != before) emit changed();
}

void ApprovalCardModel::setOnScreen(bool onScreen)
{
    if (onScreen == m_onScreen) return;
    m_onScreen = onScreen;
    emit onScreenChanged();
    updateArming();
    updateAge();
    explainShown();
}

void ApprovalCardModel::explainShown()
{
    // An id is marked as asked only once the request is on screen, so one that arrives while the
    // card is hidden is asked for when setOnScreen calls here again.
    if (!m_context.insight || !m_onScreen || !m_request || m_explained == m_request->id) return;
    m_explained = m_request->id;
    m_context.insight->explain(*m_request);
}

void ApprovalCardModel::readExplanation()
{
    // Only reads what the service already has; asking is left to explainShown.
    m_explanation = m_request && m_context.insight ? m_context.insight->explanation(*m_request) : std::nullopt;
}

void ApprovalCardModel::setCardShown(QObject* card, bool shown)
{
    if (!card) return;
    if (shown) m_shownCards.insert(card);
    else m_shownCards.erase(card);
    // If card B appears before card A goes, the set runs {A}, {A, B}, {B}: it never empties, so
    // the arming wait isn't restarted in between.
    setOnScreen(!m_shownCards.empty());
}

QString ApprovalCardModel::requestID() const { return m_request ? qt(m_request->id) : QString(); }
QString ApprovalCardModel::project() const { return m_request ? qt(m_request->project) : QString(); }
QString ApprovalCardModel::wants() const { return m_request ? qt(ApprovalPane::wants(*m_request)) : QString(); }
QString ApprovalCardModel::more() const { return qt(ApprovalPane::more(m_waiting)); }
QString ApprovalCardModel::command() const { return m_command; }

QVariantList ApprovalCardModel::diffLinesOf(const std::optional<PendingPermission>& request)
{
    QVariantList lines;
    if (!request || !request->diff) return lines;
    for (const auto& line : ApprovalPane::diffLines(*request->diff)) {
        lines.append(QVariantMap{{QStringLiteral("text"), qt(line.text)}, {QStringLiteral("tone"), tone(line.kind)}});
    }
    return lines;
}

QString ApprovalCardModel::riskTitle() const
{
    return hasRisk() ? qt(CommandRisks::label(*m_request->risk)) : QString();
}

QString ApprovalCardModel::riskLabel() const
{
    return hasRisk() ? qt(ApprovalPane::riskLabel(*m_request->risk)) : QString();
}

QString ApprovalCardModel::riskSymbol() const
{
    return hasRisk() ? qt(std::string(CommandRisks::symbol(*m_request->risk))) : QString();
}

QString ApprovalCardModel::riskTone() const
{
    return hasRisk() ? qt(std::string(ApprovalPane::riskTone(*m_request->risk))) : QString();
}

QString ApprovalCardModel::explanation() const { return m_explanation ? qt(m_explanation->sentence) : QString(); }

QString ApprovalCardModel::explanationRiskTitle() const
{
    return explanationHasRisk() ? qt(CommandRisks::label(*m_explanation->risk)) : QString();
}

QString ApprovalCardModel::explanationRiskSymbol() const
{
    return explanationHasRisk() ? qt(std::string(CommandRisks::symbol(*m_explanation->risk))) : QString();
}

QString ApprovalCardModel::explanationRiskTone() const
{
    return explanationHasRisk() ? qt(std::string(ApprovalPane::riskTone(*m_explanation->risk))) : QString();
}

QString ApprovalCardModel::explanationLabel() const
{
    // Without an insight service the text counts as written here, the same fallback generatedTitle
    // uses.
    return m_explanation ? qt(ApprovalPane::explanationLabel(m_explanation->sentence, m_explanation->risk,
                                                             !m_context.insight || m_context.insight->modelRunsHere()))
                         : QString();
}

QString ApprovalCardModel::generatedTitle() const
{
    return qt(ModelPlace::generatedMark(!m_context.insight || m_context.insight->modelRunsHere()));
}

QString ApprovalCardModel::asked() const { return qt(ApprovalPane::asked(!m_folder.isEmpty())); }
QString ApprovalCardModel::denyTitle() const { return qt(L("Negar")); }
QString ApprovalCardModel::terminalTitle() const { return qt(L("No terminal")); }
QString ApprovalCardModel::allowTitle() const { return qt(L("Permitir")); }
QString ApprovalCardModel::tooLargeText() const { return qt(L("Grande demais para aprovar aqui")); }

void ApprovalCardModel::answer(const QString& id, Decision decision)
{
    const auto chosen = permissionDecision(decision);
    // The id comes from the button, so a click meant for request "a" is dropped if "b" has taken
    // its place. Unknown decisions and unarmed buttons end here too.
    if (!chosen || !m_request || !m_armed || id.toStdString() != m_request->id) return;
    // A request that can't be approved here can still be denied or sent to the terminal.
    if (*chosen == PermissionDecision::allow && !m_canAllow) return;
    // The service may publish at once and replace the request under us: hand it a copy of the id.
    if (m_context.answer)
        m_context.answer({.id = m_request->id, .decision = *chosen, .source = PermissionAnswer::Source::card});
}

void ApprovalCardModel::updateArming()
{
    // The old wait may belong to the previous request; left running, it would arm the buttons too
    // early for the new one.
    cancel(m_cancelArming);
    const Date now = m_context.clock();
    // The card is where a request comes on screen: it keeps the one record, which the hotkeys read as well.
    m_context.showing.show(m_onScreen && m_request ? std::optional<std::string>(m_request->id) : std::nullopt, now);
    // Asked after the record is updated, and with the same instant. No value means unarmed with no
    // timer, zero or less arms at once, and 0.4 disarms now and arms in 0.4 s.
    const auto left = m_request ? m_context.showing.untilArmed(m_request->id, now) : std::nullopt;
    setArmed(left && *left <= 0);
    if (!left || *left <= 0) return;
    m_cancelArming = m_context.scheduler.schedule(*left, m_alive.guard([this] {
        // The timer has fired, so its cancel action is dropped before a later cancel could run it.
        m_cancelArming = nullptr;
        setArmed(true);
    }));
}

void ApprovalCardModel::setArmed(bool armed)
{
    if (armed == m_armed) return;
    m_armed = armed;
    emit armedChanged();
}

void ApprovalCardModel::updateFolder()
{
    // Stays empty when there is no request or its session isn't listed; asked() picks its wording
    // by that.
    m_folder.clear();
    if (!m_request) return;
    const auto& listed = sessions();
    const auto session = std::find_if(listed.begin(), listed.end(),
                                      [this](const AgentSession& s) { return s.id == m_request->sessionID; });
    if (session != listed.end()) m_folder = qt(ApprovalPane::abbreviated(session->cwd, m_context.home));
}

void ApprovalCardModel::updateAge()
{
    cancel(m_cancelAge);
    const Date now = m_context.clock();
    const QString age = m_request ? qt(RequestAge::text(m_request->createdAt, now)) : QString();
    if (age != m_age) {
        m_age = age;
        emit ageChanged();
    }
    // The text above is refreshed even off screen, but the ticking stops there. Coming back on
    // screen calls this again and restarts it.
    if (!m_onScreen || !m_request) return;
    // Waits until the text is next due to change instead of polling; each firing calls updateAge,
    // which sets the following one.
    m_cancelAge = m_context.scheduler.schedule(RequestAge::nextChange(m_request->createdAt, now), m_alive.guard([this] {
        m_cancelAge = nullptr;
        updateAge();
    }));
}

}  // namespace skerrow
