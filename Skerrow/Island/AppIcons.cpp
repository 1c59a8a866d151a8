/*
 * Finds an application's icon through its desktop entry and renders it for image URLs. The URL
 * carries the application's identifier, not the icon, so the provider looks the entry up again
 * when the picture is requested. Both ways go through iconOf(), which keeps the check of the
 * identifier in one place.
 */
#include "Skerrow/Island/AppIcons.h"

#include "SkerrowKit/Activity/ApplicationID.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QUrl>

namespace skerrow {
namespace {

/// Desktop entries are small; anything larger is not read.
constexpr qint64 maxEntryBytes = 64 * 1024;

QString iconInEntry(const QString& path)
{
    QFile file(path);
    if (file.size() > maxEntryBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    bool inMain = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        // Each group header switches the flag, so an Icon line in an action's group further down
        // is not taken. Localized keys such as "Icon[pt]=" do not match either.
        if (line.startsWith('[')) inMain = line == "[Desktop Entry]";
        else if (inMain && line.startsWith("Icon=")) return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return {};
}

}  // namespace

QString AppIcons::iconOf(const QString& id)
{
    // The identifier comes from outside: only a plain name becomes part of a path.
    if (!ApplicationID::isPlain(id.toStdString())) return {};
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString entry = QDir(folder).filePath(id + QStringLiteral(".desktop"));
        if (!QFileInfo(entry).isFile()) continue;
        // The first folder with the entry decides, even when that entry names no icon; later
        // folders are not asked.
        return iconInEntry(entry);
    }
    return {};
}

QString AppIcons::source(const QString& id)
{
    if (iconOf(id).isEmpty()) return {};
    return QStringLiteral("image://%1/%2").arg(QString::fromLatin1(providerName), id);
}

AppIconProvider::AppIconProvider() : QQuickImageProvider(QQuickImageProvider::Pixmap) {}

QPixmap AppIconProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    // Without a usable requested size, the icon is asked for at 32 by 32.
    const QSize wanted = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(32, 32);
    const QString icon = AppIcons::iconOf(id);
    QPixmap pixmap;
    if (QFileInfo(icon).isAbsolute()) {
        if (QFileInfo(icon).isFile()) pixmap = QIcon(icon).pixmap(wanted);
    } else if (!icon.isEmpty()) {
        pixmap = QIcon::fromTheme(icon).pixmap(wanted);
    }
    // Reports the size really produced, which may differ from the wanted one and is 0 by 0 when no
    // icon was found.
    if (size) *size = pixmap.size();
    return pixmap;
}

}  // namespace skerrow
