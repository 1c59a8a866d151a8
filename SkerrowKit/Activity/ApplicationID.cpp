/*
 * Accepts an identifier only if it is one plain name; the length test comes first in the
 * condition, so front() is not called on an empty view.
 */
#include "SkerrowKit/Activity/ApplicationID.h"

namespace skerrow::ApplicationID {
namespace {

bool isAlphanumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace

bool isPlain(std::string_view id)
{
    if (id.empty() || id.size() > 255 || !isAlphanumeric(id.front())) return false;
    if (id.find("..") != std::string_view::npos) return false;
    for (const char c : id) {
        if (!isAlphanumeric(c) && c != '.' && c != '_' && c != '-') return false;
    }
    return true;
}

}  // namespace skerrow::ApplicationID
