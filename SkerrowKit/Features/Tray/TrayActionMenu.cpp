/*
 * Supplies the tray's action menu: its texts and symbols, its grouped grid, and whether an action
 * can run now. `state` is where that last question is decided; `disabledNotes` asks it about each
 * action and gathers those with the same reason into one line. The overloads for TrayEntry reduce
 * the entries to paths with `presentFiles` and hand over to the versions for paths, so both give
 * the same answers.
 */
#include "SkerrowKit/Features/Tray/TrayActionMenu.h"

#include "SkerrowKit/Features/Tray/ImageCompression.h"
#include "SkerrowKit/Features/Tray/TrayConvert.h"
#include "SkerrowKit/Features/Tray/TrayVision.h"
#include "SkerrowKit/Support/Localization.h"

#include <algorithm>

namespace skerrow::TrayActionMenu {
namespace {

struct Row {
    std::string_view raw;
    std::string_view title;
    std::string_view shortTitle;
    std::string_view symbol;
};

// Rows must follow the numbering of TrayAction, which `row` uses as an index; a row out of place
// would give an action the raw value and texts of another.
constexpr std::array<Row, 6> table = {{
    {"moveTo", "Mover para…", "Mover", "folder"},
    {"archive", "Zipar", "Zipar", "archivebox"},
    {"convert", "Converter", "Converter", "arrow.triangle.2.circlepath"},
    {"compress", "Comprimir", "Comprimir", "photo.badge.checkmark"},
    {"copyText", "Copiar texto", "Texto", "text.viewfinder"},
    {"removeBackground", "Tirar fundo", "Fundo", "eraser"},
}};

const Row& row(TrayAction action) { return table[static_cast<std::size_t>(action)]; }

/// The label a note lists an action under.
std::string noteLabel(TrayAction action)
{
    // For `archive`, `convert` and `compress` the table holds the same word as title and short
    // title, so only the three named here read differently in a note.
    switch (action) {
    case TrayAction::moveTo:
    case TrayAction::copyText:
    case TrayAction::removeBackground: return shortTitle(action);
    default: return title(action);
    }
}

}  // namespace

std::string_view rawValue(TrayAction action) { return row(action).raw; }

std::optional<TrayAction> fromRawValue(std::string_view raw)
{
    for (const TrayAction action : allActions) {
        if (row(action).raw == raw) return action;
    }
    return std::nullopt;
}

std::string title(TrayAction action) { return L(row(action).title); }
std::string shortTitle(TrayAction action) { return L(row(action).shortTitle); }
std::string_view symbol(TrayAction action) { return row(action).symbol; }

// An action shows in the grid only when a group here lists it; `rows` and `gridRowCount` then
// follow without a change.
std::vector<TrayActionGroup> groups()
{
    return {{L("Compartilhar"), {TrayAction::moveTo}},
            {L("Arquivos"), {TrayAction::archive, TrayAction::convert}},
            {L("Imagem"), {TrayAction::compress, TrayAction::copyText, TrayAction::removeBackground}}};
}

std::vector<std::vector<TrayAction>> rows(const TrayActionGroup& group)
{
    std::vector<std::vector<TrayAction>> out;
    // `columns` has to be above zero for the loop to advance. The last row may be shorter: three
    // actions at two to a row give one row of two and one of one.
    for (std::size_t i = 0; i < group.actions.size(); i += columns) {
        const auto end = std::min(group.actions.size(), i + columns);
        out.emplace_back(group.actions.begin() + static_cast<long>(i), group.actions.begin() + static_cast<long>(end));
    }
    return out;
}

int gridRowCount()
{
    int count = 0;
    // Each group starts its own row, so the rows are counted group by group; dividing the total of
    // actions by `columns` could come out too low.
    for (const auto& group : groups()) count += static_cast<int>(rows(group).size());
    return count;
}

// An action alone in its row has the full title, "Mover para…"; one that shares the row has the
// short "Mover".
std::string label(TrayAction action, std::size_t inRowOf) { return inRowOf > 1 ? shortTitle(action) : title(action); }

TrayActionState state(TrayAction action, const std::vector<std::string>& files, bool busy,
                      const TrayCapabilities& capabilities)
{
    // The order of the checks decides which reason is shown. Running work comes first and stops
    // every action, even with no files; the missing cutout holds whatever the files are, so it
    // comes before they are looked at.
    if (busy) return {false, L("Trabalhando, aguarde")};
    if (action == TrayAction::removeBackground && !capabilities.cutout) {
        return {false, L("Recorte indisponível neste computador")};
    }
    // Without files the action stays enabled; the checks below would otherwise report an empty
    // tray as one with nothing to convert or no image.
    if (files.empty()) return {};
    switch (action) {
    case TrayAction::convert:
        if (TrayConvert::options(files).empty()) return {false, L("Nada a converter nestes arquivos")};
        return {};
    case TrayAction::compress:
        // One image is enough: a tray with a photo and five text files keeps the action enabled.
        if (std::none_of(files.begin(), files.end(), [](const auto& f) { return TrayVision::isImage(f); })) {
            return {false, L("Nenhuma imagem na bandeja")};
        }
        return {};
    case TrayAction::copyText:
        if (TrayVision::textSources(files).empty()) return {false, L("Nenhuma imagem ou PDF na bandeja")};
        return {};
    case TrayAction::removeBackground:
        if (TrayVision::cutoutSources(files).empty()) return {false, L("Nenhuma imagem na bandeja")};
        return {};
    // `moveTo` and `archive` set no condition on the kind of file.
    default: return {};
    }
}

TrayActionState state(TrayAction action, const std::vector<TrayEntry>& entries, bool busy,
                      const TrayCapabilities& capabilities)
{
    return state(action, presentFiles(entries), busy, capabilities);
}

std::vector<std::string> disabledNotes(const std::vector<std::string>& files, bool busy,
                                       const TrayCapabilities& capabilities)
{
    // A vector of pairs, not a map, keeps the reasons in the order they are first met, which is
    // the order of the notes.
    std::vector<std::pair<std::string, std::vector<std::string>>> reasons;
    for (const TrayAction action : allActions) {
        const auto current = state(action, files, busy, capabilities);
        if (current.enabled || !current.reason) continue;
        auto found = std::find_if(reasons.begin(), reasons.end(),
                                  [&](const auto& r) { return r.first == *current.reason; });
        // `insert` may move the vector's storage and make the old iterator invalid, so `found` is
        // taken anew from its result.
        if (found == reasons.end()) found = reasons.insert(reasons.end(), {*current.reason, {}});
        found->second.push_back(noteLabel(action));
    }
    std::vector<std::string> notes;
    for (const auto& [reason, labels] : reasons) {
        std::string note;
        for (const auto& label : labels) note += (note.empty() ? "" : ", ") + label;
        // When `compress` and `removeBackground` both lack an image they share one note, such as
        // "Comprimir, Fundo: Nenhuma imagem na bandeja". While busy, all actions share a single
        // one.
        notes.push_back(note + ": " + reason);
    }
    return notes;
}

std::vector<std::string> disabledNotes(const std::vector<TrayEntry>& entries, bool busy,
                                       const TrayCapabilities& capabilities)
{
    return disabledNotes(presentFiles(entries), busy, capabilities);
}

std::vector<std::string> presentFiles(const std::vector<TrayEntry>& entries)
{
    std::vector<std::string> out;
    for (const auto& entry : entries) {
        // Entries without a url are passed over, so a tray holding only those is judged by `state`
        // as having no files.
        if (entry.url) out.push_back(*entry.url);
    }
    return out;
}

}  // namespace skerrow::TrayActionMenu
