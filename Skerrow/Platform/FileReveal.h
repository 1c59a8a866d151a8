#pragma once

#include <QDBusConnection>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <string>

namespace skerrow {

/// Shows files selected in the desktop's file manager (org.freedesktop.FileManager1 on the session bus); where
/// no file manager answers, the folder of the first opens instead. Never waits on the main thread.
class FileReveal {
public:
    static inline const QString service = QStringLiteral("org.freedesktop.FileManager1");
    static inline const QString path = QStringLiteral("/org/freedesktop/FileManager1");

    /// `openFolder` opens a folder by its file URL (the desktop's default handler in the app).
    FileReveal(QDBusConnection bus, std::function<void(const QUrl&)> openFolder);
    /// Over the session bus, folders opened by the desktop's default handler.
    static FileReveal onDesktop();

    void reveal(const std::string& file) const { reveal(QStringList{QString::fromStdString(file)}); }
    void reveal(const QStringList& files) const;

private:
    QDBusConnection m_bus;
    std::function<void(const QUrl&)> m_openFolder;
};

}  // namespace skerrow
