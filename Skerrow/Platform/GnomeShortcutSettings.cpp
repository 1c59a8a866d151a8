/*
 * Reads and writes one custom shortcut in GNOME's GSettings, where a list of folders names the
 * entries and our folder holds the name, command and binding. `write` fills the entry and then
 * lists it; `remove` unlists it and then clears it. `ours`, `write` and `remove` ask `available`
 * first, because GSettings aborts the program when asked for a schema that is not installed.
 */
#include "Skerrow/Platform/GnomeShortcutSettings.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace skerrow {
namespace {

using Settings = std::unique_ptr<GSettings, decltype(&g_object_unref)>;

Settings list() { return {g_settings_new(GnomeCustomShortcut::listSchema.data()), &g_object_unref}; }

// The schema is shared by all custom shortcuts; the path picks out our entry.
Settings entry()
{
    return {g_settings_new_with_path(GnomeCustomShortcut::entrySchema.data(), GnomeCustomShortcut::folder.data()),
            &g_object_unref};
}

std::vector<std::string> folders(GSettings* settings)
{
    // The array and its strings are ours to free, so they are copied out first.
    gchar** values = g_settings_get_strv(settings, GnomeCustomShortcut::listKey.data());
    std::vector<std::string> result;
    for (gchar** value = values; value && *value; ++value) result.emplace_back(*value);
    g_strfreev(values);
    return result;
}

bool setFolders(GSettings* settings, const std::vector<std::string>& values)
{
    // These pointers borrow from `values`, which must stay unchanged until the call below returns.
    std::vector<const gchar*> pointers;
    for (const auto& value : values) pointers.push_back(value.c_str());
    // The array has no length; a null marks its end.
    pointers.push_back(nullptr);
    return g_settings_set_strv(settings, GnomeCustomShortcut::listKey.data(), pointers.data());
}

std::string text(GSettings* settings, const char* key)
{
    gchar* value = g_settings_get_string(settings, key);
    std::string result = value ? value : "";
    g_free(value);
    return result;
}

// Only the view's pointer is passed on, so its text must end in a null.
bool has(GSettingsSchemaSource* source, std::string_view schema)
{
    GSettingsSchema* found = g_settings_schema_source_lookup(source, schema.data(), TRUE);
    if (found) g_settings_schema_unref(found);
    return found != nullptr;
}

}  // namespace

bool GnomeShortcutSettings::available()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    return source && has(source, GnomeCustomShortcut::listSchema) && has(source, GnomeCustomShortcut::entrySchema);
}

std::optional<GnomeCustomShortcut> GnomeShortcutSettings::ours() const
{
    if (!available()) return std::nullopt;
    const auto listed = folders(list().get());
    // Values left in the folder do not count as a shortcut unless the list names it.
    if (std::find(listed.begin(), listed.end(), GnomeCustomShortcut::folder) == listed.end()) return std::nullopt;
    const Settings settings = entry();
    return GnomeCustomShortcut{.name = text(settings.get(), "name"),
                               .command = text(settings.get(), "command"),
                               .binding = text(settings.get(), "binding")};
}

bool GnomeShortcutSettings::write(const GnomeCustomShortcut& shortcut)
{
    if (!available()) return false;
    const Settings settings = entry();
    // The entry is complete before the list names it, so GNOME never binds a half-written one.
    bool written = g_settings_set_string(settings.get(), "name", shortcut.name.c_str()) &&
                   g_settings_set_string(settings.get(), "command", shortcut.command.c_str()) &&
                   g_settings_set_string(settings.get(), "binding", shortcut.binding.c_str());
    const Settings listed = list();
    // If a string could not be set, the list stays as it was.
    written = written && setFolders(listed.get(), GnomeCustomShortcut::listWithOurs(folders(listed.get())));
    // GSettings writes in the background; this waits until the pending changes are out.
    g_settings_sync();
    return written;
}

bool GnomeShortcutSettings::remove()
{
    if (!available()) return false;
    const Settings listed = list();
    // Unlisted before its keys are cleared, so the list never names an emptied entry.
    const bool removed = setFolders(listed.get(), GnomeCustomShortcut::listWithoutOurs(folders(listed.get())));
    const Settings settings = entry();
    // Back to the schema's defaults; the returned result speaks for the list alone.
    for (const char* key : {"name", "command", "binding"}) g_settings_reset(settings.get(), key);
    g_settings_sync();
    return removed;
}

}  // namespace skerrow
