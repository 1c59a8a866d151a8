#pragma once

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QRegion>

#include <cstdint>

class QWindow;
struct xcb_connection_t;

namespace skerrow {

/// Takes the pointer for a shaped window where its shape leaves none: a window shaped to what it draws (no
/// compositor shows its transparency) still catches hovers and clicks over the rest of its frame. On X11 an
/// invisible input-only window over the region hands what it gets to the window as the window's own pointer
/// events; elsewhere it does nothing.
class PointerFrame : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PointerFrame(QWindow& window, QObject* parent = nullptr);
    ~PointerFrame() override;

    /// The part of the window, in its own coordinates, that takes the pointer for it; empty takes none.
    void setRegion(const QRegion& region);
    const QRegion& region() const { return m_region; }
    /// Back in front, after the window was brought forward.
    void raise();

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void place();
    void map(bool shown);
    /// Hands one pointer event to the window, as the window's own.
    void hand(QEvent::Type type, std::uint32_t time, QPoint rootPosition, std::uint16_t state, std::uint8_t button);
    QPointF local(QPoint rootPosition) const;

    QWindow& m_window;
    QRegion m_region;
    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_id = 0;
    bool m_mapped = false;
    bool m_inside = false;
};

}  // namespace skerrow
