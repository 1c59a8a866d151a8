#pragma once

#include "SkerrowKit/Support/Geometry.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace skerrow {

/// The Shortcuts tab's list. Keeps no shortcuts.
class ShortcutsService : public QObject {
    Q_OBJECT

public:
    explicit ShortcutsService(QObject* parent = nullptr) : QObject(parent) {}

    /// Marks the folder tile under the point, in the island's coordinates, as the drop target.
    void dragMoved(std::optional<Point> point) { (void)point; }
    /// Drops the files into the folder tile under the point, else adds them to the list.
    void drop(const std::vector<std::string>& urls, std::optional<Point> point) { (void)urls, (void)point; }
};

}  // namespace skerrow
