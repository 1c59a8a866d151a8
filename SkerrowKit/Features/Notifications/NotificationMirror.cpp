/*
 * Decodes property list blobs into notifications, reads the stored mirror settings and builds the
 * island item with its card. parse and keys both start from decode, which hands back an owned
 * tree; parse takes the texts from it, while keys describes its structure for logs. activity turns
 * a parsed notification into a headline, full text and card. Nodes looked up inside a tree belong
 * to it and must not be freed or outlive it.
 */
#include "SkerrowKit/Features/Notifications/NotificationMirror.h"

#include "SkerrowKit/Support/PlistLibrary.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace skerrow::NotificationMirror {

namespace {

using OwnedPlist = std::unique_ptr<void, void (*)(plist_t)>;

// Null when the library failed to load, the blob is empty or its size exceeds the 32-bit length
// the library takes.
OwnedPlist decode(std::span<const std::uint8_t> blob)
{
    const PlistLibrary& plist = PlistLibrary::get();
    plist_t root = nullptr;
    if (plist.error.empty() && !blob.empty() && blob.size() <= UINT32_MAX) {
        plist.from_memory(reinterpret_cast<const char*>(blob.data()), static_cast<std::uint32_t>(blob.size()), &root);
    }
    // unique_ptr skips its deleter for null, so a failed decode frees nothing.
    return OwnedPlist(root, plist.free);
}

// Nothing for a missing key or a node of another type, so callers can treat both as absent.
std::optional<std::string> textIn(plist_t dictionary, const char* key)
{
    const PlistLibrary& plist = PlistLibrary::get();
    plist_t node = plist.dict_get_item(dictionary, key);
    if (!node || plist.get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist.get_string_val(node, &value);
    if (!value) return std::string();
    std::string text(value);
    // The library hands out a malloc'd copy of the string, unlike the node, which stays with the
    // dictionary.
    std::free(value);
    return text;
}

// Keys of nested dictionaries follow in braces, sorted: a "req" holding "titl" and "body" gives
// "req{body,titl}". Arrays are not entered, and the outer list is left for the caller to sort.
std::vector<std::string> keysOf(plist_t dictionary)
{
    const PlistLibrary& plist = PlistLibrary::get();
    std::vector<std::string> keys;
    plist_dict_iter it = nullptr;
    plist.dict_new_iter(dictionary, &it);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist.dict_next_item(dictionary, it, &key, &value);
        // A null key marks the end of the iteration.
        if (!key) break;
        std::string entry(key);
        std::free(key);
        if (value && plist.get_node_type(value) == PLIST_DICT) {
            std::vector<std::string> inner = keysOf(value);
            std::sort(inner.begin(), inner.end());
            entry += "{";
            for (std::size_t i = 0; i < inner.size(); ++i) entry += (i ? "," : "") + inner[i];
            entry += "}";
        }
        keys.push_back(std::move(entry));
    }
    // The iterator is a separate allocation that freeing the tree would not release.
    std::free(it);
    return keys;
}

const char* typeName(plist_type type)
{
    switch (type) {
    case PLIST_BOOLEAN: return "Bool";
    case PLIST_UINT: return "Int";
    case PLIST_REAL: return "Double";
    case PLIST_STRING: return "String";
    case PLIST_ARRAY: return "Array";
    case PLIST_DICT: return "Dictionary";
    case PLIST_DATE: return "Date";
    case PLIST_DATA: return "Data";
    default: return "Unknown";
    }
}

}  // namespace

// Anything but an array made up of strings falls back to the built-in choices. An empty array
// passes the test and means no application, so a user's choice of none is kept.
std::vector<std::string> allowedApps(const std::optional<nlohmann::json>& stored)
{
    const bool allTexts = stored && stored->is_array() &&
                          std::all_of(stored->begin(), stored->end(),
                                      [](const auto& item) { return item.is_string(); });
    std::vector<std::string> apps;
    if (!allTexts) {
        for (const auto& [app, name] : choices) apps.emplace_back(app);
        return apps;
    }
    for (const nlohmann::json& item : *stored) apps.push_back(item.get<std::string>());
    return apps;
}

