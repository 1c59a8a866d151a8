#pragma once

#include <QMimeData>
#include <QString>

#include <memory>

namespace skerrow {

/// What a recent screenshot hands over when it is dragged out: the file's contents under its own type, read
/// only when the receiver asks for them, and its address for receivers that take files.
class FileContentsMimeData : public QMimeData {
    Q_OBJECT
public:
    /// Contents past this are not handed over as data; the address still is.
    static constexpr qint64 maxBytes = 64 * 1024 * 1024;

    /// Empty when the file cannot be read: the drag then carries nothing.
    static std::unique_ptr<QMimeData> of(const QString& path);

    QStringList formats() const override;
    bool hasFormat(const QString& type) const override;

protected:
    QVariant retrieveData(const QString& type, QMetaType preferred) const override;

private:
    FileContentsMimeData(QString path, QString type);

    QString m_path;
    QString m_type;
};

}  // namespace skerrow
