/*
 * Turns picture files into QImages and back, with the name's extension choosing the route on
 * reading and the asked type on writing. HEIC crosses a PNG in a scratch folder, made or read by
 * heif-convert and heif-enc; the rest goes straight through Qt's reader and writer. Failures come
 * back as nullopt or false, and no state stays between calls. Cancellation reaches the outside
 * programs but not Qt's own decoding or encoding. Metadata is a separate step on the written file,
 * so copyMetadata comes after write.
 */
#include "Skerrow/Features/Tray/TrayImages.h"

#include "Skerrow/Platform/ImageMetadata.h"
#include "SkerrowKit/Features/Tray/FileNaming.h"
#include "SkerrowKit/Support/TextUnits.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace skerrow::TrayImages {
namespace {

constexpr double toolTimeout = 120;

// Decided by the name before the file is opened, ignoring case: "A.HEIC" takes the outside
// program's route whatever it holds.
bool isHeic(const std::string& path)
{
    const std::string ext = TextUnits::lowercased(FileNaming::extension(path));
    return ext == "heic" || ext == "heif";
}

// An empty format, which the reader gives for content it does not know, ends as `other`.
Type typeOf(const QByteArray& format)
{
    if (format == "jpeg" || format == "jpg") return Type::jpeg;
    if (format == "png") return Type::png;
    return Type::other;
}

/// A HEIC file as a PNG Qt can read, in a scratch folder beside it.
std::optional<Loaded> loadHeic(const std::string& path, bool upright, int maxSide,
                               const TrayTools::Cancellation* cancellation)
{
    TrayTools::ScratchFolder scratch(FileNaming::folderOf(path));
    // Without a folder the PNG's name would become "/image.png", at the root of the disk.
    if (scratch.path().empty()) return std::nullopt;
    const std::string png = scratch.path() + "/image.png";
    // heif-convert applies the file's own rotation; the pixels come out upright.
    const auto result = TrayTools::run("heif-convert", {path, png}, toolTimeout, cancellation);
    if (!result.finishedInLimits() || result.exitCode != 0) return std::nullopt;
    QImageReader reader(QString::fromStdString(png));
    // 0 asks for the full size, as load does. With 160, a 4032 x 3024 picture is read as 160 x
    // 120.
    if (maxSide > 0) {
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > maxSide) {
            reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
        }
    }
    QImage image = reader.read();
    (void)upright;
    if (image.isNull()) return std::nullopt;
    // The type tells of the source, not of the PNG in between.
    return Loaded{std::move(image), Type::heic};
}

}  // namespace

std::string_view extension(Type type)
{
    switch (type) {
    case Type::jpeg: return "jpg";
    case Type::png: return "png";
    case Type::heic: return "heic";
    case Type::other: break;
    }
    return "";
}

std::optional<Loaded> load(const std::string& path, bool upright, const TrayTools::Cancellation* cancellation)
{
    if (isHeic(path)) return loadHeic(path, upright, 0, cancellation);
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(upright);
    // Asked before the read, while the device still stands at the picture's header.
    const Type type = typeOf(reader.format());
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    return Loaded{std::move(image), type};
}

std::optional<Loaded> loadScaled(const std::string& path, int maxSide, const TrayTools::Cancellation* cancellation)
{
    if (isHeic(path)) return loadHeic(path, true, maxSide, cancellation);
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    const Type type = typeOf(reader.format());
    // Codecs that can decode at a smaller size do so (the bound is square, so a quarter turn changes nothing);
    // the others are scaled after.
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > maxSide) {
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Also catches a picture whose size the reader could not tell beforehand, since an invalid
    // size skips the bound above.
    if (std::max(image.width(), image.height()) > maxSide) {
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return Loaded{std::move(image), type};
}

bool write(const QImage& image, const std::string& path, Type type, int quality,
           const TrayTools::Cancellation* cancellation)
{
    if (type == Type::jpeg) {
        QImage flat(image.size(), QImage::Format_RGB32);
        // With unequal ratios the drawing would shrink: a 200 pixel wide image of ratio 2 would
        // cover 100 pixels of a canvas of ratio 1.
        flat.setDevicePixelRatio(image.devicePixelRatio());
        flat.fill(Qt::white);
        // The painter is a temporary, so it has finished by the end of this statement, before the
        // writer reads the pixels.
        QPainter(&flat).drawImage(0, 0, image);
        QImageWriter writer(QString::fromStdString(path), "jpeg");
        writer.setQuality(quality);
        return writer.write(flat);
    }
    if (type == Type::png) return QImageWriter(QString::fromStdString(path), "png").write(image);
    if (type != Type::heic) return false;
    TrayTools::ScratchFolder scratch(FileNaming::folderOf(path));
    const std::string png = scratch.path() + "/image.png";
    // The empty path is tested first, so nothing is written when there is no folder.
    if (scratch.path().empty() || !QImageWriter(QString::fromStdString(png), "png").write(image)) return false;
    const auto result = TrayTools::run("heif-enc", {"-q", std::to_string(quality), "-o", path, png}, toolTimeout,
                                       cancellation);
    return result.finishedInLimits() && result.exitCode == 0;
}

bool hasLocation(const std::string& path) { return ImageMetadata::installed().hasLocation(path); }

void copyMetadata(const std::string& source, const std::string& written, bool keepLocation, bool upright)
{
    ImageMetadata::installed().copy(source, written, keepLocation, upright);
}

}  // namespace skerrow::TrayImages
