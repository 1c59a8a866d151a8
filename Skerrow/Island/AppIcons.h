#pragma once

#include <QQuickImageProvider>
#include <QString>

namespace skerrow {

/// Application icons by the identifier of their desktop entry, for the views as "image://appicon/<id>".
namespace AppIcons {

inline constexpr const char* providerName = "appicon";

/// The Icon of the application's desktop entry (a theme name or an absolute file); empty when the identifier is
/// not a plain name or no entry in the data folders' "applications" has it.
QString iconOf(const QString& id);
/// The image URL of the application's icon; empty without one.
QString source(const QString& id);

}  // namespace AppIcons

class AppIconProvider : public QQuickImageProvider {
public:
    AppIconProvider();
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace skerrow
