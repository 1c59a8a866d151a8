#pragma once

#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace skerrow {

class AgentsCardModel;
class CalendarCardModel;
class HomeModel;
class IslandPreviewModel;
class MusicCardModel;
class Preferences;
class Scheduling;
class UsageCardModel;

/// The settings preview's own Home and track, filled with the demo scene each time the preview comes on screen,
/// so that it shows none of the user's own data.
class PreviewScene : public QObject {
    Q_OBJECT

public:
    struct Context {
        IslandPreviewModel& preview;
        /// The user's Home layout and modules, read and never written.
        Preferences& defaults;
        Scheduling& scheduler;
        std::function<Date()> now;
        /// The interface's first language ("pt-BR", "en-GB").
        QString language;
    };

    explicit PreviewScene(Context context, QObject* parent = nullptr);
    ~PreviewScene() override;

    HomeModel& home() const { return *m_home; }
    /// Places the scene from the current time.
    void install();

private:
    struct Media;

    IslandPreviewModel& m_preview;
    Preferences& m_preferences;
    Scheduling& m_scheduler;
    const std::function<Date()> m_now;
    const bool m_english;
    HomeModel* m_home;
    AgentsCardModel* m_agents;
    UsageCardModel* m_usage;
    CalendarCardModel* m_calendar;
    /// Made the first time the preview shows, with the music card over it.
    std::unique_ptr<Media> m_media;
    MusicCardModel* m_music = nullptr;
};

}  // namespace skerrow
