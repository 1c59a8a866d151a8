#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

/// One widget's place on the Home grid as the view draws it. There is one per widget for the model's life, so a
/// card's view (and whatever state its content keeps) lives on while the card moves, hides and comes back.
class HomeCardSlot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Home model makes one per widget.")

    Q_PROPERTY(QString widget READ widget CONSTANT)
    /// The file of the view that draws the widget's content.
    Q_PROPERTY(QString content READ content CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    /// The widget's symbol, which stands for the card where the grid gives it too little room for its content.
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(bool placed READ placed NOTIFY changed)
    Q_PROPERTY(int col READ col NOTIFY changed)
    Q_PROPERTY(int row READ row NOTIFY changed)
    Q_PROPERTY(int w READ w NOTIFY changed)
    Q_PROPERTY(int h READ h NOTIFY changed)
    Q_PROPERTY(double x READ x NOTIFY changed)
    Q_PROPERTY(double y READ y NOTIFY changed)
    Q_PROPERTY(double width READ width NOTIFY changed)
    Q_PROPERTY(double height READ height NOTIFY changed)
    /// Swings in the opposite phase when wiggling: the column plus the row is odd.
    Q_PROPERTY(bool flip READ flip NOTIFY changed)

public:
    struct Frame {
        bool placed = false;
        int col = -1, row = -1, w = 1, h = 1;
        double x = 0, y = 0, width = 0, height = 0;

        bool operator==(const Frame&) const = default;
    };

    HomeCardSlot(QString widget, QString content, QString title, QString symbol, QObject* parent = nullptr)
        : QObject(parent),
          m_widget(std::move(widget)),
          m_content(std::move(content)),
          m_title(std::move(title)),
          m_symbol(std::move(symbol))
    {
    }

    QString widget() const { return m_widget; }
    QString content() const { return m_content; }
    QString title() const { return m_title; }
    QString symbol() const { return m_symbol; }
    bool placed() const { return m_frame.placed; }
    int col() const { return m_frame.col; }
    int row() const { return m_frame.row; }
    int w() const { return m_frame.w; }
    int h() const { return m_frame.h; }
    double x() const { return m_frame.x; }
    double y() const { return m_frame.y; }
    double width() const { return m_frame.width; }
    double height() const { return m_frame.height; }
    bool flip() const { return (m_frame.col + m_frame.row) % 2 != 0; }
    const Frame& frame() const { return m_frame; }

    /// Keeps the last place when the card leaves the grid, so it does not fly in from the corner when it returns.
    void setFrame(const Frame& frame)
    {
        Frame next = frame;
        if (!next.placed) {
            next = m_frame;
            next.placed = false;
        }
        if (next == m_frame) return;
        m_frame = next;
        emit changed();
    }

signals:
    void changed();

private:
    QString m_widget;
    QString m_content;
    QString m_title;
    QString m_symbol;
    Frame m_frame;
};

}  // namespace skerrow
