#pragma once

#include "SkerrowKit/Features/Shortcuts/ShortcutItem.h"

#include <QQuickImageProvider>
#include <QString>

namespace skerrow {

class ShortcutsService;

/// The pictures of the user's tiles: an application's icon, a file's or folder's icon by its type, a link's
/// application; for the views as "image://shortcuticon/<icon>".
namespace ShortcutIcons {

inline constexpr const char* providerName = "shortcuticon";

/// What a tile shows in place of its glyph: an icon that can be drawn, else (for a target that is there but has
/// no icon in the desktop's theme) a plain symbol; both empty for none.
struct Picture {
    QString image;
    QString symbol;
    bool operator==(const Picture&) const = default;
};

/// Looked up again on every call: the target may have gone since.
Picture picture(const ShortcutsService& service, const ShortcutItem& item);

}  // namespace ShortcutIcons

/// Draws the icons `ShortcutIcons::picture` names: a theme icon's name or an icon file's absolute path.
class ShortcutIconProvider : public QQuickImageProvider {
public:
    ShortcutIconProvider();
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace skerrow
