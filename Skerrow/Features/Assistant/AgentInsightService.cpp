/*
 * Runs three kinds of requests to the on-device model and keeps their results: session lines,
 * permission explanations and the day summary. All of them go through `generate`, which reduces an
 * answer to trimmed text or nothing, and each callback holds a QPointer so that an answer arriving
 * after the service is gone is dropped. Session lines form a chain in which each answer starts the
 * next request, while explanations run side by side, keyed by request id. The day summary has its
 * own flag and remembers the latest input, so a change made during the writing is picked up
 * afterwards.
 */
#include "Skerrow/Features/Assistant/AgentInsightService.h"

#include "SkerrowKit/Agents/PermissionExplain.h"
#include "SkerrowKit/Agents/PermissionRisk.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QLoggingCategory>
#include <QPointer>

#include <charconv>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(insightLog, "com.vardel.brimlet.agentinsight")

}  // namespace

AgentInsightService::AgentInsightService(Context context, QObject* parent)
    : QObject(parent),
      m_model(context.model),
      m_locale(std::move(context.locale)),
      m_now(std::move(context.now)),
      m_sessions(std::move(context.sessions))
{
    // When the model's state changes, work that was put off for lack of a model gets another
    // chance.
    connect(&m_model, &OnDeviceModel::stateChanged, this, &AgentInsightService::followModel);
}

void AgentInsightService::followModel()
{
    // Emitted even when the model has gone, so views can react to both directions; only the work
    // below needs an available one.
    emit modelChanged();
    if (!m_model.isAvailable()) return;
    kick();
    if (m_latestDay) requestDaySummary(m_latestDay->first, m_latestDay->second, m_now());
}

void AgentInsightService::setSessions(const std::vector<AgentSession>& sessions)
{
    // With a `sessions` callback the list is read from there, so no copy is kept.
    if (!m_sessions) m_latest = sessions;
    if (m_summaries.count() > 0) {
        std::set<std::string> ids;
        for (const auto& session : sessions) ids.insert(session.id);
        // Drops the lines of sessions that are no longer listed. The id set is built only when
        // there are lines to prune.
        m_summaries.prune(ids);
    }
    emit summariesChanged();
    kick();
}

void AgentInsightService::setPending(const std::vector<PendingPermission>& pending)
{
    // The queue comes with every change of it: read only while there are explanations to drop.
    if (m_explanations.empty() && m_explaining.empty()) return;
    // From here the pass has two parts: explanations still being written are taken out and
    // stopped, then finished ones whose request is gone are erased.
    std::set<std::string> waiting;
    for (const auto& request : pending) waiting.insert(request.id);
    const auto gone = [&waiting](const auto& entry) { return !waiting.contains(entry.first); };
    // The entries are moved out first and their callbacks run after the erase, since a callback
    // that came back into this service could otherwise change the map while it is being walked.
    std::vector<Explaining> stopped;
    std::erase_if(m_explaining, [&](auto& entry) {
        if (gone(entry)) stopped.push_back(std::move(entry.second));
        return gone(entry);
    });
    // A model's connection ends with what asked for it.
    for (auto& explaining : stopped) {
        if (explaining.cancel) explaining.cancel();
        if (explaining.done) explaining.done();
    }
    const auto before = m_explanations.size();
    std::erase_if(m_explanations, gone);
    if (m_explanations.size() != before) emit explanationsChanged();
}

std::optional<AgentInsightService::Explanation> AgentInsightService::explanation(const PendingPermission& request) const
{
    const auto found = m_explanations.find(request.id);
    if (found == m_explanations.end()) return std::nullopt;
    return found->second;
}

void AgentInsightService::explain(const PendingPermission& request, std::function<void()> done)
{
    // Used on the paths that start nothing, so a caller waiting on `done` is released at once.
    // That includes a second call for a request already being written: its `done` does not wait
    // for the first.
    const auto finish = [&done] {
        if (done) done();
    };
    if (!m_live || !m_model.isAvailable() || m_explanations.contains(request.id) || m_explaining.contains(request.id))
        return finish();
    const auto risk = PermissionRisk::assess(request.tool, request.detail);
    const auto prompt = PermissionExplain::prompt(request.tool, request.detail, risk, language());
    if (!prompt) return finish();
    // Registered before `generate`, which can call back before it returns; the callback must find
    // this entry to run `done`.
    m_explaining[request.id].done = std::move(done);
    auto cancel = generate(PermissionExplain::instructions(), *prompt,
                           [service = QPointer(this), id = request.id, risk](std::optional<std::string> answer) {
                               if (!service) return;
                               // Taking the entry out makes `done` run once: if `setPending` has
                               // already removed it, the result is empty and the callback is
                               // skipped here.
                               auto explaining = service->m_explaining.extract(id);
                               if (answer) {
                                   if (auto sentence = PermissionExplain::sentence(*answer)) {
                                       service->m_explanations[id] = {std::move(*sentence), risk};
                                       emit service->explanationsChanged();
                                   }
                               }
                               if (!explaining.empty() && explaining.mapped().done) explaining.mapped().done();
                           });
    // Unless it ended already.
    if (const auto found = m_explaining.find(request.id); found != m_explaining.end())
        found->second.cancel = std::move(cancel);
}

