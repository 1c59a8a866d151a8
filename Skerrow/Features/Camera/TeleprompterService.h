#pragma once

#include <QObject>

#include <functional>

namespace skerrow {

/// The teleprompter under the camera. Never reads, so it uses no key.
class TeleprompterService : public QObject {
    Q_OBJECT

public:
    enum class Mode { idle, editing, reading };

    explicit TeleprompterService(QObject* parent = nullptr) : QObject(parent) {}

    /// Whether the teleprompter is reading.
    std::function<void(bool)> onReadingChange;

    Mode mode() const { return m_mode; }

    /// Stops reading; back to the editor when asked, else idle.
    void close(bool toEditor)
    {
        const Mode next = toEditor && m_mode == Mode::reading ? Mode::editing : Mode::idle;
        if (next == m_mode) return;
        m_mode = next;
        emit modeChanged(m_mode);
    }
    /// Whether the reader used the key (a macOS virtual key code); only while reading.
    bool key(int code) const
    {
        (void)code;
        return false;
    }

signals:
    void modeChanged(skerrow::TeleprompterService::Mode mode);

private:
    Mode m_mode = Mode::idle;
};

}  // namespace skerrow
