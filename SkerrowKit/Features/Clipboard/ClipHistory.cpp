/*
 * Keeps the list of copies and converts it to and from JSON. add and replaceText use
 * ClipItem::contentKey to remove duplicates, and add ends in trim, which hands the dropped items
 * back to the caller. Position in items decides what is oldest; copiedAt is not consulted. On
 * reading, decode passes each entry to itemFrom, whose Reader collects type errors in one flag,
 * and a single bad entry empties the result.
 */
#include "SkerrowKit/Features/Clipboard/ClipHistory.h"

#include "SkerrowKit/Support/Json.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace skerrow {
namespace {

using nlohmann::json;

// Accepts the 8-4-4-4-12 layout in either case: hyphens at 8, 13, 18 and 23, hexadecimal digits
// elsewhere. The cast matters because isxdigit is undefined for a negative char.
bool isUUID(std::string_view text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

/// A member that may be missing or null; a wrong type throws out the whole file.
struct Reader {
    // Borrowed, so the Reader must not outlive the JSON value.
    const json& object;
    // Goes from true to false once and stays there; a later good field does not restore it.
    bool ok = true;

    const json* optional(const char* key)
    {
        const auto found = object.find(key);
        if (found == object.end() || found->is_null()) return nullptr;
        return &*found;
    }
    std::optional<std::string> text(const char* key)
    {
        const json* value = optional(key);
        if (!value) return std::nullopt;
        if (!value->is_string()) return fail<std::string>();
        return value->get<std::string>();
    }
    std::optional<int> integer(const char* key)
    {
        const json* value = optional(key);
        if (!value) return std::nullopt;
        if (value->is_number_unsigned() && value->get<std::uint64_t>() <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value->get<std::uint64_t>());
        }
        if (value->is_number_integer() && value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
            value->get<std::int64_t>() <= std::numeric_limits<int>::max()) {
            return static_cast<int>(value->get<std::int64_t>());
        }
        return fail<int>();
    }
    std::optional<std::vector<std::string>> texts(const char* key)
    {
        const json* value = optional(key);
        if (!value) return std::nullopt;
        if (!value->is_array()) return fail<std::vector<std::string>>();
        std::vector<std::string> out;
        for (const auto& element : *value) {
            if (!element.is_string()) return fail<std::vector<std::string>>();
            out.push_back(element.get<std::string>());
        }
        return out;
    }
    // Lets a getter record the error and return empty in one step. An empty result alone is
    // ambiguous, since a missing member gives it too, so itemFrom has to check ok.
    template <typename T>
    std::optional<T> fail()
    {
        ok = false;
        return std::nullopt;
    }
};

std::optional<ClipItem> itemFrom(const json& value)
{
    if (!value.is_object()) return std::nullopt;
    Reader read{value};
    const auto id = read.text("id");
    const auto kindText = read.text("kind");
    const json* copiedAt = read.optional("copiedAt");
    const json* favorite = read.optional("favorite");
    if (!id || !isUUID(*id) || !kindText || !copiedAt || !copiedAt->is_number() || !favorite ||
        !favorite->is_boolean()) {
        return std::nullopt;
    }
    const auto kind = ClipItem::kindFromRawValue(*kindText);
    const double seconds = copiedAt->get<double>();
    if (!kind || !std::isfinite(seconds)) return std::nullopt;
    // The id is put in capitals, and the lookups by id compare exactly, so callers must pass it as
    // the item holds it.
    ClipItem item{
        .id = TextUnits::uppercased(*id),
        .kind = *kind,
        .text = read.text("text"),
        .paths = read.texts("paths"),
        .imageFile = read.text("imageFile"),
        .imageDigest = read.text("imageDigest"),
        .imageWidth = read.integer("imageWidth"),
        .imageHeight = read.integer("imageHeight"),
        .copiedAt = Date::fromReference(seconds),
        .sourceApp = read.text("sourceApp"),
        .favorite = favorite->get<bool>(),
    };
    // Checked after the item is built, because the initialisers above are what read the optional
    // fields.
    if (!read.ok) return std::nullopt;
    // Unlike a wrong type, a bad file name costs the item only that field.
    if (item.imageFile && !ClipHistory::isImageFileName(*item.imageFile)) item.imageFile.reset();
    return item;
}

json itemJSON(const ClipItem& item)
{
    json out = {{"id", TextUnits::uppercased(item.id)},
                {"kind", ClipItem::rawValue(item.kind)},
                {"copiedAt", item.copiedAt.sinceReference()},
                {"favorite", item.favorite}};
    if (item.text) out["text"] = *item.text;
    if (item.paths) out["paths"] = *item.paths;
    if (item.imageFile) out["imageFile"] = *item.imageFile;
    if (item.imageDigest) out["imageDigest"] = *item.imageDigest;
    if (item.imageWidth) out["imageWidth"] = *item.imageWidth;
    if (item.imageHeight) out["imageHeight"] = *item.imageHeight;
    if (item.sourceApp) out["sourceApp"] = *item.sourceApp;
    return out;
}

}  // namespace

