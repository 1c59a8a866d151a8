/*
 * Derives from a copied item the key that identifies equal content, the raw name of its kind, and
 * the title and subtitle shown for it. contentKey and title switch on the kind and read the
 * optional fields that go with it, falling back when those are absent.
 */
#include "SkerrowKit/Features/Clipboard/ClipItem.h"

#include "SkerrowKit/Support/Localization.h"
#include "SkerrowKit/Support/PathComponents.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <algorithm>
#include <cmath>

namespace skerrow {
namespace {

constexpr std::size_t titleCharacters = 80;

std::string cutForTitle(std::string text)
{
    // 80 characters pass whole; 81 become 80 and an ellipsis.
    if (TextUnits::hasAtMostCharacters(text, titleCharacters)) return text;
    return TextUnits::prefixCharacters(text, titleCharacters) + "…";
}

/// The text without `prefix` at its front, compared in lower case.
std::string droppingPrefix(std::string text, std::string_view prefix)
{
    // Only the text is lowered, so prefix must already be in lower case.
    if (text.size() >= prefix.size() && TextUnits::lowercased(text.substr(0, prefix.size())) == prefix) {
        text.erase(0, prefix.size());
    }
    return text;
}

}  // namespace

std::string_view ClipItem::rawValue(Kind kind)
{
    switch (kind) {
    case Kind::text: return "text";
    case Kind::url: return "url";
    case Kind::color: return "color";
    case Kind::image: return "image";
    case Kind::file: return "file";
    }
    return "text";
}

std::optional<ClipItem::Kind> ClipItem::kindFromRawValue(std::string_view raw)
{
    for (const Kind kind : allKinds) {
        if (rawValue(kind) == raw) return kind;
    }
    return std::nullopt;
}

std::string ClipItem::contentKey() const
{
    switch (kind) {
    case Kind::text:
    case Kind::url:
    // The kind is part of the key, so "#fff" kept as text and as a colour are different content.
    case Kind::color: return std::string(rawValue(kind)) + ":" + text.value_or("");
    // The digest finds equal pictures under different file names. With neither digest nor file
    // name the id serves, so such images with different ids stay apart.
    case Kind::image: return "image:" + imageDigest.value_or(imageFile.value_or(id));
    case Kind::file: {
        std::string key = "file:";
        if (paths) {
            // Order counts: the same files listed in another order give another key.
            for (std::size_t i = 0; i < paths->size(); ++i) key += (i ? "\n" : "") + (*paths)[i];
        }
        return key;
    }
    }
    return {};
}

std::string ClipItem::kindName() const
{
    switch (kind) {
    case Kind::text: return L("Texto");
    case Kind::url: return L("Link");
    case Kind::color: return L("Cor");
    case Kind::image: return L("Imagem");
    case Kind::file: return L("Arquivo");
    }
    return {};
}

std::string ClipItem::title() const
{
    switch (kind) {
    case Kind::text: {
        const auto lines = TextUnits::nonEmptyLines(text.value_or(""));
        return cutForTitle(lines.empty() ? std::string() : TextUnits::trimmedSpaces(lines.front()));
    }
    case Kind::url: return cutForTitle(droppingPrefix(droppingPrefix(text.value_or(""), "https://"), "http://"));
    case Kind::color: return TextUnits::uppercased(text.value_or(""));
    case Kind::image:
        if (imageWidth && imageHeight && *imageWidth >= 1 && *imageHeight >= 1) {
            return L("Imagem %ld×%ld", *imageWidth, *imageHeight);
        }
        return L("Imagem copiada");
    case Kind::file: {
        if (!paths || paths->empty()) return L("Arquivo");
        const std::string first = lastPathComponent(paths->front());
        if (paths->size() == 1) return first;
        // Three paths give the first name followed by " + 2".
        return first + " + " + std::to_string(paths->size() - 1);
    }
    }
    return {};
}

std::string ClipItem::subtitle(Date now) const { return kindName() + " · " + ageLabel(copiedAt, now); }

std::string ClipItem::ageLabel(Date since, Date now)
{
    const double seconds = now - since;
    // Written as a negation so that a NaN difference is caught here too, before the conversion to
    // long.
    if (!(seconds >= 60)) return L("agora");
    // Far beyond any real age; keeps the conversion defined.
    const auto minutes = static_cast<long>(std::min(std::trunc(seconds / 60), 1e15));
    if (minutes <= 59) return L("%ld min", minutes);
    // 1440 minutes make a day: 125 gives 2 h, 3000 gives 2 d.
    if (minutes <= 1439) return L("%ld h", minutes / 60);
    return L("%ld d", minutes / 1440);
}

}  // namespace skerrow
