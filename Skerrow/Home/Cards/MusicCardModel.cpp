/*
 * Presents the media service's current track to QML and sends the card's presses back as media
 * commands. State is read from the service at each call, except the toggles, which are kept so
 * that a new read can be compared with the last. A new read of the track passes through
 * trackChanged(), which holds it back while the card is hidden and replays it once on showing.
 * Commands change nothing here: their effect shows when the service reports its next state.
 */
#include "Skerrow/Home/Cards/MusicCardModel.h"

#include "Skerrow/Features/Media/AudioOutputService.h"
#include "Skerrow/Features/Media/AudioTapService.h"
#include "Skerrow/Features/Media/MediaService.h"
#include "Skerrow/Home/Cards/OutputChipModel.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Features/Media/MediaScrub.h"
#include "SkerrowKit/Features/Media/MusicCard.h"
#include "SkerrowKit/Features/Media/PlayerCommands.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <utility>

namespace skerrow {
namespace {

QString translated(std::string_view text) { return qtext(L(text)); }

}  // namespace

MusicCardModel::MusicCardModel(MediaService& media, QObject* parent) : QObject(parent), m_media(media)
{
    // These signals are forwarded directly, so they go out even while the card is hidden; only
    // track reads wait in trackChanged().
    connect(&m_media, &MediaService::alternativeChanged, this, &MusicCardModel::changed);
    connect(&m_media, &MediaService::problemChanged, this, &MusicCardModel::changed);
    connect(&m_media, &MediaService::upNextChanged, this, &MusicCardModel::upNextChanged);
    connect(&m_media, &MediaService::nowPlayingChanged, this, &MusicCardModel::trackChanged);
    // The starting list, so that the first read signals togglesChanged only if the toggles really
    // differ from it.
    m_toggles = currentToggles();
    connect(&m_media, &MediaService::artworkChanged, this, &MusicCardModel::artworkChanged);
}

// The track getters test this before they dereference the optional, and fall back to empty text, 0
// or false.
bool MusicCardModel::hasTrack() const { return m_media.nowPlaying().has_value(); }

QString MusicCardModel::title() const { return hasTrack() ? qtext(m_media.nowPlaying()->title) : QString(); }

QString MusicCardModel::artist() const { return hasTrack() ? qtext(m_media.nowPlaying()->artist) : QString(); }

QString MusicCardModel::album() const { return hasTrack() ? qtext(m_media.nowPlaying()->album) : QString(); }

QString MusicCardModel::subtitle() const
{
    return hasTrack() ? qtext(MusicCard::subtitle(*m_media.nowPlaying())) : QString();
}

QString MusicCardModel::playerName() const
{
    return hasTrack() ? qtext(m_media.playerName(m_media.nowPlaying()->source)) : QString();
}

bool MusicCardModel::playing() const { return hasTrack() && m_media.nowPlaying()->isPlaying; }

QString MusicCardModel::playPauseLabel() const { return translated(playing() ? "Pausar" : "Tocar"); }

double MusicCardModel::duration() const { return hasTrack() ? m_media.nowPlaying()->duration : 0; }

double MusicCardModel::position() const { return hasTrack() ? m_media.nowPlaying()->position : 0; }

bool MusicCardModel::hasVolume() const { return hasTrack() && m_media.nowPlaying()->volume.has_value(); }

int MusicCardModel::volume() const { return hasVolume() ? int(*m_media.nowPlaying()->volume) : 0; }

void MusicCardModel::setShown(bool shown)
{
    m_shown = shown;
    // However many reads were missed while hidden, they collapse into one update; the exchange
    // clears the mark so that showing again does not repeat it.
    if (shown && std::exchange(m_stale, false)) trackChanged();
}

void MusicCardModel::setOutputs(OutputChipModel* outputs)
{
    if (outputs == m_outputs) return;
    m_outputs = outputs;
    emit partsChanged();
}

void MusicCardModel::setAudio(AudioTapService* audio, AudioOutputService* server)
{
    m_audio = audio;
    m_server = server;
    if (m_audio) connect(m_audio, &AudioTapService::consentChanged, this, &MusicCardModel::changed);
    if (m_server) connect(m_server, &AudioOutputService::changed, this, &MusicCardModel::changed);
    emit changed();
}

bool MusicCardModel::asksAudio() const
{
    // Either pointer may be null, before setAudio() or when it is given none, so both are tested
    // before use.
    return m_audio && m_server && m_server->isAvailable() &&
           AudioVisualizerConsents::shouldAsk(m_audio->consent(), playing(), false);
}

QString MusicCardModel::audioHelp() const
{
    // The sentence on the other system's own name for the permission is left out: nothing here asks for one.
    return translated("Para as barras seguirem a música, o Brimlet ouve só o Spotify, o VLC ou o player tocando, "
                      "nunca o microfone nem outros apps. Nada é gravado nem sai do computador.");
}

void MusicCardModel::answerAudio(bool allowed)
{
    if (m_audio) m_audio->decide(allowed ? AudioVisualizerConsent::allowed : AudioVisualizerConsent::declined);
}

void MusicCardModel::setLyrics(LyricsModel* lyrics)
{
    if (lyrics == m_lyrics) return;
    m_lyrics = lyrics;
    emit partsChanged();
}

void MusicCardModel::trackChanged()
{
    if (!m_shown) {
        m_stale = true;
        return;
    }
    if (QVariantList toggles = currentToggles(); toggles != m_toggles) {
        // Stored before the signal, since toggles() returns this member and a view reads it again
        // as soon as it is told.
        m_toggles = std::move(toggles);
        emit togglesChanged();
    }
    emit changed();
}

QVariantList MusicCardModel::currentToggles() const
{
    QVariantList list;
    if (!hasTrack()) return list;
    const NowPlaying& track = *m_media.nowPlaying();
    const auto add = [&](std::string_view symbol, bool on, std::string_view label) {
        list.append(QVariantMap{{QStringLiteral("symbol"), qtext(symbol)},
                                {QStringLiteral("on"), on},
                                {QStringLiteral("label"), translated(label)}});
    };
    // The order shuffle, repeat, loved is shared with toggle(), which finds its command by
    // position. A new toggle has to go in the same place in both, and be left out under the same
    // conditions.
    if (track.shuffle) add("shuffle", *track.shuffle, "Aleatório");
    if (track.repeatMode) {
        add(MusicCard::repeatSymbol(*track.repeatMode), *track.repeatMode != RepeatMode::off,
            MusicCard::repeatLabel(*track.repeatMode));
    }
    if (track.loved) add(*track.loved ? "heart.fill" : "heart", *track.loved, "Amei");
    return list;
}

QImage MusicCardModel::artwork() const { return m_media.artwork(); }

bool MusicCardModel::hasArtwork() const { return !m_media.artwork().isNull(); }

QString MusicCardModel::alternativeName() const
{
    return m_media.alternative() ? qtext(m_media.playerName(*m_media.alternative())) : QString();
}

QString MusicCardModel::switchHelp() const
{
    return alternativeName().isEmpty() ? QString()
                                       : translated("Trocar tocador") + QStringLiteral(": ") + alternativeName();
}

QVariantList MusicCardModel::upNext() const
{
    QVariantList list;
    for (const auto& entry : m_media.upNext()) {
        list.append(QVariantMap{{QStringLiteral("index"), qlonglong(entry.index)},
                                {QStringLiteral("title"), qtext(entry.title)},
                                {QStringLiteral("artist"), qtext(entry.artist)}});
    }
    return list;
}

QString MusicCardModel::problemTitle() const
{
    return m_media.problem() ? qtext(m_media.problem()->title()) : translated("Nada tocando agora");
}

QString MusicCardModel::problemMessage() const
{
    return m_media.problem() ? qtext(m_media.problem()->message())
                             : translated("Toque uma música ou inicie um agente no terminal.");
}

QString MusicCardModel::problemAction() const
{
    // A refused permission has no settings page to open on this desktop, so its button is not offered.
    const auto& problem = m_media.problem();
    // An empty text stands for no button. problemPressed() acts on the same retry condition, so
    // the two must change together.
    if (!problem || problem->action() != MediaProblemAction::retry) return {};
    return qtext(problem->actionTitle());
}

QString MusicCardModel::label(const QString& text) const { return translated(text.toStdString()); }

QString MusicCardModel::face(double width, double height) const
{
    return qtext(MusicCard::faceName(MusicCard::face(width, height)));
}

bool MusicCardModel::queueShown(bool showsQueue, double width, double height) const
{
    // The view's own wish is not enough: the card's size and whether any next track exists are
    // weighed too.
    return MusicCard::queueShown(showsQueue, width, height, m_media.upNext().empty());
}

QString MusicCardModel::timeText(double seconds) const { return qtext(NowPlaying::formatTime(seconds)); }

QString MusicCardModel::remainingText(double position, double duration) const
{
    return qtext(NowPlaying::formatRemaining(position, duration));
}

double MusicCardModel::knobEdge(double fraction, double width, double knob) const
{
    return MediaScrub::edge(fraction, width, knob);
}

double MusicCardModel::fractionAt(double x, double width) const { return MediaScrub::fraction(x, width); }

int MusicCardModel::volumeAt(double x, double width) const { return MusicCard::dragVolume(x, width); }

QString MusicCardModel::volumeSymbol(int volume) const { return qtext(MusicCard::volumeSymbol(volume)); }

void MusicCardModel::send(const MediaCommand& command) { m_media.send(command); }

void MusicCardModel::playPause() { send(MediaCommands::PlayPause{}); }

void MusicCardModel::next() { send(MediaCommands::Next{}); }

void MusicCardModel::previous() { send(MediaCommands::Previous{}); }

void MusicCardModel::seekTo(double fraction)
{
    // No target comes back when the fraction cannot be turned into a position, and then nothing is
    // sent.
    if (const auto target = MediaScrub::position(fraction, duration())) send(MediaCommands::Seek{*target});
}

void MusicCardModel::step(double seconds)
{
    const double d = duration();
    // Written as a negation so that a NaN duration stops here too; d <= 0 would let it through.
    if (!(d > 0)) return;
    // Keeps the target between 0 and one second before the end. In a track of 200 s, +10 from 195
    // gives 205 and is cut to 199, while -10 from 4 gives -6 and is raised to 0. The inner max
    // keeps the upper limit at 0 for tracks under a second.
    send(MediaCommands::Seek{std::min(std::max(d - 1, 0.0), std::max(position() + seconds, 0.0))});
}

void MusicCardModel::setVolume(int volume) { send(MediaCommands::Volume{MediaScrub::clampVolume(volume)}); }

void MusicCardModel::toggle(int index)
{
    if (!hasTrack()) return;
    const NowPlaying& track = *m_media.nowPlaying();
    std::vector<MediaCommand> commands;
    // Built from the track as it is now, not from m_toggles, so each command starts from the
    // current state. Absent ones are skipped to keep the positions in step with currentToggles():
    // with no shuffle, index 0 is repeat and 1 is loved.
    for (const auto& command : {PlayerCommands::shuffleToggle(track), PlayerCommands::repeatCycle(track),
                                PlayerCommands::lovedToggle(track)}) {
        if (command) commands.push_back(*command);
    }
    // The index comes from the view and may belong to a longer, earlier list. The size is cast to
    // int so that the comparison stays signed.
    if (index >= 0 && index < int(commands.size())) send(commands[std::size_t(index)]);
}

void MusicCardModel::switchSource() { m_media.switchSource(); }

void MusicCardModel::problemPressed()
{
    // Asked again at the press, because the problem may have cleared or changed since the button
    // was drawn.
    if (m_media.problem() && m_media.problem()->action() == MediaProblemAction::retry) m_media.retry();
}

}  // namespace skerrow
