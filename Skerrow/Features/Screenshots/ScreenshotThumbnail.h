#pragma once

#include <QImage>
#include <QQuickImageProvider>
#include <QString>

#include <memory>
#include <mutex>
#include <string>

namespace skerrow {

/// The one thumbnail the island keeps: that of the newest screenshot, for the closed island's wing. The views
/// read it as "image://screenshot/<n>", a fresh number for each new one.
class ScreenshotThumbnail {
public:
    static constexpr const char* providerName = "screenshot";

    /// Replaces whatever was kept.
    void keep(const std::string& path, QImage image);
    /// The image's address when the kept thumbnail is the one of `path`; empty otherwise.
    QString sourceFor(const std::string& path) const;
    /// The kept image when `id` is its number.
    QImage image(const QString& id) const;

private:
    mutable std::mutex m_mutex;
    std::string m_path;
    QImage m_image;
    unsigned m_number = 0;
};

/// Hands the kept thumbnail to the views, scaled to fill the size asked for and with its corners rounded.
class ScreenshotThumbnailProvider : public QQuickImageProvider {
public:
    explicit ScreenshotThumbnailProvider(std::shared_ptr<const ScreenshotThumbnail> thumbnail);
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<const ScreenshotThumbnail> m_thumbnail;
};

}  // namespace skerrow
