/*
 * Records the microphone and has a speech model server turn the recording into text, with partial
 * transcripts on the way. `begin` opens the tap, whose buffers reach `heard` on this object's
 * thread; a repeating timer sends what is recorded so far, and `endAudio` sends the final request.
 * Replies come back through `answered`, which hands them to the caller and ends the attempt on the
 * last one or on an error. The attempt number travels with each callback, so that late ones are
 * recognised and dropped; 0 stands for no attempt.
 */
#include "Skerrow/Platform/ServerSpeechRecognizer.h"

#include "Skerrow/Platform/LocalHttpExchange.h"
#include "Skerrow/Platform/LocalModelServer.h"
#include "Skerrow/Platform/PulseTap.h"
#include "SkerrowKit/Features/Assistant/SpeechTranscription.h"

#include <QLocale>
#include <QMetaObject>
#include <QUuid>

namespace skerrow {
namespace {

using Permission = VoiceDictation::Permission;
namespace Transcription = SpeechTranscription;

/// A reply's body is read this far: a transcript of a minute is a few kilobytes.
constexpr std::size_t maxReplyBytes = 256 * 1024;
constexpr std::size_t maxSamples = std::size_t(Transcription::maxSeconds * Transcription::sampleRate);

}  // namespace

ServerSpeechRecognizer::ServerSpeechRecognizer(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context))
{
    connect(&m_context.server, &LocalModelServer::probed, this, [this] {
        // Each probe renews the knowledge and restarts its expiry: the earlier timer is cancelled
        // first, or it would clear `m_known` too soon.
        m_known = true;
        if (m_staleness) m_staleness();
        m_staleness = m_context.scheduler.schedule(LocalModelProbe::freshSeconds, m_alive.guard([this] {
            m_staleness = nullptr;
            m_known = false;
        }));
        // Emptied before the call, so a later probe does not answer again and the callback may
        // itself ask anew.
        if (auto answered = std::exchange(m_answered, nullptr)) answered();
    });
}

ServerSpeechRecognizer::~ServerSpeechRecognizer()
{
    cancel();
    if (m_staleness) m_staleness();
}

std::string ServerSpeechRecognizer::desktopLanguage()
{
    const QLocale locale = QLocale::system();
    // An empty code means the desktop names no language; "pt_BR" would give "pt".
    if (locale.language() == QLocale::C) return {};
    return QLocale::languageToCode(locale.language(), QLocale::ISO639Part1).toStdString();
}

SpeechRecognizer::Facts ServerSpeechRecognizer::facts() const
{
    // Before the server is asked, nothing is known against it: the attempt asks, and its beginning decides.
    if (!m_known) return {true, true, true, Permission::granted, Permission::granted};
    // A server still loading its model exists but is not available yet. With no target, `exists`
    // is true just when the user's refusal is the cause, so that `onDevice` can tell it from a
    // server that was not set up.
    const LocalModelSettings& settings = m_context.server.settings();
    const auto& probe = m_context.server.lastProbe();
    const bool loading = probe && probe->outcome == LocalModelProbe::Outcome::loading;
    const bool ready = LocalModelStatus::choose(settings, probe).state == TextAssist::ModelState::available;
    // A server off this computer that the user did not let the audio go to is no recognition on the device.
    return {.exists = settings.target() ? ready || loading : settings.refused(),
            .available = ready,
            .onDevice = !settings.refused(),
            .speech = Permission::granted,
            .microphone = Permission::granted};
}

bool ServerSpeechRecognizer::leavesThisComputer() const
{
    const auto target = m_context.server.settings().target();
    return target && !target->isLocal;
}

void ServerSpeechRecognizer::requestPermissions(std::function<void()> answered)
{
    // No system prompt is involved: the next probe is the answer. A second call before it replaces
    // the first callback.
    m_answered = std::move(answered);
    m_context.server.probeNow();
}

