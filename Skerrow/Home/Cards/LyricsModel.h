#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <set>

namespace skerrow {

class LyricsService;
class MediaService;

/// The music card's lyrics over the lyrics service: whether a full face wants them, and the three lines around a
/// position.
class LyricsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the lyrics model.")

    /// While any card's full face can be seen (each says so through a `LyricsClaim`): only then are lyrics looked
    /// up.
    Q_PROPERTY(bool wanted READ wanted NOTIFY wantedChanged)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY linesChanged)

public:
    LyricsModel(LyricsService& lyrics, MediaService& media, QObject* parent = nullptr);

    bool wanted() const { return !m_claims.empty(); }
    /// One view's wish, on or off; the lyrics are wanted while any view wants them.
    void claim(const QObject* by, bool on);
    bool hasLines() const;

    /// The previous, current and next line at the position, each a map: text (a blank where there is none, so
    /// the rows keep their height) and index (of the line, -1 and past the end included).
    Q_INVOKABLE QVariantList rows(double position) const;
    /// The line at the position; empty before the first.
    Q_INVOKABLE QString lineAt(double position) const;
    /// Asks the service again for the shown track, as after a change of the lyrics switch.
    void follow();

signals:
    void wantedChanged();
    void linesChanged();

private:
    LyricsService& m_lyrics;
    MediaService& m_media;
    std::set<const QObject*> m_claims;
};

}  // namespace skerrow
