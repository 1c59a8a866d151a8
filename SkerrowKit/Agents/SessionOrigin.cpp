/*
 * Classifies where a session runs and words the result for display. The entrypoint is looked at
 * first, then the application identifier is matched against the desktop apps, the terminals and
 * finally the terminal prefixes. What matches none of them is unknown, for which label and detail
 * give nothing. The tables are built on first use and not changed afterwards.
 */
#include "SkerrowKit/Agents/SessionOrigin.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::SessionOrigins {

const std::set<std::string, std::less<>>& desktopApps()
{
    // A function-local static is initialised once, even with concurrent callers, and lives on, so
    // the returned reference stays valid.
    static const std::set<std::string, std::less<>> apps = {
        "com.anthropic.claudefordesktop",
        "com.openai.chat",
        "com.openai.codex",
    };
    return apps;
}

const std::set<std::string, std::less<>>& terminals()
{
    static const std::set<std::string, std::less<>> apps = {
        "com.apple.Terminal",
        "com.googlecode.iterm2",
        "com.microsoft.VSCode",
        "dev.warp.Warp-Stable",
        "com.mitchellh.ghostty",
        "net.kovidgoyal.kitty",
        "org.alacritty",
        "com.github.wez.wezterm",
        "dev.warp.Warp-Preview",
        "dev.zed.Zed",
        "co.zeit.hyper",
        "org.tabby",
        "com.todesktop.230313mzl4w4u92",
        "com.microsoft.VSCodeInsiders",
    };
    return apps;
}

const std::vector<std::string>& terminalPrefixes()
{
    static const std::vector<std::string> prefixes = {"com.jetbrains."};
    return prefixes;
}

SessionOrigin origin(const std::optional<std::string>& appID)
{
    if (!appID) return SessionOrigin::unknown;
    if (desktopApps().contains(*appID)) return SessionOrigin::desktopApp;
    if (terminals().contains(*appID)) return SessionOrigin::terminal;
    for (const auto& prefix : terminalPrefixes()) {
        // The prefix ends in a dot, so "com.jetbrains.x" matches while "com.jetbrainsx" does not.
        if (appID->starts_with(prefix)) return SessionOrigin::terminal;
    }
    return SessionOrigin::unknown;
}

SessionOrigin origin(const std::optional<std::string>& appID, const std::optional<std::string>& entrypoint)
{
    // Tested before the application, so "Remote-x" is remote even with a known terminal's
    // identifier. Other entrypoints leave the decision to the identifier.
    if (entrypoint && TextUnits::lowercased(*entrypoint).starts_with("remote")) return SessionOrigin::remote;
    return origin(appID);
}

bool asksItsUser(const std::optional<std::string>& entrypoint)
{
    // Unlike the remote test this one is case-sensitive and needs the hyphen: "sdk-cli" gives
    // false, while "sdk", "SDK-cli" and an empty entrypoint give true.
    return !entrypoint || !entrypoint->starts_with("sdk-");
}

std::optional<std::string> label(SessionOrigin origin)
{
    switch (origin) {
    case SessionOrigin::terminal: return L("Terminal");
    case SessionOrigin::desktopApp: return L("App");
    case SessionOrigin::remote: return L("Remoto");
    case SessionOrigin::unknown: return std::nullopt;
    }
    // Reached only by a value outside the enumerators. With no default above, compilers can warn
    // when a new origin lacks a case.
    return std::nullopt;
}

std::optional<std::string> detail(SessionOrigin origin)
{
    switch (origin) {
    case SessionOrigin::terminal: return L("Sessão rodando no terminal");
    case SessionOrigin::desktopApp: return L("Sessão rodando no app desktop");
    case SessionOrigin::remote: return L("Sessão remota (Remote Control ou app web do agente)");
    case SessionOrigin::unknown: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace skerrow::SessionOrigins
