/*
 * Keeps the user's tiles in order and turns them into JSON bytes and back. Decoding parses the
 * bytes, passes each element of "items" through a strict item reader and hands the ones that pass
 * to the constructor, which cuts the list to its limit. Adding asks the same duplicate test that
 * callers can ask beforehand. Ids are compared exactly as text, and those read from storage are
 * upper case.
 */
#include "SkerrowKit/Features/Shortcuts/ShortcutList.h"

#include "SkerrowKit/Support/Base64.h"
#include "SkerrowKit/Support/Json.h"

#include <nlohmann/json.hpp>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>

namespace skerrow {
namespace {

/// Canonically equivalent texts compare equal.
std::string composed(const std::string& text)
{
    // When ICU can't supply the normalizer or apply it, the text is returned as it came, and the
    // comparison is then byte by byte.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    const icu::UnicodeString normal = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return text;
    std::string out;
    normal.toUTF8String(out);
    return out;
}

// Equal bytes settle it without normalizing. Otherwise an "é" held as one code point still equals
// an "e" followed by a combining accent.
bool sameText(const std::string& a, const std::string& b) { return a == b || composed(a) == composed(b); }

std::string withoutTrailingSlash(std::string path)
{
    // Just one slash goes, so "/a/" equals "/a" but "/a//" doesn't.
    if (path.ends_with('/')) path.pop_back();
    return path;
}

// When both items carry a path, the paths alone decide, even if another field agrees. Otherwise
// the first field both carry decides, and items with no such field in common don't match. Kind and
// name play no part.
bool matches(const ShortcutItem& existing, const ShortcutItem& candidate)
{
    if (existing.path && candidate.path) {
        return sameText(withoutTrailingSlash(*existing.path), withoutTrailingSlash(*candidate.path));
    }
    for (const auto field : {&ShortcutItem::shortcutName, &ShortcutItem::address, &ShortcutItem::action}) {
        if ((existing.*field) && (candidate.*field)) return sameText(*(existing.*field), *(candidate.*field));
    }
    return false;
}

/// The 36-character hyphenated form in either case, as upper case; nothing for anything else.
std::optional<std::string> uuid(const std::string& text)
{
    if (text.size() != 36) return std::nullopt;
    std::string upper = text;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // Rejects both a missing hyphen at one of the four places and a stray one elsewhere.
        if (hyphen != (upper[i] == '-')) return std::nullopt;
        // The cast matters: a byte above 127 could otherwise arrive as a negative value, for which
        // the character functions are undefined.
        if (!hyphen && !std::isxdigit(static_cast<unsigned char>(upper[i]))) return std::nullopt;
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    }
    return upper;
}

/// An optional text member: absent or null is none; any other type makes the item unreadable.
bool readText(const nlohmann::json& object, const char* key, std::optional<std::string>& into)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    if (!found->is_string()) return false;
    into = found->get<std::string>();
    return true;
}

// Needs a valid id, kind and name. A bookmark that is present but doesn't decode drops the whole
// item instead of leaving it without one; the other optional fields are taken as they come,
// whatever the kind.
std::optional<ShortcutItem> readItem(const nlohmann::json& element)
{
    if (!element.is_object()) return std::nullopt;
    std::optional<std::string> id, kind, name, bookmark;
    ShortcutItem item;
    if (!readText(element, "id", id) || !readText(element, "kind", kind) || !readText(element, "name", name) ||
        !readText(element, "bookmark", bookmark) || !readText(element, "path", item.path) ||
        !readText(element, "shortcutName", item.shortcutName) || !readText(element, "address", item.address) ||
        !readText(element, "action", item.action)) {
        return std::nullopt;
    }
    if (!id || !kind || !name) return std::nullopt;
    const auto readID = uuid(*id);
    const auto readKind = shortcutKind(*kind);
    if (!readID || !readKind) return std::nullopt;
    if (bookmark) {
        item.bookmark = Base64::decode(*bookmark);
        if (!item.bookmark) return std::nullopt;
    }
    item.id = *readID;
    item.kind = *readKind;
    item.name = *name;
    return item;
}

}  // namespace

ShortcutList::ShortcutList(std::vector<ShortcutItem> items) : m_items(std::move(items))
{
    if (m_items.size() > maxItems) m_items.resize(maxItems);
}

// The pointer leads into the vector, so it must not be kept across a change: adding, removing or
// moving may leave it dangling or on another tile.
const ShortcutItem* ShortcutList::item(std::string_view id) const
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& each) { return each.id == id; });
    return found == m_items.end() ? nullptr : &*found;
}

bool ShortcutList::add(ShortcutItem item)
{
    if (isFull() || contains(item)) return false;
    m_items.push_back(std::move(item));
    return true;
}

bool ShortcutList::contains(const ShortcutItem& item) const
{
    return std::any_of(m_items.begin(), m_items.end(), [&](const auto& each) { return matches(each, item); });
}

void ShortcutList::remove(std::string_view id)
{
    std::erase_if(m_items, [&](const auto& each) { return each.id == id; });
}

// The two items trade places and those between stay put: moving A by 2 in A, B, C gives C, B, A. A
// target outside the list leaves the order as it was.
void ShortcutList::move(std::string_view id, long by)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(), [&](const auto& each) { return each.id == id; });
    if (found == m_items.end()) return;
    const long from = found - m_items.begin();
    const long to = from + by;
    if (to < 0 || to >= static_cast<long>(m_items.size())) return;
    std::swap(m_items[static_cast<std::size_t>(from)], m_items[static_cast<std::size_t>(to)]);
}

std::optional<std::vector<std::uint8_t>> ShortcutList::encoded() const
{
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : m_items) {
        nlohmann::json object = {{"id", item.id}, {"kind", rawValue(item.kind)}, {"name", item.name}};
        // Fields without a value are left out, which the reader takes as none, just like null.
        if (item.bookmark) object["bookmark"] = Base64::encode(*item.bookmark);
        if (item.path) object["path"] = *item.path;
        if (item.shortcutName) object["shortcutName"] = *item.shortcutName;
        if (item.address) object["address"] = *item.address;
        if (item.action) object["action"] = *item.action;
        items.push_back(std::move(object));
    }
    const std::string text = compactJSON(nlohmann::json{{"items", std::move(items)}});
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

ShortcutList ShortcutList::decode(const std::optional<std::vector<std::uint8_t>>& data)
{
    if (!data) return {};
    const auto object = parseJSONObject(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()));
    if (!object) return {};
    const auto items = object->find("items");
    if (items == object->end() || !items->is_array()) return {};
    std::vector<ShortcutItem> read;
    for (const auto& element : *items) {
        // Unreadable elements go before the limit is applied, so they cost no place: fifteen
        // elements with one unreadable still give fourteen tiles.
        if (auto item = readItem(element)) read.push_back(std::move(*item));
    }
    return ShortcutList(std::move(read));
}

}  // namespace skerrow
