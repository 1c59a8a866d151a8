#include "SkerrowKit/Island/AppModule.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/RawValues.h"

namespace skerrow::AppModules {
namespace {

struct Row {
    std::string_view raw;
    std::string_view title;
    std::string_view detail;
    std::string_view symbol;
    bool defaultOn;
    /// Empty for the "module." form.
    std::string_view legacyKey;
};

constexpr std::array<Row, 19> rows = {{
    {"media", "Mídia", "Música, Spotify e VLC na ilha", "music.note", true, ""},
    {"calendar", "Agenda e Lembretes", "Calendário, lembretes e aviso de reunião", "calendar", true, ""},
    {"tray", "Bandeja", "Arquivos guardados por referência", "tray.and.arrow.down", true, ""},
    {"clipboard", "Clipboard", "Histórico do que você copiou", "doc.on.clipboard", true, ""},
    {"agents", "Agentes", "Claude Code, Codex e Gemini CLI", "terminal", true, ""},
    {"usage", "Uso", "Uso das IAs e % do plano", "gauge.with.dots.needle.33percent", true, ""},
    {"timer", "Timer", "Timer e Pomodoro", "timer", true, ""},
    {"shortcuts", "Atalhos", "Apps e pastas à mão", "command", true, ""},
    {"ask", "Pergunte à ilha", "Perguntas, calculadora e conversor", "sparkles", true, "askIslandEnabled"},
    {"volumeHUD", "Volume", "Barra de volume na ilha", "speaker.wave.2", true, "volumeHUDEnabled"},
    {"bluetooth", "Bluetooth", "Avisos de AirPods e fones", "airpods", false, "bluetoothEnabled"},
    {"weather", "Clima", "Temperatura da sua cidade", "cloud.sun", false, "weatherEnabled"},
    {"battery", "Bateria", "Avisos e nível no notch", "battery.75percent", true, ""},
    {"screenshots", "Prints", "Prints recentes na ilha", "camera.viewfinder", false, "screenshotsEnabled"},
    {"privacyIndicator", "Microfone e câmera", "Ponto quando algum app usa o microfone ou a câmera",
     "mic.and.signal.meter", true, ""},
    {"appBadge", "Selo de apps", "Não lidas do Discord no notch, pelo selo do Dock", "app.badge", true, ""},
    {"messagesCode", "Código de verificação", "Copiar o código de SMS pela ilha (pede Acesso Total ao Disco)",
     "message.badge", false, ""},
    {"github", "GitHub nas sessões", "PR e CI de cada sessão, pelo gh que você já usa", "arrow.triangle.pull", false,
     ""},
    {"notifications", "Notificações", "Discord, WhatsApp, Slack e outros na ilha", "bell.badge", false, ""},
}};

const Row& row(AppModule module) { return rows[static_cast<std::size_t>(module)]; }

}  // namespace

std::string_view rawValue(AppModule module) { return row(module).raw; }

std::optional<AppModule> fromRawValue(std::string_view raw)
{
    return caseWithRaw(allCases, raw, [](auto module) { return row(module).raw; });
}

std::string title(AppModule module) { return L(row(module).title); }

std::string detail(AppModule module) { return L(row(module).detail); }

std::string_view symbol(AppModule module) { return row(module).symbol; }

bool defaultOn(AppModule module) { return row(module).defaultOn; }

bool needsPermission(AppModule module)
{
    switch (module) {
    case AppModule::tray:
    case AppModule::timer:
    case AppModule::shortcuts:
    case AppModule::ask:
    case AppModule::volumeHUD:
    case AppModule::battery: return false;
    default: return true;
    }
}

std::string storageKey(AppModule module)
{
    const Row& r = row(module);
    return r.legacyKey.empty() ? "module." + std::string(r.raw) : std::string(r.legacyKey);
}

std::vector<AppModule> dependencies(AppModule module)
{
    switch (module) {
    case AppModule::screenshots: return {AppModule::tray};
    case AppModule::github: return {AppModule::agents};
    default: return {};
    }
}

std::optional<IslandTab> tab(AppModule module)
{
    switch (module) {
    case AppModule::tray: return IslandTab::tray;
    case AppModule::clipboard: return IslandTab::clipboard;
    case AppModule::agents: return IslandTab::sessions;
    case AppModule::usage: return IslandTab::usage;
    case AppModule::timer: return IslandTab::timer;
    case AppModule::shortcuts: return IslandTab::shortcuts;
    default: return std::nullopt;
    }
}

std::vector<HomeWidget> widgets(AppModule module)
{
    switch (module) {
    case AppModule::media: return {HomeWidget::music};
    case AppModule::calendar: return {HomeWidget::calendar, HomeWidget::reminders, HomeWidget::daySummary};
    case AppModule::agents: return {HomeWidget::agents};
    case AppModule::usage: return {HomeWidget::usage};
    case AppModule::timer: return {HomeWidget::timer};
    default: return {};
    }
}

}  // namespace skerrow::AppModules
