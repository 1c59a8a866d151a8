#pragma once

#include "SkerrowKit/Activity/PollingPolicy.h"
#include "SkerrowKit/Island/AppModule.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace skerrow {

/// The groups of the modules' settings page, in the page's order.
enum class ModuleGroup { tabsAndCards, islandFeatures, messages, notifications };

/// Everything the rest of the code knows of a module, in one row per module.
struct AppModuleRow {
    AppModule module;
    std::string_view raw;
    std::string_view title;
    std::string_view detail;
    std::string_view symbol;
    bool defaultOn;
    /// Whether switching it on asks the system for an access or reads data the user has not shown us yet.
    bool needsPermission;
    /// The group of the modules' settings page it is listed in, in the order of the rows.
    ModuleGroup group;
    /// The modules that must be on for this one to run.
    std::initializer_list<AppModule> dependencies = {};
    /// The page it provides, if any.
    std::optional<IslandTab> tab = std::nullopt;
    /// The Home widgets it feeds.
    std::initializer_list<HomeWidget> widgets = {};
    /// What it still reads at rest, paced by the polling policy.
    std::initializer_list<PollingPolicy::Reading> restReadings = {};
    /// Seconds of its own timer, which runs at rest too; 0 when it has none.
    double ownPoll = 0;
    /// The older "...Enabled" switch; empty for the "module.<raw>" form.
    std::string_view legacyKey = {};
    /// What wakes it, for a module that reads nothing at rest and waits on the system to tell it ("cópia");
    /// empty for the others.
    std::string_view wakesOn = {};
};

namespace AppModules {

using Reading = PollingPolicy::Reading;
using G = ModuleGroup;

// clang-format off
inline constexpr std::array<AppModuleRow, allCases.size()> rows = {{
    {AppModule::media, "media", "Mídia", "Música, Spotify e VLC na ilha", "music.note", true, true, G::tabsAndCards,
     {}, {}, {HomeWidget::music}, {Reading::media}},
    {AppModule::calendar, "calendar", "Agenda e Lembretes", "Calendário, lembretes e aviso de reunião", "calendar",
     true, true, G::tabsAndCards, {}, {}, {HomeWidget::calendar, HomeWidget::reminders, HomeWidget::daySummary}},
    {AppModule::tray, "tray", "Bandeja", "Arquivos guardados por referência", "tray.and.arrow.down", true, false,
     G::tabsAndCards, {}, IslandTab::tray},
    {AppModule::clipboard, "clipboard", "Clipboard", "Histórico do que você copiou", "doc.on.clipboard", true, true,
     G::tabsAndCards, {}, IslandTab::clipboard, {}, {}, 0, {}, "cópia"},
    {AppModule::agents, "agents", "Agentes", "Claude Code, Codex e Gemini CLI", "terminal", true, true,
     G::tabsAndCards, {}, IslandTab::sessions, {HomeWidget::agents},
     {Reading::sessionsPrune, Reading::sessionsDiscovery, Reading::codexSessions}},
    {AppModule::usage, "usage", "Uso", "Uso das IAs e % do plano", "gauge.with.dots.needle.33percent", true, true,
     G::tabsAndCards, {}, IslandTab::usage, {HomeWidget::usage}, {Reading::planUsage, Reading::codexUsage}},
    {AppModule::timer, "timer", "Timer", "Timer e Pomodoro", "timer", true, false,
     G::tabsAndCards, {}, IslandTab::timer, {HomeWidget::timer}},
    {AppModule::shortcuts, "shortcuts", "Atalhos", "Apps e pastas à mão", "command", true, false,
     G::tabsAndCards, {}, IslandTab::shortcuts},
    {AppModule::ask, "ask", "Pergunte à ilha", "Perguntas, calculadora e conversor", "sparkles", true, false,
     G::islandFeatures, {}, {}, {}, {}, 0, "askIslandEnabled"},
    {AppModule::volumeHUD, "volumeHUD", "Volume", "Barra de volume na ilha", "speaker.wave.2", true, false,
     G::islandFeatures, {}, {}, {}, {}, 0, "volumeHUDEnabled"},
    {AppModule::bluetooth, "bluetooth", "Bluetooth", "Avisos de fones e outros aparelhos", "airpods", false, true,
     G::islandFeatures, {}, {}, {}, {Reading::accessoryBattery}, 0, "bluetoothEnabled"},
    {AppModule::weather, "weather", "Clima", "Temperatura da sua cidade", "cloud.sun", false, true,
     G::islandFeatures, {}, {}, {}, {Reading::weather}, 0, "weatherEnabled"},
    {AppModule::battery, "battery", "Bateria", "Avisos e nível na ilha fechada", "battery.75percent", true, false,
     G::islandFeatures},
    {AppModule::screenshots, "screenshots", "Prints", "Prints recentes na ilha", "camera.viewfinder", false, true,
     G::islandFeatures, {AppModule::tray}, {}, {}, {}, 0, "screenshotsEnabled"},
    {AppModule::privacyIndicator, "privacyIndicator", "Microfone e câmera",
     "Ponto quando algum app usa o microfone ou a câmera", "mic.and.signal.meter", true, true, G::islandFeatures},
    {AppModule::appBadge, "appBadge", "Selo de apps", "Não lidas do Discord na ilha, pelo contador do app", "app.badge",
     true, true, G::islandFeatures, {}, {}, {}, {}, 0, {}, "selo novo"},
    {AppModule::messagesCode, "messagesCode", "Código de verificação",
     "Copiar pela ilha os códigos de verificação das notificações", "message.badge", false, true, G::messages,
     {}, {}, {}, {}, 5},
    {AppModule::github, "github", "GitHub nas sessões", "PR e CI de cada sessão, pelo gh que você já usa",
     "arrow.triangle.pull", false, true, G::islandFeatures, {AppModule::agents}, {}, {}, {}, 120},
    {AppModule::notifications, "notifications", "Notificações", "Discord, WhatsApp, Slack e outros na ilha",
     "bell.badge", false, true, G::notifications, {}, {}, {}, {}, 2},
}};
// clang-format on

/// Row i is the module whose value is i, and `allCases` lists them in that order, so a module finds its row by
/// its value.
constexpr bool rowsFollowTheCases()
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (static_cast<std::size_t>(rows[i].module) != i || allCases[i] != rows[i].module) return false;
    }
    return true;
}
static_assert(rowsFollowTheCases(), "one row per module, in the order of AppModule");
static_assert(rows.size() == allCases.size(), "one row per module");

constexpr const AppModuleRow& row(AppModule module) { return rows[static_cast<std::size_t>(module)]; }

}  // namespace AppModules
}  // namespace skerrow
