/*
 * Holds the state of one question: its text, an instant calculation or conversion result, and the
 * phase of a streamed model answer. Setting the question recomputes the quick result, and `ask`
 * goes to the model only when there is none. Stream events pass through `AskIsland::next` to give
 * the next phase, and `setPhase` stores it and tells the views. Each stream belongs to a run
 * number that `cancel` advances, so late pieces of an abandoned stream are ignored.
 */
#include "Skerrow/Features/Assistant/AskIslandService.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(askLog, "com.vardel.brimlet.askisland")

QString phaseNameOf(AskIsland::Phase::Kind kind)
{
    switch (kind) {
    case AskIsland::Phase::Kind::empty: return QStringLiteral("empty");
    case AskIsland::Phase::Kind::loading: return QStringLiteral("loading");
    case AskIsland::Phase::Kind::streaming: return QStringLiteral("streaming");
    case AskIsland::Phase::Kind::answer: return QStringLiteral("answer");
    case AskIsland::Phase::Kind::failed: return QStringLiteral("failed");
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return QStringLiteral("empty");
}

const char* quickName(const std::optional<QuickCalc::Outcome>& quick)
{
    // A quick result can exist without an answer, for input that was recognised but could not be
    // worked out, hence three names and not two.
    if (!quick) return "none";
    return quick->answer ? "answer" : "failure";
}

}  // namespace

AskIslandService::AskIslandService(Context context, QObject* parent)
    : QObject(parent),
      m_model(context.model),
      m_readClipboard(std::move(context.readClipboard)),
      m_writeClipboard(std::move(context.writeClipboard)),
      m_locale(std::move(context.locale))
{
    connect(&m_model, &OnDeviceModel::stateChanged, this, &AskIslandService::assistantChanged);
}

// Stops a running stream, so it does not go on for an owner that no longer exists.
AskIslandService::~AskIslandService() { cancel(); }

void AskIslandService::setQuestion(std::string question)
{
    if (question == m_question) return;
    m_question = std::move(question);
    auto quick = AskIsland::quick(m_question, m_locale());
    // Compared before the move, so `quickChanged` is emitted only for a real difference, while a
    // new question always emits the other two signals.
    const bool quickChangedNow = quick != m_quick;
    m_quick = std::move(quick);
    // How long the question is, not what it says: the words are the user's.
    qCDebug(askLog, "ask question=%lld characters quick=%s",
            static_cast<long long>(QString::fromStdString(m_question).size()), quickName(m_quick));
    emit questionChanged();
    if (quickChangedNow) emit quickChanged();
    emit stateChanged();
}

void AskIslandService::setUseClipboard(bool on)
{
    if (on == m_useClipboard) return;
    m_useClipboard = on;
    emit useClipboardChanged();
}

void AskIslandService::ask()
{
    // Any quick result keeps the question from the model, even one that holds a failure.
    if (!m_model.isAvailable() || m_quick || !canAsk()) return;
    const auto prompt = AskIsland::prompt(m_question, clipboardText());
    if (!prompt) return;
    // Ends the previous stream and advances `m_run`, so it must come before the number is captured
    // below. With `m_run` at 4, this stream runs as 5; the next `cancel` makes it 6, and whatever
    // still arrives for 5 is dropped.
    cancel();
    setPhase(AskIsland::next(m_phase, AskIsland::Event::ask()));
    const std::uint64_t run = m_run;
    // Checks the QPointer first, so the callbacks touch `this` only while the service exists and
    // the run is still theirs.
    const auto current = [service = QPointer(this), run] { return service && service->m_run == run; };
    m_cancel = m_model.stream(
        std::string(AskIsland::instructions()), *prompt,
        [this, current](const std::string& text) {
            if (current()) apply(AskIsland::Event::partial(text));
        },
        [this, current](std::optional<TextAssist::ModelError> error) {
            if (!current()) return;
            // The stream is over, so its stop function is let go and a later `cancel` has nothing
            // to call.
            m_cancel = {};
            if (!error) {
                apply(AskIsland::Event::finished());
                return;
            }
            // A cancelled stream leaves the phase as it is.
            if (*error == TextAssist::ModelError::cancelled) return;
            if (const auto line = TextAssist::logLine(*error)) qCCritical(askLog, "%s", line->c_str());
            apply(AskIsland::Event::failed(TextAssist::failure(*error)));
        });
}

