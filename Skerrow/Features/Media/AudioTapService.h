#pragma once

#include "SkerrowKit/Features/Media/MediaSource.h"

#include <QObject>

#include <optional>

namespace skerrow {

/// The bands bars from the player's audio. Taps nothing.
class AudioTapService : public QObject {
    Q_OBJECT

public:
    explicit AudioTapService(QObject* parent = nullptr) : QObject(parent) {}

    /// Re-reads the visualiser consent and stops the tap unless it is granted.
    void reloadConsent() {}
    /// Starts or stops the tap for the player, its playing state and whether the media wing shows.
    void update(std::optional<MediaSource> source, bool playing, bool visible)
    {
        (void)source, (void)playing, (void)visible;
    }
};

}  // namespace skerrow
