#pragma once

#include <QQuickImageProvider>

namespace skerrow {

/// The desktop theme's icons of file kinds, for the views as "image://fileicon/<names>": the first of the
/// comma-separated names the theme has ("application-pdf,x-office-document"), else the plain file's.
class FileIconProvider : public QQuickImageProvider {
public:
    static constexpr const char* providerName = "fileicon";

    FileIconProvider();
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace skerrow
