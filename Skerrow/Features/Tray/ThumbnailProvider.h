#pragma once

#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace skerrow {

/// The pictures of the recent screenshots, for the views as "image://thumbnail/<frame height>/<encoded path>":
/// read off the main thread at most `maxPixels` on the longer side, then cut to fill the size asked for with
/// corners of `cornerPoints` in a frame that many points high. A file that does not decode gives a clear picture,
/// so the view's own fill shows through. Nothing is kept: each request reads the file again.
class ThumbnailProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char* providerName = "thumbnail";
    static constexpr int maxPixels = 160;
    static constexpr double cornerPoints = 6;

    ThumbnailProvider();
    ~ThumbnailProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    /// The view's address of the picture of `path` in a frame `frameHeight` points high.
    static QString source(const QString& path, int frameHeight);
    /// The picture at most `maxPixels` on its longer side, turned upright; null when the file does not decode.
    /// Blocks on the file.
    static QImage thumbnail(const QString& path);
    /// `image` scaled to fill `size`, cut at its middle, with corners of `radius` pixels; clear when `image` is
    /// null.
    static QImage framed(const QImage& image, const QSize& size, double radius);

private:
    QThreadPool m_work;
};

}  // namespace skerrow
