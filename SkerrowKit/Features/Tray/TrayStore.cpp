/*
 * Holds the tray's items in memory, newest first, and turns them into versioned JSON and back.
 * Files are reached through FileReferencing: adding makes bookmarks, and listing entries resolves
 * them and writes renewed names and bookmarks back into the items. A method that changes the list
 * calls onChange once, after the change is complete, and stays silent when nothing changed; load()
 * is the exception and never calls it. encoded() only returns text, so storing it is left to the
 * caller.
 */
#include "SkerrowKit/Features/Tray/TrayStore.h"

#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"
#include "SkerrowKit/Support/UUID.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <set>

namespace skerrow {
namespace {

int option(const std::optional<nlohmann::json>& stored, std::initializer_list<int> options, int fallback)
{
    if (!stored || !stored->is_number_integer()) return fallback;
    // Compared as a 64-bit value before narrowing, so a huge stored number cannot wrap into an
    // allowed one. A limit of 50 is not among the options and gives 30.
    const auto value = stored->get<std::int64_t>();
    return std::find(options.begin(), options.end(), value) != options.end() ? static_cast<int>(value) : fallback;
}

std::string groupedInteger(long long count, const std::string& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto text =
        icu::number::NumberFormatter::withLocale(icu::Locale(locale.c_str())).formatInt(count, status).toString(status);
    // If ICU fails, the plain digits are shown without grouping.
    if (U_FAILURE(status)) return std::to_string(count);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<TrayItem> itemFrom(const nlohmann::json& value)
{
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    const auto name = value.find("name");
    const auto bookmark = value.find("bookmark");
    const auto added = value.find("addedAt");
    // Each end check must come before the type check that dereferences the same iterator. One
    // missing or mistyped field refuses the item, and read() then refuses the whole list.
    if (id == value.end() || !id->is_string() || name == value.end() || !name->is_string() || bookmark == value.end() ||
        !bookmark->is_string() || added == value.end() || !added->is_number()) {
        return std::nullopt;
    }
    auto data = Base64::decode(bookmark->get<std::string>());
    if (!data) return std::nullopt;
    // Ids are brought to upper case because remove() compares them exactly.
    return TrayItem{TextUnits::uppercased(id->get<std::string>()), name->get<std::string>(), std::move(*data),
                    Date::fromReference(added->get<double>())};
}

}  // namespace

std::string TrayEntry::displayName() const { return url ? lastPathComponent(*url) : item.name; }

TraySettings::TraySettings(const std::optional<nlohmann::json>& keepOnQuit, const std::optional<nlohmann::json>& limit,
                           const std::optional<nlohmann::json>& maxAgeDays)
    : keepOnQuit(keepOnQuit && keepOnQuit->is_boolean() ? keepOnQuit->get<bool>() : true),
      limit(option(limit, {10, 30, 100}, 30)),
      maxAgeDays(option(maxAgeDays, {0, 1, 7, 30}, 0))
{
}

std::string TraySettings::itemsLabel(long long count, const std::string& locale)
{
    const std::string table = L("tray.items");
    // An answer equal to the key is taken to mean that there is no translation, and the built-in
    // words below are used.
    if (table != "tray.items") return formatted(table, {FormatArgument(count)});
    if (count == 1) return "1 item";
    return groupedInteger(count, locale) + " itens";
}

std::string TraySettings::maxAgeTitle(int days)
{
    if (days == 0) return L("Nunca");
    if (days == 1) return L("1 dia");
    return L("%ld dias", days);
}

TrayStore::TrayStore(FileReferencing& files, Clock now) : m_files(files), m_now(std::move(now)) {}

std::vector<TrayItem> TrayStore::add(const std::vector<std::string>& paths)
{
    // Paths already in the tray, as their bookmarks resolve now. An item whose file cannot be
    // resolved does not count, so its old path can be added again as a new item.
    std::set<std::string> known;
    for (const auto& item : m_items) {
        if (const auto resolved = m_files.resolve(item.bookmark)) known.insert(standardizedPath(resolved->path, "/"));
    }
    std::vector<TrayItem> made;
    for (const auto& path : paths) {
        if (path.empty() || path.front() != '/') continue;
        const std::string standard = standardizedPath(path, "/");
        if (known.contains(standard)) continue;
        auto bookmark = m_files.bookmark(path);
        if (!bookmark) continue;
        // Recorded at once, so a path given twice in one call is added once. This comes after the
        // bookmark succeeds: a path that failed does not block a later repeat.
        known.insert(standard);
        made.push_back({newUUID(), lastPathComponent(path), std::move(*bookmark), m_now()});
    }
    if (made.empty()) return made;
    // Inserted in reverse: adding A, B, C to a tray holding X gives C, B, A, X, while `made` keeps
    // the order A, B, C for the caller.
    m_items.insert(m_items.begin(), made.rbegin(), made.rend());
    if (onChange) onChange();
    return made;
}

void TrayStore::remove(const std::string& id)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const TrayItem& item) { return item.id == id; });
    if (found == m_items.end()) return;
    m_items.erase(found);
    if (onChange) onChange();
}

