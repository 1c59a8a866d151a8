/*
 * Chooses the picture of a shortcut's tile and later draws it when a view asks. picture turns an
 * item into an image address or a symbol name, after checking that the icon can be found;
 * requestPixmap gets the address's last part back and loads the icon. Both sides must agree on the
 * percent-encoding and on taking an absolute path for a file and anything else for a theme name.
 */
#include "Skerrow/Features/Shortcuts/ShortcutIcons.h"

#include "Skerrow/Features/Shortcuts/ShortcutsService.h"
#include "SkerrowKit/Features/Shortcuts/ShortcutAddress.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>

namespace skerrow {
namespace {

/// An absolute file that is there, or a name the icon theme has.
bool drawable(const QString& icon)
{
    if (icon.isEmpty()) return false;
    // A folder's path, or a file that has gone, is not drawable.
    if (QFileInfo(icon).isAbsolute()) return QFileInfo(icon).isFile();
    return QIcon::hasThemeIcon(icon);
}

QString imageOf(const QString& icon)
{
    return QStringLiteral("image://%1/%2")
        .arg(QString::fromLatin1(ShortcutIcons::providerName), QString::fromLatin1(QUrl::toPercentEncoding(icon)));
}

// Fills exactly one of the two fields, so a tile never gets both an icon and a symbol.
ShortcutIcons::Picture iconOr(const QString& icon, const char* symbol)
{
    if (drawable(icon)) return {imageOf(icon), {}};
    return {{}, QString::fromLatin1(symbol)};
}

}  // namespace

ShortcutIcons::Picture ShortcutIcons::picture(const ShortcutsService& service, const ShortcutItem& item)
{
    using Kind = ShortcutItem::Kind;
    switch (item.kind) {
    case Kind::address: {
        const auto url = service.addressURL(item);
        const auto scheme = url ? ShortcutAddress::scheme(*url) : std::nullopt;
        // Web links and addresses without a scheme get no picture; another scheme, such as mailto,
        // goes on to the application that handles it.
        if (!scheme || std::ranges::find(ShortcutAddress::webSchemes, *scheme) != ShortcutAddress::webSchemes.end())
            return {};
        const auto handler = service.applications().schemeHandler(*scheme);
        const auto icon = handler ? service.applications().icon(*handler) : std::nullopt;
        if (icon && drawable(QString::fromStdString(*icon))) return {imageOf(QString::fromStdString(*icon)), {}};
        // No symbol here, unlike for files: the tile falls back to its glyph.
        return {};
    }
    case Kind::app:
    case Kind::folder:
    case Kind::file: break;
    case Kind::macShortcut:
    case Kind::action: return {};
    }
    const auto path = service.target(item);
    // A target that cannot be found gives an empty picture; the symbols below are for targets that
    // are there.
    if (!path) return {};
    if (item.kind == Kind::app) {
        // A missing icon becomes an empty name, which drawable refuses, so the symbol is used.
        return iconOr(QString::fromStdString(service.applications().icon(*path).value_or("")), "app.badge");
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(*path));
    const char* plain = item.kind == Kind::folder ? "folder" : "doc";
    // Goes from the exact type to the general one: a PNG tries image-png, then image-x-generic,
    // then the symbol "doc".
    if (drawable(type.iconName())) return {imageOf(type.iconName()), {}};
    return iconOr(type.genericIconName(), plain);
}

ShortcutIconProvider::ShortcutIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

QPixmap ShortcutIconProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    // A missing size, or one with a zero side, becomes 64 by 64.
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
    const QString icon = QUrl::fromPercentEncoding(id.toLatin1());
    const QPixmap pixmap = QFileInfo(icon).isAbsolute() ? QIcon(icon).pixmap(wanted)
                                                        : QIcon::fromTheme(icon).pixmap(wanted);
    // Reports the size obtained, which can be smaller than the one wanted, as QIcon does not
    // enlarge pixmaps.
    if (size) *size = pixmap.size();
    return pixmap;
}

}  // namespace skerrow
