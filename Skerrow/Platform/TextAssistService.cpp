/*
 * Turns one text action into a request to the on-device model, and the answer into a phase for a
 * view to show. `run` takes a new number and moves to loading; its `finish` callback carries that
 * number and later sets result or failed, unless `run` or `reset` has moved the number on since.
 */
#include "Skerrow/Platform/TextAssistService.h"

#include "Skerrow/Platform/LanguageRecognizer.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

namespace skerrow {

namespace {

Q_LOGGING_CATEGORY(textAssistLog, "com.vardel.brimlet.textassist")

const char* kindName(TextAssistService::Phase::Kind kind)
{
    switch (kind) {
    case TextAssistService::Phase::Kind::idle: return "idle";
    case TextAssistService::Phase::Kind::loading: return "loading";
    case TextAssistService::Phase::Kind::result: return "result";
    case TextAssistService::Phase::Kind::failed: return "failed";
    }
    return "idle";
}

}  // namespace

void TextAssistService::run(TextAssist::Action action, const std::string& text)
{
    const std::uint64_t run = ++m_run;
    const auto clipped = TextAssist::clipped(text);
    setPhase({.kind = Phase::Kind::loading, .action = action});
    // The answer may come after the service is gone, hence the QPointer, which turns null with it.
    // If run 4 is pending and `reset` makes the number 5, the answer to 4 is dropped.
    const auto finish = [service = QPointer(this), run, action, cut = clipped.wasCut](OnDeviceModel::Answer answer) {
        if (!service || service->m_run != run) return;
        if (const auto* text = std::get_if<std::string>(&answer)) {
            // An answer of blanks alone becomes a failure, so a result phase has text to show.
            if (std::string result = TextUnits::trimmed(*text); !result.empty()) {
                service->setPhase(
                    {.kind = Phase::Kind::result, .action = action, .text = std::move(result), .cut = cut});
                return;
            }
            service->setPhase({.kind = Phase::Kind::failed,
                               .action = action,
                               .text = {},
                               .cut = false,
                               .failure = TextAssist::Failure::other});
            return;
        }
        const auto error = std::get<TextAssist::ModelError>(answer);
        if (const auto line = TextAssist::logLine(error)) qCCritical(textAssistLog, "%s", line->c_str());
        service->setPhase({.kind = Phase::Kind::failed,
                           .action = action,
                           .text = {},
                           .cut = false,
                           .failure = TextAssist::failure(error)});
    };
    // Without a model no request is made: the action fails at once, and nothing is logged.
    if (!m_model.isAvailable()) {
        // Posted to the event loop, so the failure arrives after `run` has returned, as an answer
        // that takes time would.
        QTimer::singleShot(0, this, [finish] { finish(TextAssist::ModelError::unavailable); });
        return;
    }
    // Only a translation depends on the language of the text; the other actions skip recognising
    // it.
    const auto target = action == TextAssist::Action::translate
                            ? TextAssist::translationTarget(LanguageRecognizer::dominantLanguage(clipped.text))
                            : TextAssist::Language::portuguese;
    m_model.respond(std::string(TextAssist::instructions()), TextAssist::prompt(action, text, target), finish);
}

void TextAssistService::reset()
{
    // Nothing is sent to the model here: the new number alone makes a pending answer stale.
    ++m_run;
    setPhase({});
}

void TextAssistService::setPhase(Phase phase)
{
    // Starting the same action again while it loads leaves the phase equal, so no second signal
    // goes out.
    if (phase == m_phase) return;
    m_phase = std::move(phase);
    // The phase alone: the text is the user's.
    qCDebug(textAssistLog, "text assist %s", kindName(m_phase.kind));
    emit phaseChanged();
}

}  // namespace skerrow
