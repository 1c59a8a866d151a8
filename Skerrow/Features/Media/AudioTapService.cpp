/*
 * Keeps at most one tap on the shown player's process and brings its levels to the main thread.
 * update records what is shown, checks consent and asks for the process id; found then keeps,
 * replaces or drops the tap, and listen builds a new one. The tap's handlers come back through
 * queued calls. Two counters sort out late arrivals: m_lookup for process lookups, m_generation
 * for levels and failures of a tap stopped since.
 */
#include "Skerrow/Features/Media/AudioTapService.h"

#include "Skerrow/Platform/PulseTap.h"
#include "SkerrowKit/Features/Media/FrameReader.h"
#include "SkerrowKit/Features/Media/SoundBands.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

#include <chrono>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(audioLog, "com.vardel.brimlet.audio")

AudioVisualizerConsent storedConsent(const Preferences& defaults)
{
    const auto raw = defaults.string(AudioVisualizerConsents::storageKey);
    // The view points into raw, which must stay alive until stored returns.
    return AudioVisualizerConsents::stored(raw ? std::optional<std::string_view>(*raw) : std::nullopt);
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// m_consent is read through m_preferences, so m_preferences has to stay declared before it.
AudioTapService::AudioTapService(Context context, QObject* parent)
    : QObject(parent),
      m_preferences(context.defaults),
      m_findProcess(std::move(context.findProcess)),
      m_consent(storedConsent(m_preferences))
{
}

// The tap's thread ends before the service's fields go.
AudioTapService::~AudioTapService() { m_tap.reset(); }

void AudioTapService::reloadConsent()
{
    const AudioVisualizerConsent consent = storedConsent(m_preferences);
    if (consent == m_consent) return;
    m_consent = consent;
    emit consentChanged();
    // Consent given elsewhere replays the last update, so the tap can start without waiting for
    // the next one. update takes its arguments by value and may overwrite m_shown meanwhile.
    if (m_consent != AudioVisualizerConsent::allowed) stop();
    else update(m_shown.source, m_shown.playing, m_shown.visible);
}

void AudioTapService::decide(AudioVisualizerConsent consent)
{
    m_consent = consent;
    emit consentChanged();
    m_preferences.set(AudioVisualizerConsents::storageKey, std::string(AudioVisualizerConsents::rawValue(consent)));
    if (consent != AudioVisualizerConsent::allowed) stop();
}

void AudioTapService::update(std::optional<MediaSource> source, bool playing, bool visible)
{
    m_shown = {source, playing, visible};
    // Raised before the check, so an update that ends listening also voids a pending lookup: if
    // lookup 4 is out and a pause raises the counter to 5, the answer to 4 is dropped.
    const int lookup = ++m_lookup;
    if (!source || !AudioVisualizerConsents::shouldListen(m_consent, playing, visible, reduceMotion())) {
        m_wanted.reset();
        stop();
        // A later start for the same process is tried again.
        m_failedPID.reset();
        return;
    }
    m_wanted = source;
    // The player may have been started again under another number: asked afresh each time.
    m_findProcess(*source, [guard = QPointer<AudioTapService>(this), lookup, source](std::optional<std::int64_t> pid) {
        if (guard && lookup == guard->m_lookup) guard->found(*source, pid);
    });
}

void AudioTapService::found(MediaSource source, std::optional<std::int64_t> pid)
{
    if (m_wanted != source) return;
    if (!pid) {
        stop();
        m_failedPID.reset();
        return;
    }
    // The same process keeps its running tap. One that failed is left alone until the player is
    // found not running or an update says not to listen, as both clear m_failedPID.
    if (m_listeningPID == pid || m_failedPID == pid) return;
    // Must come before listen, which takes the generation this raises as the new tap's token.
    stop();
    listen(*pid);
}

void AudioTapService::listen(std::int64_t pid)
{
    const int token = m_generation;
    // Made and used on the tap's thread only.
    auto reader = std::make_shared<std::unique_ptr<FrameReader>>();
    // Called on the tap's thread. With this as the context object, Qt runs the call on the
    // service's thread and discards it if the service is gone.
    const auto post = [this, token](std::vector<float> levels) {
        QMetaObject::invokeMethod(
            this, [this, token, levels = std::move(levels)] { deliver(token, levels); }, Qt::QueuedConnection);
    };
    PulseTap::Handlers handlers;
    handlers.samples = [reader, post](const float* samples, std::size_t count, int channels, float rate) {
        std::unique_ptr<FrameReader>& current = *reader;
        // A reader is tied to one sample rate, so the first samples and each change of rate make a
        // new one.
        if (!current || current->sampleRate() != rate)
            current = std::make_unique<FrameReader>(rate, [post](const std::vector<float>& levels) { post(levels); });
        current->appendInterleaved(samples, count, channels, steadySeconds());
    };
    handlers.silent = [reader, post] {
        if (*reader) (*reader)->restart();
        post({});
    };
    handlers.failed = [this, token, pid](const PulseTap::Failure& failure) {
        // Let go of the tap after its own report has returned.
        QMetaObject::invokeMethod(
            this,
            [this, token, pid, text = failure.text()] {
                // The report was queued, so its tap may have been stopped or replaced in the
                // meantime; then it must not stop the newer one.
                if (token != m_generation || m_listeningPID != pid) return;
                stop();
                m_failedPID = pid;
                qCWarning(audioLog, "visualizador: não ligou (%s)", text.c_str());
            },
            Qt::QueuedConnection);
    };
    m_tap = std::make_unique<PulseTap>(pid, std::move(handlers));
    // A failure reported during construction is still only queued, so this is set before the
    // handler compares it.
    m_listeningPID = pid;
    qCDebug(audioLog, "visualizador: ouvindo %lld", static_cast<long long>(pid));
}

void AudioTapService::deliver(int generation, const std::vector<float>& levels)
{
    if (generation != m_generation) return;
    // Levels without a signal become an empty list, the same value as having no tap.
    setLevels(SoundBands::hasSignal(levels) ? levels : std::vector<float>());
}

void AudioTapService::stop()
{
    // Raised even when no tap runs, so levels already queued are dropped instead of refilling the
    // bars after they are cleared.
    ++m_generation;
    if (m_tap) qCDebug(audioLog, "visualizador: parado");
    m_tap.reset();
    m_listeningPID.reset();
    setLevels({});
}

void AudioTapService::setLevels(const std::vector<float>& levels)
{
    if (levels == m_levels) return;
    m_levels = levels;
    emit levelsChanged();
}

}  // namespace skerrow