void ServerSpeechRecognizer::begin(int attempt, Results results, std::function<void(Begin)> begun)
{
    // Ends the attempt before, if there was one, and clears its recording before the new state is
    // set.
    cancel();
    m_attempt = attempt;
    m_results = std::move(results);
    m_begun = std::move(begun);
    // The tap's thread hands each buffer over to this one; a buffer of an attempt that ended is dropped here.
    QPointer<ServerSpeechRecognizer> self(this);
    m_tap = std::make_unique<PulseTap>(
        PulseTap::Microphone{Transcription::sampleRate},
        PulseTap::Handlers{
            .samples =
                [self, attempt](const float* samples, std::size_t count, int, float) {
                    // Copied and converted on the tap's thread, since the pointer belongs to the
                    // tap's callback and the work goes on later.
                    std::vector<std::int16_t> converted(count);
                    for (std::size_t i = 0; i < count; ++i) converted[i] = Transcription::sample(samples[i]);
                    QMetaObject::invokeMethod(self.data(), [self, attempt, converted = std::move(converted)]() mutable {
                        if (self) self->heard(attempt, std::move(converted));
                    });
                },
            .silent = nullptr,
            .failed =
                [this, attempt](PulseTap::Failure failure) {
                    tapFailed(attempt, failure.step == PulseTap::Failure::Step::microphone);
                },
        });
    // A tap that delivers neither sound nor an error within the limit counts as a failed start.
    m_startLimit = m_context.scheduler.schedule(startSeconds, m_alive.guard([this, attempt] {
        m_startLimit = nullptr;
        tapFailed(attempt, false);
    }));
}

void ServerSpeechRecognizer::heard(int attempt, std::vector<std::int16_t> samples)
{
    if (attempt != m_attempt || !m_tap) return;
    // The first buffer proves that the microphone delivers, so it is what reports the start, once.
    if (auto begun = std::exchange(m_begun, nullptr)) {
        if (m_startLimit) std::exchange(m_startLimit, nullptr)();
        paceAfter(Transcription::partialEvery);
        begun(Begin::started);
        // The callback may have cancelled or begun another attempt, and these samples would then
        // land in the wrong recording.
        if (attempt != m_attempt) return;
    }
    // With room for 100 samples and a buffer of 512, the first 100 are kept and the recording
    // ends. `endAudio` drops the tap, so later buffers stop at the first check and the subtraction
    // cannot go below zero.
    const std::size_t room = maxSamples - m_recording.size();
    m_recording.insert(m_recording.end(), samples.begin(),
                       samples.begin() + std::ptrdiff_t(std::min(room, samples.size())));
    // A minute is the most one dictation records: it ends as if the user had stopped.
    if (m_recording.size() == maxSamples) endAudio();
}

void ServerSpeechRecognizer::tapFailed(int attempt, bool noMicrophone)
{
    if (attempt != m_attempt) return;
    // Counts just while the start is unanswered. The callback is taken out first because
    // `stopRecording` clears `m_begun`.
    if (auto begun = std::exchange(m_begun, nullptr)) {
        stopRecording();
        return begun(noMicrophone ? Begin::noMicrophone : Begin::failed);
    }
}

void ServerSpeechRecognizer::paceAfter(double seconds)
{
    // A one-shot timer that arms itself again; `stopRecording` breaks the chain by cancelling it.
    m_pace = m_context.scheduler.schedule(seconds, m_alive.guard([this] {
        m_pace = nullptr;
        // The choice rests on the seconds recorded, the seconds the last request covered, and
        // whether a request is still running.
        if (Transcription::partialDue(recordedSeconds(), m_sent, !m_request.isNull())) send(false);
        paceAfter(Transcription::partialEvery);
    }));
}

