/*
 * Chooses how keys reach the program and words the user's guidance to match. pick turns the
 * session and its offers into a route, which serves, unservedHelp and sessionNote then take as
 * input, so a new route has to be considered in all of them. link ties actions to the commands
 * that the help texts suggest.
 */
#include "SkerrowKit/Island/HotkeyRoute.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::HotkeyRoutes {
namespace {

bool answers(HotkeyAction action) { return action == HotkeyAction::approve || action == HotkeyAction::deny; }

/// The combination as sway's configuration names it: Ctrl, Mod1 (Alt), Shift, Mod4 (Super), then the key.
std::string swayCombo(const std::optional<KeyCombo>& combo, std::string_view keyName)
{
    // Without a combination a placeholder fills the gap, so the suggested configuration line still
    // has all its parts.
    return combo ? combo->spelled({"Ctrl+", "Mod1+", "Shift+", "Mod4+"}, keyName) : L("<atalho>");
}

}  // namespace

HotkeyRoute pick(const DesktopSession& session, const Offers& offers)
{
    if (!session.wayland) return HotkeyRoute::x11Grabs;
    // Plasma's portal hands its shortcuts to this same service, which alone can give a key back at once.
    if (session.desktop == DesktopSession::Desktop::plasma && offers.plasmaService) return HotkeyRoute::plasmaShortcuts;
    // Comes before the GNOME settings, so a GNOME session offering both uses the portal. Plasma
    // without its own service also falls through to here.
    if (offers.portalShortcuts) return HotkeyRoute::portalShortcuts;
    if (session.desktop == DesktopSession::Desktop::gnome && offers.gnomeShortcuts) return HotkeyRoute::gnomeSettings;
    return HotkeyRoute::none;
}

bool serves(HotkeyRoute route, HotkeyAction action)
{
    // Leaving out a default lets the compiler warn about an unhandled route.
    switch (route) {
    case HotkeyRoute::x11Grabs:
    case HotkeyRoute::plasmaShortcuts: return true;
    case HotkeyRoute::portalShortcuts: return !answers(action);
    // In these cases the desktop itself runs a command for the key, so the program takes none.
    case HotkeyRoute::gnomeSettings:
    case HotkeyRoute::none: return false;
    }
    return false;
}

std::string link(HotkeyAction action)
{
    if (action == HotkeyAction::toggleIsland) return "brimlet://toggle";
    // Dictate, hideIsland, approve and deny have no tab and end with an empty link.
    if (const auto tab = HotkeyActions::tab(action))
        return "brimlet://open?tab=" + std::string(IslandTabs::rawValue(*tab));
    return {};
}

std::string unservedHelp(HotkeyRoute route, DesktopSession::Desktop desktop, HotkeyAction action,
                         const std::optional<KeyCombo>& combo, std::string_view keyName)
{
    // Tested before route and desktop, so approve and deny are never given a shortcut recipe.
    if (answers(action)) {
        return L("Nesta sessão Wayland não há tecla para responder a um pedido: use “Permitir” e “Negar” na ilha.");
    }
    // The quotes keep a shell from reading the "?" in "open?tab=" as a file name pattern.
    const std::string command = link(action).empty() ? std::string() : "brimlet '" + link(action) + "'";
    if (command.empty()) return L("Nesta sessão Wayland, o Brimlet não recebe esta tecla de outros apps.");
    if (route == HotkeyRoute::gnomeSettings) {
        return L("Nesta sessão Wayland, crie o atalho nas configurações do GNOME (Teclado › Atalhos "
                 "personalizados) com o comando %@.",
                 command);
    }
    if (desktop == DesktopSession::Desktop::sway) {
        return L("O sway não entrega teclas de outros apps ao Brimlet: ponha na configuração do sway a linha "
                 "bindsym %@ exec %@.",
                 swayCombo(combo, keyName), command);
    }
    // Also reached by a GNOME session whose route is none, as only the gnomeSettings route gets
    // the GNOME text.
    return L("Nesta sessão Wayland, o Brimlet não recebe teclas de outros apps: crie nas configurações do ambiente "
             "um atalho que rode %@.",
             command);
}

KeysNote sessionNote(HotkeyRoute route, bool shortcutWritten)
{
    switch (route) {
    case HotkeyRoute::x11Grabs:
    case HotkeyRoute::plasmaShortcuts: return {};
    // The note sends requests to the island because serves refuses approve and deny on this route.
    case HotkeyRoute::portalShortcuts:
        return {L("Nesta sessão Wayland, os atalhos do Brimlet vêm do ambiente; os pedidos se respondem na ilha."),
                L("Atalhos vêm do ambiente")};
    case HotkeyRoute::gnomeSettings:
        // The flag matters on this route alone: it switches the note from how to create the
        // shortcut to what the existing one does.
        if (shortcutWritten) {
            return {L("No GNOME em Wayland, só o atalho criado nas configurações do GNOME abre a ilha de outros "
                      "apps; os pedidos se respondem na ilha."),
                    L("Atalho pelo GNOME")};
        }
        return {L("No GNOME em Wayland, o atalho de abrir a ilha é criado nas configurações do GNOME: veja "
                  "Preferências › Geral › Atalhos de teclado."),
                L("Crie o atalho no GNOME")};
    case HotkeyRoute::none:
        return {L("Nesta sessão Wayland, os atalhos de teclado não chegam ao Brimlet: veja em Preferências › Geral "
                  "como criá-los no ambiente."),
                L("Atalhos não chegam ao Brimlet")};
    }
    return {};
}

}  // namespace skerrow::HotkeyRoutes
