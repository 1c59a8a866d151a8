/*
 * Judges the command lines of both programs and builds the texts they show, without printing or
 * exiting itself. forApp walks its arguments from left to right and stops at the first that asks
 * for help or the version, or that it doesn't know; forHelper judges one argument alone. In forApp
 * an option is tried against the launch options first and Qt's table second, and is refused only
 * when both fail. forApp and appUsage share LaunchArguments::options, so a new launch option is
 * accepted and listed without a change here.
 */
#include "SkerrowKit/Config/CommandLine.h"

#include "SkerrowKit/Agents/AgentMood.h"
#include "SkerrowKit/Agents/CodexNotify.h"
#include "SkerrowKit/Agents/CopilotHooks.h"
#include "SkerrowKit/Agents/CursorHooks.h"
#include "SkerrowKit/Agents/GeminiHooks.h"
#include "SkerrowKit/Agents/HookHelper.h"
#include "SkerrowKit/Agents/OpenCodePlugin.h"
#include "SkerrowKit/Config/DiagnosticsCollector.h"
#include "SkerrowKit/Island/IslandTab.h"
#include "SkerrowKit/Island/LaunchArguments.h"
#include "SkerrowKit/Island/URLCommand.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <array>
#include <optional>

namespace skerrow::CommandLine {
namespace {

constexpr std::string_view helpFlag = "--help";
constexpr std::string_view shortHelpFlag = "-h";
constexpr std::string_view versionFlag = "--version";

/// The generic options of Qt's application classes and of its X11 platform, which Qt takes out of the arguments
/// itself, with one dash or two. `takesValue`: the next argument is the option's value.
struct QtOption {
    std::string_view name;
    bool takesValue;
};
// Keep the count equal to the entries: a spare one would have an empty name, which is what
// undashed leaves of a bare "--", and that would then pass as a Qt option.
constexpr std::array<QtOption, 21> qtOptions = {{
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},        {"qwindowtitle", true},  {"session", true},
    {"style", true},           {"stylesheet", true},         {"display", true},       {"name", true},
    {"visual", true},          {"geometry", true},           {"title", true},         {"icon", true},
    {"reverse", false},        {"widgetcount", false},       {"testability", false},  {"nograb", false},
    {"dograb", false},
}};
/// Qt reads these also as "-<name>=<value>".
constexpr std::array<std::string_view, 3> qtJoinedOptions = {"qmljsdebugger", "style", "stylesheet"};

/// The option's name without its dashes (one or two); nothing for a word that is no option.
std::optional<std::string_view> undashed(std::string_view argument)
{
    // A lone "-" is no option here; "--" gets through and yields an empty name.
    if (argument.size() < 2 || argument.front() != '-') return std::nullopt;
    argument.remove_prefix(argument[1] == '-' ? 2 : 1);
    return argument;
}

/// How many arguments a Qt option takes up, itself included; nothing when Qt does not know it.
std::optional<std::size_t> qtOptionLength(std::string_view argument)
{
    const auto name = undashed(argument);
    if (!name) return std::nullopt;
    for (const QtOption& option : qtOptions) {
        // The value counts as part of the option: "-display" gives 2, "-nograb" gives 1.
        if (option.name == *name) return option.takesValue ? 2 : 1;
    }
    // Only the joined names may carry a value after "=": "-style=fusion" takes up one argument,
    // while "-display=:0" finds no match and is unknown.
    const auto equals = name->find('=');
    if (equals != std::string_view::npos &&
        std::find(qtJoinedOptions.begin(), qtJoinedOptions.end(), name->substr(0, equals)) != qtJoinedOptions.end()) {
        return 1;
    }
    return std::nullopt;
}

// Compares the argument whole, dashes included, so unlike Qt's options a launch option matches
// only as its table spells it. The pointer goes into that table; null means no match.
const LaunchArguments::Option* launchOption(std::string_view argument)
{
    for (const auto& option : LaunchArguments::options) {
        if (option.name == argument) return &option;
    }
    return nullptr;
}

// The program's name fills the first and last placeholders, so the hint points to the help of the
// program that was run.
Verdict unknown(std::string_view program, std::string_view option)
{
    return {Answer::wrongUsage,
            formatted("%@: opção desconhecida: %@ (%@ --help mostra as opções)", {program, option, program})};
}

std::string joined(const auto& values, const auto& name)
{
    std::string out;
    for (const auto& value : values) {
        if (!out.empty()) out += ", ";
        out += name(value);
    }
    return out;
}

std::string optionLine(std::string_view names, std::string_view help)
{
    constexpr std::size_t column = 24;
    std::string line = "  " + std::string(names);
    // Pads to column 24 so that the help texts align: "-h, --help" with its indent is 12 long and
    // gets 12 spaces. Names that reach the column get a single space; without that case the
    // unsigned subtraction would wrap.
    line += std::string(line.size() < column ? column - line.size() : 1, ' ');
    return line + std::string(help) + "\n";
}

}  // namespace