std::vector<ClipItem> ClipHistory::add(ClipItem item, int limit)
{
    const std::string key = item.contentKey();
    const auto older = std::find_if(items.begin(), items.end(),
                                    [&key](const ClipItem& old) { return old.contentKey() == key; });
    if (older != items.end()) {
        item.favorite = older->favorite;
        // Width and height are taken over as a pair, so a size never mixes one item's width with
        // another's height.
        if (!item.imageWidth || !item.imageHeight) {
            item.imageWidth = older->imageWidth;
            item.imageHeight = older->imageHeight;
        }
        if (!item.imageFile) item.imageFile = older->imageFile;
        items.erase(older);
    }
    items.insert(items.begin(), std::move(item));
    return trim(limit);
}

std::vector<ClipItem> ClipHistory::trim(int limit)
{
    // The clamp comes before the cast: -3 becomes 1, whereas a direct cast would give a huge limit
    // and drop nothing.
    const auto effective = static_cast<std::size_t>(std::max(limit, 1));
    std::vector<ClipItem> dropped;
    auto ordinary = static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const ClipItem& item) { return !item.favorite; }));
    // Favourites do not count: with limit 2, three ordinary items and five favourites, one item
    // goes.
    while (ordinary > effective) {
        const auto last = std::find_if(items.rbegin(), items.rend(),
                                       [](const ClipItem& item) { return !item.favorite; });
        dropped.push_back(std::move(*last));
        // base() of a reverse iterator points one element further on, so it is advanced first to
        // erase the element just found. The erase invalidates it, hence the fresh search on each
        // round.
        items.erase(std::next(last).base());
        --ordinary;
    }
    return dropped;
}

void ClipHistory::toggleFavorite(std::string_view id)
{
    const auto found = std::find_if(items.begin(), items.end(), [id](const ClipItem& item) { return item.id == id; });
    // trim is not called here, so unpinning can leave more ordinary items than the limit until the
    // next add.
    if (found != items.end()) found->favorite = !found->favorite;
}

std::optional<ClipItem> ClipHistory::replaceText(std::string_view id, std::string text, Date now)
{
    const auto found = std::find_if(items.begin(), items.end(), [id](const ClipItem& item) { return item.id == id; });
    if (found == items.end() || found->kind != ClipItem::Kind::text) return std::nullopt;
    found->text = std::move(text);
    // The item keeps its place and its kind: text edited into a link stays text.
    found->copiedAt = now;
    // A copy, because erase_if shifts elements and could leave found pointing at another item or
    // past the end.
    ClipItem edited = *found;
    const std::string key = edited.contentKey();
    std::erase_if(items, [&](const ClipItem& item) { return item.id != edited.id && item.contentKey() == key; });
    return edited;
}

std::optional<ClipItem> ClipHistory::remove(std::string_view id)
{
    const auto found = std::find_if(items.begin(), items.end(), [id](const ClipItem& item) { return item.id == id; });
    if (found == items.end()) return std::nullopt;
    ClipItem removed = std::move(*found);
    items.erase(found);
    return removed;
}

std::vector<ClipItem> ClipHistory::filtered(ClipFilter filter) const
{
    std::vector<ClipItem> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out),
                 [filter](const ClipItem& item) { return ClipFilters::matches(filter, item); });
    return out;
}

std::string ClipHistory::encoded() const
{
    json list = json::array();
    for (const auto& item : items) list.push_back(itemJSON(item));
    return compactJSON(json{{"version", 1}, {"items", std::move(list)}});
}

ClipHistory ClipHistory::decode(std::optional<std::string_view> bytes)
{
    if (!bytes) return {};
    const auto file = parseJSONObject(*bytes);
    if (!file) return {};
    const auto version = file->find("version");
    const auto list = file->find("items");
    // Each iterator is compared with end before it is used. A version written as 1.0 is refused,
    // being a float.
    if (version == file->end() || !version->is_number_integer() || version->get<std::int64_t>() != 1 ||
        list == file->end() || !list->is_array()) {
        return {};
    }
    ClipHistory history;
    for (const auto& value : *list) {
        auto item = itemFrom(value);
        if (!item) return {};
        history.items.push_back(std::move(*item));
    }
    return history;
}

bool ClipHistory::isImageFileName(std::string_view name)
{
    // 36 characters of UUID and 4 of ".png" make 40. With only hexadecimal digits and hyphens
    // before the suffix, no path separator can get through.
    return name.size() == 40 && name.ends_with(".png") && isUUID(name.substr(0, 36));
}

}  // namespace skerrow