// A missing or non-string setting gives an empty text, which NotificationFilter treats as no
// restriction.
std::string filterText(const std::optional<nlohmann::json>& stored)
{
    return stored && stored->is_string() ? stored->get<std::string>() : std::string();
}

std::vector<std::string> switched(std::vector<std::string> apps, std::string_view app, bool on)
{
    // Removing first avoids duplicates and makes switching on an app already listed move it to the
    // end: "a", "b" with "a" on gives "b", "a".
    apps.erase(std::remove(apps.begin(), apps.end(), app), apps.end());
    if (on) apps.emplace_back(app);
    return apps;
}

Date date(double fromDelivered) { return Date::fromReference(fromDelivered); }

std::optional<MirroredNotification> parse(std::span<const std::uint8_t> blob, std::int64_t recID, Date date,
                                          const std::optional<std::string>& fallbackBundleID)
{
    const OwnedPlist root = decode(blob);
    const PlistLibrary& plist = PlistLibrary::get();
    if (!root || plist.get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
    std::string bundle = textIn(root.get(), "app").value_or("");
    // The id inside the blob wins over the one from the database, and an empty string counts as
    // missing in both.
    if (bundle.empty()) bundle = fallbackBundleID.value_or("");
    if (bundle.empty()) return std::nullopt;
    plist_t request = plist.dict_get_item(root.get(), "req");
    // Without a request dictionary the texts stay empty, and the check further down rejects the
    // record.
    const bool hasRequest = request && plist.get_node_type(request) == PLIST_DICT;
    MirroredNotification notification{.recID = recID, .bundleID = std::move(bundle), .date = date};
    if (hasRequest) {
        notification.title = textIn(request, "titl").value_or("");
        notification.subtitle = textIn(request, "subt").value_or("");
        notification.body = textIn(request, "body").value_or("");
    }
    // A record with nothing to show is reported like an undecodable one.
    if (notification.title.empty() && notification.subtitle.empty() && notification.body.empty()) return std::nullopt;
    return notification;
}

// Safe for logs in that only key names and type names enter the result; sorting makes equal
// structures give equal lines.
std::string keys(std::span<const std::uint8_t> blob)
{
    const OwnedPlist root = decode(blob);
    if (!root) return "não-plist";
    const PlistLibrary& plist = PlistLibrary::get();
    if (plist.get_node_type(root.get()) != PLIST_DICT) return typeName(plist.get_node_type(root.get()));
    std::vector<std::string> entries = keysOf(root.get());
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) text += (i ? " " : "") + entries[i];
    return text;
}

ActivityItem activity(const MirroredNotification& notification, Date now)
{
    // The first non-empty text of title, subtitle and body, in that order.
    std::string headline;
    for (const std::string* part : {&notification.title, &notification.subtitle, &notification.body}) {
        if (!part->empty()) {
            headline = *part;
            break;
        }
    }
    // Taken before shortening, so the limit applies to a single line and not to leading blank
    // ones.
    if (const auto lines = TextUnits::nonEmptyLines(headline); !lines.empty()) headline = lines.front();
    headline = TextUnits::shortened(headline, shortTitleLimit);
    ActivityItem item(std::string(activityID), ActivityKind::notification, std::move(headline), notification.fullText(),
                      notification.bundleID, ActivityTone::accent, now + duration);
    std::string header;
    for (const std::string* part : {&notification.title, &notification.subtitle}) {
        if (part->empty()) continue;
        if (!header.empty()) header += " · ";
        header += *part;
    }
    // Without title and subtitle the body moves up into the header, so the card has no empty
    // heading.
    item.card = header.empty() ? NotificationCard{notification.body, ""} : NotificationCard{header, notification.body};
    return item;
}

// Returns the symbol as it stands, without checking the item's kind.
std::optional<std::string> bundleID(const ActivityItem& item) { return item.symbol; }

}  // namespace skerrow::NotificationMirror

namespace skerrow {

// The separator goes in only once something precedes it: title "A", no subtitle and body "C" give
// "A · C".
std::string MirroredNotification::fullText() const
{
    std::string text;
    for (const std::string* part : {&title, &subtitle, &body}) {
        if (part->empty()) continue;
        if (!text.empty()) text += " · ";
        text += *part;
    }
    return text;
}

}  // namespace skerrow
