/*
 * Follows the sound server's sinks while watched and turns each snapshot into the outputs to
 * offer. The callback given to PulseSinks rebuilds the id-to-name map and hands the rest to read,
 * which filters the list and signals only when something differs. choose goes the other way: it
 * takes an id, finds the server's name in that map and asks for it as the default.
 */
#include "Skerrow/Features/Media/AudioOutputService.h"

#include "Skerrow/Platform/PulseSinks.h"
#include "SkerrowKit/Support/Localization.h"

#include <QString>

namespace skerrow {
namespace {

// The limit counts QString's UTF-16 units, not bytes: 200 letters "é" take 400 bytes in UTF-8 and
// are still kept whole.
std::string capped(const std::string& name)
{
    const QString text = QString::fromStdString(name);
    if (std::size_t(text.size()) <= AudioOutputService::nameLimit) return name;
    return text.left(qsizetype(AudioOutputService::nameLimit)).toStdString();
}

}  // namespace

AudioOutputService::AudioOutputService(QObject* parent) : QObject(parent), m_sinks(std::make_unique<PulseSinks>()) {}

AudioOutputService::~AudioOutputService() = default;

void AudioOutputService::setWatched(bool watched)
{
    if (watched == m_sinks->isStarted()) return;
    if (!watched) {
        m_sinks->stop();
        read(false, {}, 0);
        return;
    }
    m_sinks->start([this](const SoundSinks& sinks) {
        std::vector<AudioOutput> all;
        m_names.clear();
        for (const SoundSink& sink : sinks.sinks) {
            all.push_back({sink.index, capped(sink.description), sink.traits.transport(), sink.channels});
            m_names[sink.index] = sink.name;
        }
        const SoundSink* fallback = sinks.defaultOne();
        read(sinks.connected, all, fallback ? fallback->index : 0);
    });
}

bool AudioOutputService::isWatched() const { return m_sinks->isStarted(); }

std::optional<AudioOutput> AudioOutputService::currentOutput() const
{
    for (const AudioOutput& device : m_devices) {
        if (device.id == m_current) return device;
    }
    return std::nullopt;
}

void AudioOutputService::choose(std::uint32_t id)
{
    const auto name = m_names.find(id);
    // An id that was not in the latest snapshot is ignored.
    if (name == m_names.end()) return;
    m_sinks->setDefault(name->second, [this, id](bool done) {
        // A snapshot may have moved m_current already; then there is nothing left to signal.
        if (!done || m_current == id) return;
        m_current = id;
        emit changed();
    });
}

void AudioOutputService::read(bool connected, const std::vector<AudioOutput>& all, std::uint32_t current)
{
    std::vector<AudioOutput> listed = AudioOutput::listed(all, AppLocale::current());
    // m_names is not compared, so a sink whose server name alone changed updates the map without a
    // signal.
    if (listed == m_devices && current == m_current && connected == m_available) return;
    m_devices = std::move(listed);
    m_current = current;
    m_available = connected;
    emit changed();
}

}  // namespace skerrow