QVariant AskIslandService::clipboardContext() const
{
    // Reports on the text as `AskIsland::context` returns it: its character count and whether it
    // was shortened. An invalid variant means there is no context to show.
    const auto context = AskIsland::context(clipboardText());
    if (!context) return {};
    return QVariantMap{{QStringLiteral("count"), static_cast<int>(TextUnits::characterCount(context->text))},
                       {QStringLiteral("cut"), context->wasCut}};
}

void AskIslandService::copy()
{
    if (const auto text = AskIsland::copyable(m_phase, m_quick)) m_writeClipboard(*text);
}

void AskIslandService::clear()
{
    // Cancelling first keeps pieces of the old stream from writing into the cleared phase. The
    // clipboard switch is left as it was.
    cancel();
    setQuestion({});
    setPhase(AskIsland::next(m_phase, AskIsland::Event::clear()));
}

void AskIslandService::dismiss()
{
    cancel();
    // Only an unfinished answer is cleared; a finished one stays, and so does the question, while
    // the clipboard has to be switched on again.
    if (m_phase.isInFlight()) setPhase(AskIsland::next(m_phase, AskIsland::Event::clear()));
    setUseClipboard(false);
}

void AskIslandService::applyPhoto()
{
    cancel();
    // Sets the empty phase directly, whatever the current one is, without going through an event.
    setPhase(AskIsland::Phase::empty());
    setQuestion({});
    setUseClipboard(false);
}

QString AskIslandService::questionText() const { return qtext(m_question); }

QString AskIslandService::phaseName() const { return phaseNameOf(m_phase.kind); }

QString AskIslandService::answerText() const { return qtext(m_phase.text); }

QString AskIslandService::failureText() const
{
    return m_phase.kind == AskIsland::Phase::Kind::failed ? qtext(TextAssist::message(m_phase.failure)) : QString();
}

QVariant AskIslandService::quickValue() const
{
    // The map has `kind` and then either `display` or `failure`, never both; without a quick
    // result the variant is invalid.
    if (!m_quick) return {};
    QVariantMap value{{QStringLiteral("kind"), m_quick->kind == QuickCalc::Kind::conversion
                                                   ? QStringLiteral("conversion")
                                                   : QStringLiteral("calculation")}};
    if (m_quick->answer) value.insert(QStringLiteral("display"), qtext(m_quick->answer->display));
    else value.insert(QStringLiteral("failure"), qtext(L(QuickCalc::key(m_quick->failure))));
    return value;
}

std::optional<std::string> AskIslandService::clipboardText() const
{
    // The clipboard is read only while its switch is on, and afresh at each call.
    if (!m_useClipboard || !m_readClipboard) return std::nullopt;
    return m_readClipboard();
}

void AskIslandService::apply(const AskIsland::Event& event) { setPhase(AskIsland::next(m_phase, event)); }

void AskIslandService::setPhase(AskIsland::Phase phase)
{
    // An equal phase emits nothing, so a repeated event does not make the views update.
    if (phase == m_phase) return;
    const bool kindChanged = phase.kind != m_phase.kind;
    m_phase = std::move(phase);
    // The kind alone, once: the text is the user's, and a stream changes it at every piece.
    if (kindChanged) qCDebug(askLog, "ask phase=%s", qPrintable(phaseNameOf(m_phase.kind)));
    emit phaseChanged();
    emit stateChanged();
}

void AskIslandService::cancel()
{
    // Advanced before the stop function runs, so a callback made from inside it already counts as
    // out of date. The exchange empties `m_cancel` first, so the same function is not called
    // twice.
    ++m_run;
    if (auto stop = std::exchange(m_cancel, {})) stop();
}

}  // namespace skerrow
