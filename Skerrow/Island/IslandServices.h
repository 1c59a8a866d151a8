#pragma once

namespace skerrow {

class AccessoryBatteryService;
class AppBadgeService;
class AskIslandService;
class AudioTapService;
class BackgroundService;
class BatteryService;
class BluetoothService;
class CalendarService;
class CameraService;
class ClipboardService;
class CodexUsageService;
class DownloadsService;
class GitHubStatusService;
class HotkeyService;
class MediaService;
class MeetingService;
class MessagesCodeService;
class NotificationMirrorService;
class PlanUsageService;
class PrivacyUseService;
class RegionWatchService;
class RemindersService;
class ScreenshotService;
class SessionsService;
class ShortcutsService;
class StayAwakeService;
class TeleprompterService;
class TimerService;
class UsageService;
class VolumeHUDService;
class WeatherService;

/// The services the island model shows and steers; the composition root owns them and outlives the model.
struct IslandServices {
    MediaService& media;
    AudioTapService& audio;
    CalendarService& calendar;
    SessionsService& sessions;
    AskIslandService& ask;
    UsageService& usage;
    PlanUsageService& plan;
    CodexUsageService& codex;
    BatteryService& battery;
    VolumeHUDService& volumeHUD;
    PrivacyUseService& privacyUse;
    AppBadgeService& appBadge;
    NotificationMirrorService& notificationMirror;
    MessagesCodeService& otp;
    GitHubStatusService& github;
    TimerService& timer;
    StayAwakeService& stayAwake;
    DownloadsService& downloads;
    RemindersService& reminders;
    ScreenshotService& screenshots;
    ClipboardService& clipboard;
    WeatherService& weather;
    BluetoothService& bluetooth;
    AccessoryBatteryService& accessoryBattery;
    BackgroundService& background;
    HotkeyService& hotkeys;
    CameraService& camera;
    TeleprompterService& prompter;
    RegionWatchService& watch;
    ShortcutsService& shortcuts;
    MeetingService& meetings;
};

}  // namespace skerrow
