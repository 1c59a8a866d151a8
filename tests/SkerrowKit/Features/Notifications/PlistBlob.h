/*
 * Builds the property-list bytes of a notification record for tests, with an app name, a fixed
 * date and a nested dictionary of request strings. The tree is built first, then serialised as
 * binary or XML and copied into a vector, so the caller owns plain bytes and no libplist memory.
 */
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace skerrow::test {

/// A notification record's property list, written by libplist as the notification centre stores it.
inline std::vector<std::uint8_t> notificationBlob(const std::optional<std::string>& app,
                                                  const std::map<std::string, std::string>& request, bool binary = true)
{
    plist_t root = plist_new_dict();
    // Without an app the key is left out, not stored empty.
    if (app) plist_dict_set_item(root, "app", plist_new_string(app->c_str()));
    plist_dict_set_item(root, "date", plist_new_real(700000000));
    plist_t req = plist_new_dict();
    for (const auto& [key, value] : request) plist_dict_set_item(req, key.c_str(), plist_new_string(value.c_str()));
    // The dictionary takes ownership of each item set in it, so freeing the root later frees this
    // one too.
    plist_dict_set_item(root, "req", req);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (binary) plist_to_bin(root, &bytes, &length);
    else plist_to_xml(root, &bytes, &length);
    std::vector<std::uint8_t> blob(bytes, bytes + length);
    std::free(bytes);
    plist_free(root);
    return blob;
}

}  // namespace skerrow::test
