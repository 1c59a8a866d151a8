#pragma once

#include "Skerrow/Home/Cards/LyricsModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One view's wish for lyrics: while it is active, the lyrics model looks them up for the shown track. Every
/// view that can show lyrics holds its own, so that one view that cannot show them never turns them off for
/// another that can (the grid's card and the stack's member share one model).
class LyricsClaim : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(skerrow::LyricsModel* lyrics READ lyrics WRITE setLyrics NOTIFY lyricsChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit LyricsClaim(QObject* parent = nullptr) : QObject(parent) {}
    ~LyricsClaim() override;

    LyricsModel* lyrics() const { return m_lyrics; }
    void setLyrics(LyricsModel* lyrics);
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void lyricsChanged();
    void activeChanged();

private:
    void tell(bool active);

    QPointer<LyricsModel> m_lyrics;
    bool m_active = false;
};

}  // namespace skerrow
