/*
 * Builds the values of the shortcut and the text that previews them, without touching the
 * settings. forToggle fills in name, command and binding, the list functions return edited copies,
 * and preview prints the result.
 */
#include "SkerrowKit/Island/GnomeCustomShortcut.h"

#include "SkerrowKit/Support/Localization.h"

#include <algorithm>
#include <cctype>

namespace skerrow {
namespace {

/// A word GLib's command-line parser reads back as it is: quoted only when it holds more than safe characters.
std::string shellWord(std::string_view word)
{
    // An empty word is not plain: unquoted it would vanish from the command line, so it becomes
    // ''.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("/._-+:").find(c) != std::string_view::npos;
    });
    if (plain) return std::string(word);
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so an apostrophe closes them, adds an escaped
    // one and reopens them: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// GVariant's text form of a string, as gsettings prints it.
std::string variantText(std::string_view text)
{
    std::string quoted = "'";
    for (const char c : text) {
        // Here a backslash does work inside the quotes, so a command already quoted by shellWord
        // is escaped once more: 'a b' prints as '\'a b\''.
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

}  // namespace

std::string GnomeCustomShortcut::accelerator(const KeyCombo& combo, std::string_view keyName)
{
    return combo.spelled({"<Control>", "<Alt>", "<Shift>", "<Super>"}, keyName);
}

GnomeCustomShortcut GnomeCustomShortcut::forToggle(std::string_view program, const KeyCombo& combo,
                                                   std::string_view keyName)
{
    return {
        .name = L("Brimlet: abrir e fechar a ilha"),
        .command = shellWord(program) + " brimlet://toggle",
        .binding = accelerator(combo, keyName),
    };
}

std::vector<std::string> GnomeCustomShortcut::listWithOurs(std::vector<std::string> list)
{
    // Appends only when absent, so a second call changes nothing and an existing entry keeps its
    // position.
    if (std::find(list.begin(), list.end(), folder) == list.end()) list.emplace_back(folder);
    return list;
}

std::vector<std::string> GnomeCustomShortcut::listWithoutOurs(std::vector<std::string> list)
{
    std::erase(list, std::string(folder));
    return list;
}

std::string GnomeCustomShortcut::preview() const
{
    std::string text = std::string(listSchema) + " " + std::string(listKey) + ": + " + variantText(folder) + "\n\n";
    // The entry schema has no fixed path, so gsettings addresses it as schema:path.
    const std::string prefix = std::string(entrySchema) + ":" + std::string(folder) + " ";
    text += prefix + "name " + variantText(name) + "\n";
    text += prefix + "command " + variantText(command) + "\n";
    text += prefix + "binding " + variantText(binding) + "\n";
    return text;
}

}  // namespace skerrow
