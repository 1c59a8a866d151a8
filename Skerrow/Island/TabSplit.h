#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// The tabs the pill shows and those behind its overflow button, by their raw names.
struct TabSplit {
    Q_GADGET
    QML_VALUE_TYPE(tabSplit)
    Q_PROPERTY(QStringList shown MEMBER shown CONSTANT)
    Q_PROPERTY(QStringList hidden MEMBER hidden CONSTANT)
public:
    QStringList shown;
    QStringList hidden;

    bool operator==(const TabSplit&) const = default;
};

}  // namespace skerrow
