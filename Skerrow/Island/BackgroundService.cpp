/*
 * Keeps the background style, the picture and its dimming in step with the stored preferences.
 * refresh() compares the stored bookmark with the last one loaded and starts a load when they
 * differ; a pool thread decodes and measures the file, and applyLoaded() takes the result on the
 * main thread. m_loadedBookmark ties the steps together: it prevents repeated reads and tells
 * whether a finished load is still the wanted one. The setters emit only on a change, so refresh()
 * can be called repeatedly.
 */
#include "Skerrow/Island/BackgroundService.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace skerrow {
namespace {

/// The picture's file, kept as its path's bytes: a path that no longer leads to a file finds nothing.
QString pathOf(const std::vector<std::uint8_t>& bookmark)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(bookmark.data()), static_cast<qsizetype>(bookmark.size()));
}

std::vector<std::uint8_t> bookmarkOf(const std::string& path) { return {path.begin(), path.end()}; }

bool fileExists(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

BackgroundService::BackgroundService(Preferences& preferences, QObject* parent)
    : QObject(parent), m_preferences(preferences)
{
}

QString BackgroundService::kindName() const
{
    return QString::fromUtf8(IslandBackgrounds::rawValue(m_kind).data(),
                             static_cast<qsizetype>(IslandBackgrounds::rawValue(m_kind).size()));
}

void BackgroundService::refresh()
{
    const std::optional<std::string> stored = m_preferences.string(IslandBackgrounds::storageKey);
    const auto bookmark = m_preferences.data(IslandBackgrounds::imageBookmarkKey);
    if (stored == "image") {
        if (m_imagePath && !fileExists(*m_imagePath)) {
            // Gone: the next refresh tries the stored picture once more.
            m_loadedBookmark.reset();
            setImage({}, std::nullopt);
        } else if (bookmark != m_loadedBookmark) {
            load(bookmark);
        }
    } else if (!m_image.isNull()) {
        m_loadedBookmark.reset();
        setImage({}, std::nullopt);
    }
    // A load started above has already cleared the picture, so the style is resolved here as
    // without one; applyLoaded() resolves it again when the picture is in.
    setKind(IslandBackgrounds::resolve(stored, osMajor, !m_image.isNull()));
}

void BackgroundService::load(std::optional<std::vector<std::uint8_t>> bookmark)
{
    // Noted before any work and even when the file is missing, so another refresh with the same
    // bookmark does not start a second read. applyLoaded() compares its result against this value.
    m_loadedBookmark = bookmark;
    setImage({}, std::nullopt);
    if (!bookmark) return;
    const QString path = pathOf(*bookmark);
    if (!fileExists(path)) return;
    QPointer<BackgroundService> self(this);
    QThreadPool::globalInstance()->start(
        [self = std::move(self), bookmark = *bookmark, path] {
            // read() is static and gets its own copy of the path, so the worker thread touches no
            // member of the service.
            std::optional<Picture> picture = read(path);
            // Looked at only on the main thread, where the service may have gone meanwhile.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, bookmark, path, picture = std::move(picture)]() mutable {
                    if (self) self->applyLoaded(bookmark, path, std::move(picture));
                },
                Qt::QueuedConnection);
        },
        QThread::LowPriority);
}

void BackgroundService::applyLoaded(const std::vector<std::uint8_t>& bookmark, const QString& path,
                                    std::optional<Picture> picture)
{
    // Overtaken by another choice, or dropped meanwhile.
    if (m_loadedBookmark != bookmark) {
        emit loadFinished();
        return;
    }
    // A picture that could not be read counts as white, the brightest case, for the dimming.
    const double maxLuminance = picture ? picture->maxLuminance : 1.0;
    if (picture) setImage(std::move(picture->image), path);
    else setImage({}, std::nullopt);
    const double dim = BackgroundContrast::dimming(maxLuminance, BackgroundContrast::textLuminance());
    if (dim != m_dim) {
        m_dim = dim;
        emit dimChanged();
    }
    // The preference is read afresh, as the stored style may have changed while the picture was
    // loading.
    setKind(
        IslandBackgrounds::resolve(m_preferences.string(IslandBackgrounds::storageKey), osMajor, !m_image.isNull()));
    emit loadFinished();
}

void BackgroundService::setKind(IslandBackground kind)
{
    if (kind == m_kind) return;
    m_kind = kind;
    emit kindChanged();
}

void BackgroundService::setImage(QImage image, std::optional<QString> path)
{
    // The path is updated before the early return; going from no picture to no picture only skips
    // the signal.
    m_imagePath = std::move(path);
    if (image.isNull() && m_image.isNull()) return;
    m_image = std::move(image);
    emit imageChanged();
}

// The callback keeps a reference to the preferences, so they must outlive the chooser's answer if
// it comes later. A cancelled or empty choice leaves both stored values as they were.
void BackgroundService::chooseImage(Preferences& preferences, const ImageChooser& choose)
{
    choose([&preferences](std::optional<std::string> path) {
        if (!path || path->empty()) return;
        // The picture before the style: the style's change finds its picture stored.
        preferences.set(IslandBackgrounds::imageBookmarkKey, Preferences::dataValue(bookmarkOf(*path)));
        preferences.set(IslandBackgrounds::storageKey, "image");
    });
}

std::optional<BackgroundService::Picture> BackgroundService::read(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size is asked for before decoding, so a large picture can be scaled while it is read:
    // 4000 by 3000 becomes 1600 by 1200, and smaller ones are not enlarged. A file whose size
    // cannot be told beforehand is refused.
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return std::nullopt;
    // The orientation may swap the sides; the longer one is bounded either way.
    if (const int longest = std::max(size.width(), size.height()); longest > maxPixelSize)
        reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
    QImage decoded = reader.read();
    if (decoded.isNull() || decoded.width() <= 0 || decoded.height() <= 0) return std::nullopt;
    // Brings the channels to sRGB before they are measured; a picture without a colour space is
    // taken as it is.
    if (decoded.colorSpace().isValid() && decoded.colorSpace() != QColorSpace::SRgb)
        decoded.convertToColorSpace(QColorSpace::SRgb);
    // Premultiplied: transparent areas count as black.
    const QImage pixels = decoded.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull()) return std::nullopt;
    // Starts below the lowest score, 0, so that even an all-black picture sets `brightest`, which
    // is read without a null check at the end.
    long best = -1;
    const uchar* brightest = nullptr;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const uchar* p = row + 4 * x;
            // Luminance weights times 10000, to rank pixels in whole numbers: full green scores
            // 7152 * 255 = 1823760, full blue 722 * 255 = 184110. The largest score, 2550000, fits
            // a 32-bit long. On a tie the first pixel stays.
            const long score = 2126L * p[0] + 7152L * p[1] + 722L * p[2];
            if (score > best) {
                best = score;
                brightest = p;
            }
        }
    }
    // `brightest` points into `pixels`, which is still alive here, so moving `decoded` out first
    // does not disturb it. The luminance proper is computed just once, for the winning pixel.
    return Picture{.image = std::move(decoded),
                   .maxLuminance = BackgroundContrast::luminance(brightest[0], brightest[1], brightest[2])};
}

}  // namespace skerrow
