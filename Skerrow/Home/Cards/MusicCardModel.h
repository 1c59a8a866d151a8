#pragma once

#include "Skerrow/Home/Cards/LyricsModel.h"
#include "Skerrow/Home/Cards/OutputChipModel.h"
#include "SkerrowKit/Features/Media/MediaCommand.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class AudioOutputService;
class AudioTapService;
class MediaService;

/// The music card of the Home grid over the media service: the shown track, its cover, the controls, the
/// other player and the next tracks; the empty card with the player's problem when no track is known.
class MusicCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the music card model.")

    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString artist READ artist NOTIFY changed)
    Q_PROPERTY(QString album READ album NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString playerName READ playerName NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString playPauseLabel READ playPauseLabel NOTIFY changed)
    Q_PROPERTY(double duration READ duration NOTIFY changed)
    Q_PROPERTY(double position READ position NOTIFY changed)
    Q_PROPERTY(bool hasVolume READ hasVolume NOTIFY changed)
    Q_PROPERTY(int volume READ volume NOTIFY changed)
    /// Each toggle a map: symbol, on, label (translated); only those the player reports.
    Q_PROPERTY(QVariantList toggles READ toggles NOTIFY togglesChanged)
    // A variant: QML knows no image type, only the cover item that paints it.
    Q_PROPERTY(QVariant artwork READ artworkValue NOTIFY artworkChanged)
    Q_PROPERTY(bool hasArtwork READ hasArtwork NOTIFY artworkChanged)
    Q_PROPERTY(QString alternativeName READ alternativeName NOTIFY changed)
    Q_PROPERTY(QString switchHelp READ switchHelp NOTIFY changed)
    /// Each entry a map: index, title, artist.
    Q_PROPERTY(QVariantList upNext READ upNext NOTIFY upNextChanged)
    Q_PROPERTY(QString problemTitle READ problemTitle NOTIFY changed)
    Q_PROPERTY(QString problemMessage READ problemMessage NOTIFY changed)
    Q_PROPERTY(QString problemAction READ problemAction NOTIFY changed)
    /// The output chip's model; none where the card has no sound server to follow.
    Q_PROPERTY(skerrow::OutputChipModel* outputs READ outputs NOTIFY partsChanged)
    /// The synced lyrics; none where the card shows none.
    Q_PROPERTY(skerrow::LyricsModel* lyrics READ lyrics NOTIFY partsChanged)
    /// Whether the visualizer's question takes the control row's place: a sound server answers, the consent is
    /// undecided and the track plays. The view leaves it out under reduced motion too.
    Q_PROPERTY(bool asksAudio READ asksAudio NOTIFY changed)
    Q_PROPERTY(QString audioHelp READ audioHelp CONSTANT)

public:
    explicit MusicCardModel(MediaService& media, QObject* parent = nullptr);

    /// Whether the card can be seen (the island is open). While it cannot, a new read waits for the next
    /// opening: the hidden card's moving position would otherwise redraw the closed island at every read.
    void setShown(bool shown);
    void setOutputs(OutputChipModel* outputs);
    OutputChipModel* outputs() const { return m_outputs; }
    void setLyrics(LyricsModel* lyrics);
    LyricsModel* lyrics() const { return m_lyrics; }
    /// The visualizer whose consent the question sets, and the outputs that tell whether a sound server answers.
    void setAudio(AudioTapService* audio, AudioOutputService* server);
    bool asksAudio() const;
    QString audioHelp() const;

    bool hasTrack() const;
    QString title() const;
    QString artist() const;
    QString album() const;
    QString subtitle() const;
    QString playerName() const;
    bool playing() const;
    QString playPauseLabel() const;
    double duration() const;
    double position() const;
    bool hasVolume() const;
    int volume() const;
    QVariantList toggles() const { return m_toggles; }
    QImage artwork() const;
    QVariant artworkValue() const { return artwork(); }
    bool hasArtwork() const;
    QString alternativeName() const;
    QString switchHelp() const;
    QVariantList upNext() const;
    QString problemTitle() const;
    QString problemMessage() const;
    QString problemAction() const;

    /// The user-facing text of a Portuguese literal.
    Q_INVOKABLE QString label(const QString& text) const;
    /// The card's face for its size: "tiny", "compact" or "full".
    Q_INVOKABLE QString face(double width, double height) const;
    Q_INVOKABLE bool queueShown(bool showsQueue, double width, double height) const;
    Q_INVOKABLE QString timeText(double seconds) const;
    Q_INVOKABLE QString remainingText(double position, double duration) const;
    /// The knob's centre on a bar, for the shown fraction.
    Q_INVOKABLE double knobEdge(double fraction, double width, double knob) const;
    Q_INVOKABLE double fractionAt(double x, double width) const;
    Q_INVOKABLE int volumeAt(double x, double width) const;
    Q_INVOKABLE QString volumeSymbol(int volume) const;

    Q_INVOKABLE void playPause();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    /// Seeks to the fraction of the track, one second before the end at most.
    Q_INVOKABLE void seekTo(double fraction);
    /// Ten seconds on or back, as the accessible steps do.
    Q_INVOKABLE void step(double seconds);
    Q_INVOKABLE void setVolume(int volume);
    /// The toggle of `toggles` at the index.
    Q_INVOKABLE void toggle(int index);
    Q_INVOKABLE void switchSource();
    /// The problem notice's button: try again (a refused permission has nothing to open here).
    Q_INVOKABLE void problemPressed();
    /// The question's answer: "Permitir" or "Agora não".
    Q_INVOKABLE void answerAudio(bool allowed);

signals:
    void changed();
    void artworkChanged();
    /// Only when the lists themselves change, so their rows are not made anew at every read of the position.
    void togglesChanged();
    void upNextChanged();
    void partsChanged();

private:
    void send(const MediaCommand& command);
    QVariantList currentToggles() const;
    void trackChanged();

    MediaService& m_media;
    OutputChipModel* m_outputs = nullptr;
    LyricsModel* m_lyrics = nullptr;
    AudioTapService* m_audio = nullptr;
    AudioOutputService* m_server = nullptr;
    QVariantList m_toggles;
    bool m_shown = true;
    bool m_stale = false;
};

}  // namespace skerrow
