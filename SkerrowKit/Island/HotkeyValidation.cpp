/*
 * Decides whether a key combination may be given to an action, words the refusal, and works out
 * the combinations in force from the stored texts. problem() tests the modifiers, then the system
 * list, then the other actions, and returns the first failure, which message() turns into
 * localised text. effective() runs the same test against the map it is still filling, so its
 * outcome depends on the order of the actions.
 */
#include "SkerrowKit/Island/HotkeyValidation.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::HotkeyValidation {

namespace {

std::vector<std::pair<KeyCombo, std::string>> makeReserved()
{
    using M = KeyCombo::Modifier;
    std::vector<std::pair<KeyCombo, std::string>> list = {
        {{KeyCombo::space, {M::command}}, L("busca do sistema")},
        {{KeyCombo::space, {M::control}}, L("trocar a fonte de entrada")},
        {{KeyCombo::space, {M::command, M::option}}, L("busca de arquivos")},
        {{48, {M::command}}, L("trocar de app")},
        {{12, {M::command}}, L("sair do app")},
        {{13, {M::command}}, L("fechar a janela")},
        {{4, {M::command}}, L("ocultar o app")},
    };
    for (auto code : HotkeyActions::digitKeyCodes) list.push_back({{code, {M::control}}, L("trocar de espaço")});
    return list;
}

}  // namespace

const std::vector<std::pair<KeyCombo, std::string>>& reserved()
{
    // Built on the first call and kept, so the names are localised once and references to the list
    // stay valid.
    static const auto list = makeReserved();
    return list;
}

std::optional<Problem> problem(const KeyCombo& combo, HotkeyAction action,
                               const std::map<HotkeyAction, KeyCombo>& current)
{
    using M = KeyCombo::Modifier;
    if (!combo.modifiers.contains(M::command) && !combo.modifiers.contains(M::option) &&
        !combo.modifiers.contains(M::control)) {
        return NeedsModifier{};
    }
    for (const auto& [system, name] : reserved()) {
        if (system == combo) return Reserved{name};
    }
    for (const auto& [other, otherCombo] : current) {
        // Skipping the action itself lets it be given the combination it already has.
        if (other != action && otherCombo == combo) return Conflict{other};
    }
    return std::nullopt;
}

std::string message(const Problem& problem)
{
    if (const auto* r = std::get_if<Reserved>(&problem)) return L("Esse atalho já é do sistema (%@).", r->name);
    if (const auto* c = std::get_if<Conflict>(&problem)) {
        return L("Já usado em \"%@\".", HotkeyActions::title(c->action));
    }
    return L("Use Super, Alt ou Ctrl junto (sem eles, o atalho pegaria o que você digita).");
}

KeysNote heldElsewhereNote(HotkeyAction action, const KeyCombo& combo)
{
    return {L("O atalho %@ (%@) já é de outro programa. Escolha outro em Preferências › Geral.", combo.display(),
              HotkeyActions::title(action)),
            L("%@ já é de outro programa", combo.display())};
}

std::map<HotkeyAction, KeyCombo> effective(const std::map<HotkeyAction, std::optional<std::string>>& stored)
{
    std::map<HotkeyAction, KeyCombo> result;
    for (auto action : HotkeyActions::allCases) {
        const auto found = stored.find(action);
        // An absent key and a key without a text become the same case here.
        const std::optional<std::string> text = found != stored.end() ? found->second : std::nullopt;
        KeyCombo combo;
        if (!text) {
            if (HotkeyActions::offByDefault(action)) continue;
            combo = HotkeyActions::defaultCombo(action);
        } else if (text->empty()) {
            // A stored empty text leaves the action without a combination, where no text at all
            // can bring in its default.
            continue;
        } else {
            combo = KeyCombo::fromStored(text).value_or(HotkeyActions::defaultCombo(action));
        }
        // The map holds just the actions walked so far, so of two that share a combination the
        // later is left out; it does not fall back to its default.
        if (!problem(combo, action, result)) result.emplace(action, std::move(combo));
    }
    return result;
}

}  // namespace skerrow::HotkeyValidation
