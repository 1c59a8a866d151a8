/*
 * Maps each filter to its identifier, localised title and symbol, and tests clipboard items
 * against it. The switches have no default branch, so a compiler can warn when a new filter lacks
 * a case; the returns after them serve values outside the enum.
 */
#include "SkerrowKit/Features/Clipboard/ClipFilter.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow::ClipFilters {

std::string_view id(ClipFilter filter)
{
    switch (filter) {
    case ClipFilter::recent: return "recent";
    case ClipFilter::images: return "images";
    case ClipFilter::colors: return "colors";
    case ClipFilter::text: return "text";
    case ClipFilter::files: return "files";
    case ClipFilter::favorites: return "favorites";
    }
    return "recent";
}

std::optional<ClipFilter> fromID(std::string_view raw)
{
    // Runs id backwards over allCases, so the two directions cannot disagree; a filter left out of
    // allCases could not be read back. The match is exact: "Images" gives nothing.
    for (const ClipFilter filter : allCases) {
        if (id(filter) == raw) return filter;
    }
    return std::nullopt;
}

std::string title(ClipFilter filter)
{
    switch (filter) {
    case ClipFilter::recent: return L("Recentes");
    case ClipFilter::images: return L("Imagens");
    case ClipFilter::colors: return L("Cores");
    case ClipFilter::text: return L("Texto");
    case ClipFilter::files: return L("Arquivos");
    case ClipFilter::favorites: return L("Favoritos");
    }
    return {};
}

std::string_view symbol(ClipFilter filter)
{
    switch (filter) {
    case ClipFilter::recent: return "clock";
    case ClipFilter::images: return "photo";
    case ClipFilter::colors: return "paintpalette";
    case ClipFilter::text: return "textformat";
    case ClipFilter::files: return "doc";
    case ClipFilter::favorites: return "pin";
    }
    return "clock";
}

bool matches(ClipFilter filter, const ClipItem& item)
{
    using Kind = ClipItem::Kind;
    switch (filter) {
    case ClipFilter::recent: return true;
    case ClipFilter::images: return item.kind == Kind::image;
    case ClipFilter::colors: return item.kind == Kind::color;
    // Links count as text, having no filter of their own.
    case ClipFilter::text: return item.kind == Kind::text || item.kind == Kind::url;
    case ClipFilter::files: return item.kind == Kind::file;
    // Looks at the pin and not the kind, so a pinned image matches images and favorites alike.
    case ClipFilter::favorites: return item.favorite;
    }
    return false;
}

}  // namespace skerrow::ClipFilters
