/*
 * Lays out the open island's top row and names its buttons. The room from widths goes into split,
 * which divides the visible tabs between the pill and the overflow button, and overflowTarget
 * repeats that split to find the first tab left out. controls lists the right-hand buttons, and
 * the look functions give each one its symbol and localised texts. Nothing is stored here, so
 * calls need no order, but split and overflowTarget must get the same arguments to agree.
 */
#include "SkerrowKit/Island/TabStrip.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow::TabStrip {
namespace {

std::optional<std::size_t> indexOf(const std::vector<IslandTab>& tabs, IslandTab tab)
{
    const auto it = std::find(tabs.begin(), tabs.end(), tab);
    if (it == tabs.end()) return std::nullopt;
    return static_cast<std::size_t>(it - tabs.begin());
}

// The text is looked up once for the label and once for the help bubble.
ControlLook same(std::string_view symbol, std::string_view text) { return {std::string(symbol), L(text), L(text)}; }

}  // namespace

Widths widths(double openWidth, double collapsedWidth)
{
    // Half of the extra width goes to each side, less 16. An open width of 600 over a closed one
    // of 200 gives 200 - 16 = 184 for the side and 184 - 12 = 172 for the pill.
    const double raw = (openWidth - collapsedWidth) * 0.5 - 16;
    // Written as a negation so that a width that is not a number also ends in zero widths.
    if (!(raw >= 0)) return {};
    return {raw, std::max(raw - 12, 0.0)};
}

NotchGeometry::PillSplit<IslandTab> split(const std::vector<IslandTab>& visible, IslandTab tab, double pillRoom)
{
    // With no visible tabs the requested tab is passed on as it is, because front() on an empty
    // vector is undefined.
    const IslandTab selected = indexOf(visible, tab) || visible.empty() ? tab : visible.front();
    return NotchGeometry::pillSplit(visible, selected, pillRoom);
}

int direction(const std::vector<IslandTab>& visible, IslandTab current, IslandTab target)
{
    // A target that is not visible counts as position 0, so the move runs backwards from any later
    // tab.
    const std::size_t next = indexOf(visible, target).value_or(0);
    const auto now = indexOf(visible, current);
    return now && next < *now ? -1 : 1;
}

std::optional<IslandTab> overflowTarget(const std::vector<IslandTab>& visible, IslandTab tab, double pillRoom)
{
    const auto hidden = split(visible, tab, pillRoom).hidden;
    if (hidden.empty()) return std::nullopt;
    return hidden.front();
}

std::vector<Control> controls(bool hasAppBadge, IslandTab tab, bool docked, bool askEnabled)
{
    // The push order is the drawing order from left to right, so a new control must be added at
    // its place in the row.
    std::vector<Control> shown;
    if (hasAppBadge) shown.push_back(Control::appBadge);
    if (tab == IslandTab::home) shown.push_back(Control::homeEdit);
    shown.push_back(Control::pin);
    if (docked) shown.push_back(Control::backToNotch);
    if (askEnabled) shown.push_back(Control::assistant);
    shown.push_back(Control::preferences);
    return shown;
}

ControlLook pin(bool pinned, bool wayland)
{
    // Under Wayland the program sees no click in another program's window, which closes a pinned island on X11.
    if (pinned) {
        return {"pin.fill", L("Soltar a ilha"),
                wayland ? L("Soltar (a ilha volta a fechar ao sair o mouse; nesta sessão Wayland, um clique em "
                            "outro app não a solta)")
                        : L("Soltar (a ilha volta a fechar ao sair o mouse)")};
    }
    return {"pin", L("Fixar a ilha aberta"),
            wayland ? L("Fixar aberta (nesta sessão Wayland, só este botão a solta)") : L("Fixar aberta")};
}

ControlLook backToNotch() { return same("arrow.up.to.line", "Voltar ao topo da tela"); }
ControlLook homeEdit() { return same("square.grid.2x2", "Editar Início"); }
ControlLook preferences() { return same("gearshape", "Preferências"); }
ControlLook overflow() { return same("ellipsis", "Mais abas"); }

ControlLook assistant(bool modelAvailable, std::string_view modelSymbol)
{
    if (modelAvailable) return same(modelSymbol, "Pergunte à ilha");
    return same("plus.forwardslash.minus", "Calculadora");
}

}  // namespace skerrow::TabStrip
