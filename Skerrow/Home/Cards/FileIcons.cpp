#include "Skerrow/Home/Cards/FileIcons.h"

#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

namespace skerrow {
namespace {

/// The icon of that name in the user's theme, else a file of the common themes: bare X and offscreen platforms
/// name no theme at all.
QIcon themeIcon(const QString& name)
{
    QIcon icon = QIcon::fromTheme(name);
    if (!icon.isNull()) return icon;
    QStringList bases = QIcon::themeSearchPaths();
    bases += QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory);
    for (const QString& theme : {QIcon::themeName(), QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
        if (theme.isEmpty()) continue;
        for (const QString& base : bases) {
            for (const char* size : {"48x48", "64x64", "96x96", "256x256", "512x512", "32x32"}) {
                const QString file =
                    QStringLiteral("%1/%2/%3/mimetypes/%4.png").arg(base, theme, QLatin1String(size), name);
                if (QFileInfo::exists(file)) return QIcon(file);
            }
        }
    }
    return {};
}

}  // namespace

FileIconProvider::FileIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

QPixmap FileIconProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    QPixmap pixmap;
    QStringList names = id.split(QLatin1Char(','), Qt::SkipEmptyParts);
    names << QStringLiteral("text-x-generic");
    for (const QString& name : names) {
        const QIcon icon = themeIcon(name);
        if (icon.isNull()) continue;
        pixmap = icon.pixmap(wanted);
        break;
    }
    if (pixmap.isNull()) {
        // No icon theme here at all: an empty square, not a broken image.
        pixmap = QPixmap(wanted);
        pixmap.fill(Qt::transparent);
    }
    if (size) *size = pixmap.size();
    return pixmap;
}

}  // namespace skerrow