Verdict forApp(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // Help and version win wherever they stand, unless an earlier argument is unknown or a Qt
        // option takes them as its value: after "-title", "--help" is the title.
        if (argument == helpFlag || argument == shortHelpFlag) return {Answer::help, {}};
        if (argument == versionFlag) return {Answer::version, {}};
        if (!argument.starts_with('-')) continue;
        if (const auto* option = launchOption(argument)) {
            // The launch options never take a value that begins with a dash: that one is judged on its own.
            if (!option->value.empty() && i + 1 < arguments.size() && !arguments[i + 1].starts_with('-')) ++i;
            continue;
        }
        // The loop's own step covers the option itself, so only its value is added here: "-display
        // :1" at index 1 goes on at 3. A value missing at the end just ends the loop.
        if (const auto length = qtOptionLength(argument)) {
            i += *length - 1;
            continue;
        }
        return unknown("brimlet", argument);
    }
    return {};
}

Verdict forHelper(const std::vector<std::string>& arguments)
{
    if (arguments.size() < 2) return {};
    const std::string_view mode = arguments[1];
    if (mode == helpFlag || mode == shortHelpFlag) return {Answer::help, {}};
    if (mode == versionFlag) return {Answer::version, {}};
    // Words without a dash, such as config, pass before the flags are compared. Later arguments
    // are not looked at, so "config --help" gives run here.
    if (!mode.starts_with('-') || mode == HookHelper::statusLineFlag || HookHelper::agentMode(mode)) return {};
    return unknown("brimlet-hook", mode);
}

std::string appUsage()
{
    std::string text = "uso: brimlet [opção…] [link brimlet:…]\n\n";
    text += "Põe a ilha no alto da tela. Com um Brimlet já aberto, entrega a ele as opções e os links e sai.\n\n";
    text += "Opções:\n";
    for (const auto& option : LaunchArguments::options) {
        const std::string names = std::string(option.name) +
                                  (option.value.empty() ? "" : " <" + std::string(option.value) + ">");
        text += optionLine(names, option.help);
    }
    text += optionLine("-h, --help", "mostra esta ajuda e sai");
    text += optionLine("--version", "mostra a versão e sai");
    text += "\nAbas: " +
            joined(IslandTabs::allCases, [](IslandTab tab) { return std::string(IslandTabs::rawValue(tab)); }) + "\n";
    text += "Humores: " +
            joined(AgentMoods::allCases, [](AgentMood mood) { return std::string(AgentMoods::rawValue(mood)); }) + "\n";
    const auto timer = URLCommand::timerRange;
    const auto awake = URLCommand::awakeRange;
    // The values follow the placeholders in order: hide shows the bounds of awakeRange,
    // timer/start those of timerRange, and awake those of awakeRange again.
    text += formatted("Links: brimlet://open?tab=<aba>, close, toggle, show, hide?minutes=<%d-%d>, "
                      "timer/start?minutes=<%d-%d>, timer/stop,\n"
                      "  awake?minutes=<%d-%d|off>, note?text=<texto>, focus?state=<on|off>&name=<nome>\n",
                      {awake.lower, awake.upper, timer.lower, timer.upper, awake.lower, awake.upper});
    text += "As opções gerais do Qt (-platform, -display, -style…) também valem.\n";
    text += "Preferências em ~/.config/Brimlet/preferences.json, dados em ~/.local/share/Brimlet. "
            "Mais em man brimlet.\n";
    return text;
}

std::string helperUsage()
{
    // The flags in this synopsis are typed out, while most option lines below take theirs from
    // constants, so a renamed flag has to be changed here by hand.
    std::string text = "uso: brimlet-hook [--statusline | --codex <aviso> | --copilot <evento> | --cursor | --gemini | "
                       "--opencode]\n"
                       "     brimlet-hook config <comando> …\n\n";
    text += "Rodado pelos hooks dos agentes com o evento na entrada padrão: entrega o evento ao Brimlet pelo canal "
            "local\n"
            "e imprime só o que o agente lê. Sai com 0 mesmo sem o Brimlet aberto, para não segurar o agente.\n\n";
    text += "Opções:\n";
    text += optionLine("(nenhuma)", "evento do Claude Code; um pedido de permissão espera a resposta da ilha");
    text += optionLine(HookHelper::statusLineFlag, "linha de status do Claude Code: repassa os limites de uso");
    text += optionLine(std::string(CodexNotify::flag) + " <aviso>", "aviso do Codex (notify), no último argumento");
    text += optionLine(std::string(CopilotHooks::flag) + " <evento>", "evento do Copilot CLI");
    text += optionLine(CursorHooks::flag, "evento do Cursor CLI");
    text += optionLine(GeminiHooks::flag, "evento do Gemini CLI");
    text += optionLine(OpenCodePlugin::flag, "evento do plugin do OpenCode");
    text += optionLine("config <comando>", "lê e muda o config.json da ilha (brimlet-hook config lista os comandos)");
    text += optionLine("-h, --help", "mostra esta ajuda e sai");
    text += optionLine("--version", "mostra a versão e sai");
    text += "\nMais em man brimlet-hook.\n";
    return text;
}

// Takes the version from the function that the diagnostics report also uses, so both name the same
// build.
std::string versionText(std::string_view program)
{
    return std::string(program) + " " + std::string(DiagnosticsCollector::appVersion()) + "\n";
}

}  // namespace skerrow::CommandLine
