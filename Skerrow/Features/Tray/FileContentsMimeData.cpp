/*
 * Offers one file to a drag in two forms: its bytes under its detected MIME type, and its URL. The
 * URL is stored in the base class at construction, while the bytes are read from disk in
 * retrieveData at the time of the request.
 */
#include "Skerrow/Features/Tray/FileContentsMimeData.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace skerrow {
namespace {
const QString uriList = QStringLiteral("text/uri-list");
}

FileContentsMimeData::FileContentsMimeData(QString path, QString type)
    : m_path(std::move(path)), m_type(std::move(type))
{
    setUrls({QUrl::fromLocalFile(m_path)});
}

std::unique_ptr<QMimeData> FileContentsMimeData::of(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) return std::make_unique<QMimeData>();
    static const QMimeDatabase database;
    const QString type = database.mimeTypeForFile(info).name();
    // The constructor is private, which make_unique cannot reach. The absolute path keeps the
    // later read independent of the working directory.
    return std::unique_ptr<QMimeData>(new FileContentsMimeData(info.absoluteFilePath(), type));
}

QStringList FileContentsMimeData::formats() const
{
    QStringList out{m_type};
    if (m_type != uriList) out << uriList;
    return out;
}

bool FileContentsMimeData::hasFormat(const QString& type) const { return formats().contains(type); }

QVariant FileContentsMimeData::retrieveData(const QString& type, QMetaType preferred) const
{
    // Other types, the URL list among them, are answered from what the base class stores.
    if (type != m_type) return QMimeData::retrieveData(type, preferred);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes) return {};
    return file.read(maxBytes);
}

}  // namespace skerrow
