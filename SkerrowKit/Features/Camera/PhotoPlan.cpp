/*
 * Builds screenshot names from three slugs joined with hyphens, so the same words give the same
 * file name whatever their case or accents.
 */
#include "SkerrowKit/Features/Camera/PhotoPlan.h"

#include "SkerrowKit/Support/TextUnits.h"

namespace skerrow::PhotoPlan {

std::string slug(std::string_view text)
{
    std::string result;
    std::string piece;
    const auto flush = [&] {
        // Skipping empty pieces makes a run of separators count once and leaves no hyphen at
        // either end: "Modo - escuro!" gives "modo-escuro".
        if (piece.empty()) return;
        if (!result.empty()) result += '-';
        result += piece;
        piece.clear();
    };
    for (const char c : TextUnits::foldedForSearch(text)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum) piece += c;
        else flush();
    }
    flush();
    return result;
}

std::string fileName(std::string_view tab, std::string_view state, std::string_view lang)
{
    return slug(tab) + "-" + slug(state) + "-" + slug(lang) + ".png";
}

}  // namespace skerrow::PhotoPlan