void TrayStore::removeAll()
{
    if (m_items.empty()) return;
    m_items.clear();
    if (onChange) onChange();
}

bool TrayStore::prune(const TraySettings& settings)
{
    const std::size_t before = m_items.size();
    if (settings.maxAgeDays >= 1) {
        // Dates are counted in seconds, so 7 days are 604800. An item exactly at the cut-off
        // stays.
        const Date cutOff = m_now() - settings.maxAgeDays * 86400.0;
        std::erase_if(m_items, [&](const TrayItem& item) { return item.addedAt < cutOff; });
    }
    if (settings.limit >= 0 && static_cast<std::size_t>(settings.limit) < m_items.size()) {
        // Cutting from the back drops the oldest items, which relies on the newest-first order.
        // Age is applied before this: of 35 items with 10 expired, 25 remain and a limit of 30
        // removes none.
        m_items.resize(static_cast<std::size_t>(settings.limit));
    }
    if (m_items.size() == before) return false;
    if (onChange) onChange();
    return true;
}

std::vector<TrayEntry> TrayStore::entries()
{
    std::vector<TrayEntry> out;
    out.reserve(m_items.size());
    bool changed = false;
    for (auto& item : m_items) {
        const auto resolved = m_files.resolve(item.bookmark);
        // A missing file keeps its item in the tray and is listed without a path, so the user can
        // still see it under its last known name.
        if (!resolved) {
            out.push_back({item, std::nullopt});
            continue;
        }
        if (resolved->isStale) {
            // Stored only when the new bookmark differs, so one that stays stale but unchanged
            // does not trigger onChange on each listing.
            if (auto renewed = m_files.bookmark(resolved->path); renewed && *renewed != item.bookmark) {
                item.bookmark = std::move(*renewed);
                changed = true;
            }
        }
        if (const std::string name = lastPathComponent(resolved->path); name != item.name) {
            item.name = name;
            changed = true;
        }
        // Copied after the updates above, so the entry carries the renewed name and bookmark.
        out.push_back({item, resolved->path, resolved->kind, resolved->linkTarget});
    }
    // Called after the loop because a callback that changes the tray would invalidate the
    // iteration over m_items.
    if (changed && onChange) onChange();
    return out;
}

std::string TrayStore::encoded() const
{
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : m_items) {
        items.push_back({{"id", item.id},
                         {"name", item.name},
                         {"bookmark", Base64::encode(item.bookmark)},
                         {"addedAt", item.addedAt.sinceReference()}});
    }
    return compactJSON({{"version", fileVersion}, {"items", std::move(items)}});
}

std::vector<TrayItem> TrayStore::decode(const std::optional<std::string_view>& data)
{
    if (!data) return {};
    // Unreadable data and an empty tray look the same here; callers that must tell them apart use
    // read().
    return read(*data).value_or(std::vector<TrayItem>{});
}

std::optional<std::vector<TrayItem>> TrayStore::read(std::string_view data)
{
    const auto object = parseJSONObject(data);
    if (!object) return std::nullopt;
    const auto version = object->find("version");
    const auto items = object->find("items");
    if (version == object->end() || !version->is_number_integer() || version->get<std::int64_t>() != fileVersion ||
        items == object->end() || !items->is_array()) {
        return std::nullopt;
    }
    std::vector<TrayItem> out;
    for (const auto& value : *items) {
        auto item = itemFrom(value);
        // All or nothing: a single bad item rejects the file instead of returning a shortened
        // list.
        if (!item) return std::nullopt;
        out.push_back(std::move(*item));
    }
    return out;
}

bool TrayStore::isInTrash(std::string_view path)
{
    std::size_t start = 0;
    // The end position is included so that an empty last piece is handled too; `start` then
    // becomes one past the size and ends the loop. Whole components are compared: "/a/.Trash/b"
    // matches, "/a/.Trash2/b" does not.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == ".Trash") return true;
        start = end + 1;
    }
    return false;
}

}  // namespace skerrow
