#pragma once

#include "SkerrowKit/Island/IslandBackground.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// What the open island shows behind its pages: the background style in force, the user's picture and how
/// strongly the island colour darkens it so that the light text stays readable. The picture is decoded and measured
/// away from the main thread; a load overtaken by another choice is dropped when it ends.
class BackgroundService : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kindName NOTIFY kindChanged)
    Q_PROPERTY(QImage image READ image NOTIFY imageChanged)
    Q_PROPERTY(double dim READ dim NOTIFY dimChanged)

public:
    /// Asks the user for one picture file; `done` gets its absolute path, or nothing when cancelled.
    using ImageChooser = std::function<void(std::function<void(std::optional<std::string>)> done)>;

    /// A decoded picture and the relative luminance of its brightest pixel.
    struct Picture {
        QImage image;
        double maxLuminance = 0;
    };

    /// Linux has no glass styles: they resolve as on a system without them.
    static constexpr int osMajor = 0;
    /// The longest side a picture is decoded at.
    static constexpr int maxPixelSize = 1600;

    explicit BackgroundService(Preferences& preferences, QObject* parent = nullptr);

    IslandBackground kind() const { return m_kind; }
    QString kindName() const;
    const QImage& image() const { return m_image; }
    double dim() const { return m_dim; }

    /// Brings the style and the picture in line with the stored choice; an unchanged picture is not read again.
    void refresh();

    /// Lets the user pick a picture and stores it as the background: the picture first, then the style.
    static void chooseImage(Preferences& preferences, const ImageChooser& choose);

    /// The picture at `path` at most `maxPixelSize` on its longer side, turned as the file says; nothing when the
    /// file is no readable picture.
    static std::optional<Picture> read(const QString& path);

signals:
    void kindChanged();
    void imageChanged();
    void dimChanged();
    /// A load ended and its result is in place (or it was overtaken and dropped).
    void loadFinished();

private:
    void load(std::optional<std::vector<std::uint8_t>> bookmark);
    void applyLoaded(const std::vector<std::uint8_t>& bookmark, const QString& path, std::optional<Picture> picture);
    void setKind(IslandBackground kind);
    void setImage(QImage image, std::optional<QString> path);

    Preferences& m_preferences;
    IslandBackground m_kind = IslandBackground::black;
    QImage m_image;
    double m_dim = BackgroundContrast::minimumDim;
    std::optional<std::vector<std::uint8_t>> m_loadedBookmark;
    std::optional<QString> m_imagePath;
};

}  // namespace skerrow
