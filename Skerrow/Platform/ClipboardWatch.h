#pragma once

#include "Skerrow/Platform/ClipboardContent.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QMimeData;

namespace skerrow {

/// The desktop's clipboard (never the primary selection) as the clipboard history sees it: a count that rises
/// with every new owner, each new content read once and handed over, and writes marked as this program's own.
/// This base sees nothing; it serves where the desktop's clipboard cannot be watched.
class ClipboardWatch : public QObject {
    Q_OBJECT

public:
    explicit ClipboardWatch(QObject* parent = nullptr) : QObject(parent) {}

    /// Begins to report changes; what the clipboard holds now is not reported.
    virtual void start() {}
    virtual void stop() {}
    /// Whether copies are seen at all here.
    virtual bool watches() const { return false; }
    /// Whether the program that made a copy can be told.
    virtual bool knowsSources() const { return false; }
    std::uint64_t changeCount() const { return m_changes.load(); }
    /// Replaces what the clipboard holds, marked so that no history (this one included) records it again.
    void put(std::unique_ptr<QMimeData> data);

    /// Runs on the reading thread with the bytes of a new picture; gives the name it was stored under, or nothing.
    std::function<std::optional<std::string>(const std::string& png)> storePicture;

signals:
    /// Queued to the watch's thread.
    void changed(const skerrow::ClipboardContent& content);

protected:
    std::atomic<std::uint64_t> m_changes{0};
};

}  // namespace skerrow
