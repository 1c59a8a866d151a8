/*
 * Bundles the feature services as references, so they can be handed over as one value. Forward
 * declarations are enough for reference members, so including this header pulls in no service's
 * header; a source file that calls into a service needs that service's own include.
 */
#pragma once

namespace skerrow {

class AskIslandService;
class AudioTapService;
class BackgroundService;
class CalendarService;
class ClaudeHookService;
class CameraService;
class MediaService;
class MeetingService;
class OnDeviceAssistant;
class RemindersService;
class SessionsService;
class ShortcutsService;
class StayAwakeService;
class TeleprompterService;
class TimerService;
class TrayService;
class UsageService;

/// The services the island model shows and steers; the composition root owns them and outlives the model.
struct IslandServices {
    // References have no null state: each one must be bound when the struct is created, and the
    // struct can't be assigned afterwards.
    MediaService& media;
    AudioTapService& audio;
    CalendarService& calendar;
    SessionsService& sessions;
    ClaudeHookService& claudeHooks;
    StayAwakeService& stayAwake;
    ShortcutsService& shortcuts;
    AskIslandService& ask;
    UsageService& usage;
    TimerService& timer;
    RemindersService& reminders;
    BackgroundService& background;
    CameraService& camera;
    TeleprompterService& prompter;
    MeetingService& meetings;
    TrayService& tray;
    OnDeviceAssistant& assistant;
};

}  // namespace skerrow