void AgentInsightService::requestDaySummary(const DaySummaryInput& input, bool isOpen, Date now)
{
    // Remembered before the checks, so an input that cannot be served now is still there when the
    // model comes or the current writing ends.
    m_latestDay = {input, isOpen};
    if (!m_live || m_dayWorking) return;
    if (!m_daySummaries.needsGeneration(input, isOpen, m_model.isAvailable(), now)) return;
    m_dayWorking = true;
    generate(DaySummary::instructions(), DaySummary::prompt(input, language()),
             [service = QPointer(this), input](std::optional<std::string> answer) {
                 if (!service) return;
                 const Date now = service->m_now();
                 if (auto text = answer ? DaySummary::text(*answer) : std::nullopt) {
                     service->m_daySummaries.store(std::move(*text), input, now);
                 } else {
                     // A missing or unusable answer is recorded too, with its time, so the cache
                     // can take it into account when next asked whether to generate.
                     service->m_daySummaries.storeFailure(input, now);
                 }
                 // Cleared before the signal and the follow-up request, which would otherwise
                 // return early at the busy check.
                 service->m_dayWorking = false;
                 emit service->daySummaryChanged();
                 // The day moved on while the model was writing. For example, if A was sent and B
                 // arrived meanwhile, A's result is stored and B is requested now. The pair is
                 // copied because the call assigns `m_latestDay` again.
                 if (service->m_latestDay && service->m_latestDay->first != input) {
                     const auto [latest, open] = *service->m_latestDay;
                     service->requestDaySummary(latest, open, service->m_now());
                 }
             });
}

std::optional<std::string> AgentInsightService::daySummary(const DaySummaryInput& input, Date now) const
{
    return m_daySummaries.text(input, now);
}

std::optional<AgentSession> AgentInsightService::nextPending() const
{
    for (const auto& session : latest()) {
        // The first session in list order that lacks a line and has not failed in its present
        // state; a later `updatedAt` gives a new key and so a new try.
        if (m_summaries.needsSummary(session) && !m_failed.contains(attemptKey(session))) return session;
    }
    return std::nullopt;
}

std::string AgentInsightService::attemptKey(const AgentSession& session)
{
    // The shortest text that reads back as the same time: equal times give equal keys, different ones differ.
    char digits[64];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), session.updatedAt.secondsSince1970);
    return session.id + "|" + std::string(digits, written.ptr);
}

void AgentInsightService::kick()
{
    // `m_working` keeps a single chain going: calls made while it runs change nothing, and the
    // chain reads the current list at each step.
    if (!m_live || m_working || !m_model.isAvailable() || !nextPending()) return;
    m_working = true;
    summarizeNext();
}

void AgentInsightService::summarizeNext()
{
    const auto session = nextPending();
    if (!session) {
        // The chain ends here, and the next `kick` may start another.
        m_working = false;
        return;
    }
    generate(SessionSummary::instructions(), SessionSummary::prompt(*session, language()),
             [service = QPointer(this), session = *session](std::optional<std::string> answer) {
                 if (!service) return;
                 if (auto line = answer ? SessionSummary::line(*answer) : std::nullopt) {
                     service->m_summaries.store(std::move(*line), session);
                     emit service->summariesChanged();
                 } else {
                     // Without this mark the next step would choose the same session again and the
                     // chain would never get past it.
                     service->m_failed.insert(attemptKey(session));
                 }
                 service->summarizeNext();
             });
}

OnDeviceModel::Cancel AgentInsightService::generate(std::string_view instructions, const std::string& prompt,
                                                    std::function<void(std::optional<std::string>)> done)
{
    if (!m_model.isAvailable()) {
        done(std::nullopt);
        return {};
    }
    return m_model.respond(std::string(instructions), prompt, [done = std::move(done)](OnDeviceModel::Answer answer) {
        if (const auto* text = std::get_if<std::string>(&answer)) {
            // An answer of spaces alone becomes nothing, so callers handle it like a failed one.
            std::string trimmed = TextUnits::trimmed(*text);
            done(trimmed.empty() ? std::nullopt : std::optional(std::move(trimmed)));
            return;
        }
        const auto error = std::get<TextAssist::ModelError>(answer);
        // Being cancelled or having no model is an ordinary end and stays out of the log; the
        // caller still gets its empty result.
        if (error != TextAssist::ModelError::cancelled && error != TextAssist::ModelError::unavailable) {
            qCCritical(insightLog, "geração falhou");
        }
        done(std::nullopt);
    });
}

std::string AgentInsightService::language() const { return PermissionExplain::languageName(m_locale()); }

}  // namespace skerrow