void ServerSpeechRecognizer::send(bool final)
{
    const int attempt = m_attempt;
    const auto target = m_context.server.settings().target();
    const std::string model = LocalModelStatus::choose(m_context.server.settings(), m_context.server.lastProbe()).model;
    if (!target || model.empty()) {
        // The server changed since the attempt began: what it would need is gone.
        QMetaObject::invokeMethod(
            this, [this, attempt] { answered(attempt, true, std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    const std::string boundary = "brimlet-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    // The whole recording goes out each time, not just what is new, so each transcript covers
    // everything from the beginning.
    auto form = Transcription::request(m_recording, model, m_context.language, boundary);
    m_sent = recordedSeconds();
    // Shared by the handlers, which outlive this call.
    auto status = std::make_shared<int>(0);
    auto body = std::make_shared<std::string>();
    LocalHttpExchange::Handlers handlers{
        .head = [status](const HttpResponseReader::Head& head) { *status = head.status; },
        .body =
            [this, attempt, final, body](std::string_view bytes) {
                // The limit is 262,144 bytes: with 262,000 held, a piece of 200 is refused and the
                // attempt ends without a transcript.
                if (body->size() + bytes.size() <= maxReplyBytes) {
                    body->append(bytes);
                    return true;
                }
                answered(attempt, final, std::nullopt);
                return false;
            },
        .end =
            [this, attempt, final, status, body](std::optional<LocalHttpExchange::Failure> failure) {
                // A status other than 200 counts as no transcript, whatever the body says.
                auto text = !failure && *status == 200 ? Transcription::transcript(*body) : std::nullopt;
                answered(attempt, final, std::move(text));
            },
    };
    // One request at a time: the newer one holds more of the recording.
    if (m_request) m_request->cancel();
    m_request = LocalHttpExchange::start(*target,
                                         {.method = "POST",
                                          .path = target->basePath + std::string(Transcription::path),
                                          .body = std::move(form.body),
                                          .contentType = std::move(form.contentType),
                                          .connectSeconds = LocalModelServer::probeSeconds,
                                          .silenceSeconds = Transcription::answerSilenceSeconds},
                                         m_context.scheduler, std::move(handlers), this);
}

void ServerSpeechRecognizer::answered(int attempt, bool final, std::optional<std::string> transcript)
{
    if (attempt != m_attempt || !m_results) return;
    // A request that failed, or whose reply is no transcript, ends the attempt as a recogniser's error does.
    const bool over = final || !transcript;
    // Copied because `cancel` clears the member. The state is cleared before the caller hears of
    // it, so the callback can begin a new attempt without having it wiped afterwards.
    const Results results = m_results;
    if (over) cancel();
    results(attempt, std::move(transcript), over);
}

void ServerSpeechRecognizer::endAudio()
{
    if (!m_attempt || !m_tap) return;
    // Read before `stopRecording`, which clears `m_begun` and would make each attempt look begun.
    const bool begun = !m_begun;
    stopRecording();
    // The final request carries everything a running partial does, and more.
    if (m_request) m_request->cancel();
    if (begun && !m_recording.empty()) return send(true);
    const int attempt = m_attempt;
    // Nothing was recorded, so the attempt ends without a transcript, after this call has
    // returned.
    QMetaObject::invokeMethod(
        this, [this, attempt] { answered(attempt, true, std::nullopt); }, Qt::QueuedConnection);
}

void ServerSpeechRecognizer::stopRecording()
{
    // Leaves the recording, the attempt and `m_results` in place, as the final request still needs
    // them.
    m_tap.reset();
    m_begun = nullptr;
    if (m_pace) std::exchange(m_pace, nullptr)();
    if (m_startLimit) std::exchange(m_startLimit, nullptr)();
}

void ServerSpeechRecognizer::cancel()
{
    stopRecording();
    if (m_request) m_request->cancel();
    // From here on, callbacks of the old attempt no longer match.
    m_attempt = 0;
    m_results = nullptr;
    m_sent = 0;
    // Nothing recorded outlives its attempt.
    m_recording.clear();
    // `clear` alone would keep the memory reserved.
    m_recording.shrink_to_fit();
}

double ServerSpeechRecognizer::recordedSeconds() const
{
    // At 16,000 samples a second, 24,000 samples would be 1.5 seconds.
    return double(m_recording.size()) / Transcription::sampleRate;
}

}  // namespace skerrow
