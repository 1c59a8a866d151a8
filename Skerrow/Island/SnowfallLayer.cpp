/*
 * Lays out snowflakes on the GUI thread and shows them as scene graph image nodes sharing one
 * texture per flake size. A tick that moves a flake only marks the layout as moved and asks the
 * window for a frame; placeMoved() then shifts the existing nodes just before synchronizing. A
 * change of look, size or scene goes through redraw() and updatePaintNode(), which may also
 * rebuild the textures. Both paths read m_layout while the GUI thread waits, and m_node tells them
 * whether the node still exists.
 */
#include "Skerrow/Island/SnowfallLayer.h"

#include "Skerrow/Island/FadedColor.h"
#include "SkerrowKit/Design/Snowfall.h"
#include "SkerrowKit/Island/IslandOutline.h"
#include "SkerrowKit/Support/Assign.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace skerrow {
namespace {

constexpr int sizeCount = static_cast<int>(Snowfall::sizes.size());
/// The largest flakes glow out to 1.8 times their diameter.
constexpr double glowExtent = 1.8;

// Relies on Snowfall::sizes ending with its largest entry.
bool glows(int sizeIndex) { return sizeIndex == sizeCount - 1; }

// Compares doubles exactly, so the size must come from Snowfall::sizes itself; another value gives
// sizeCount, which is past the end of the arrays indexed with it.
int sizeIndex(double size)
{
    const auto* at = std::find(Snowfall::sizes.begin(), Snowfall::sizes.end(), size);
    return static_cast<int>(at - Snowfall::sizes.begin());
}

/// The side in device pixels of the square a flake of a size is drawn in: the flake, or its glow, with a clear
/// pixel all round.
int textureSide(int index, qreal scale, qreal ratio)
{
    // A plain flake of size 4 at scale 1 and ratio 1.25 is 5 pixels across and gets a side of 7; a
    // glowing one would need 9 and get 11.
    const double diameter = scale * Snowfall::sizes[index] * ratio;
    return static_cast<int>(std::ceil((glows(index) ? glowExtent : 1.0) * diameter)) + 2;
}

/// One flake of a size, centred in a square of whole pixels with a clear pixel all round, for smooth edges.
QImage flakeImage(int index, qreal scale, const QColor& color, qreal ratio)
{
    const double size = Snowfall::sizes[index];
    const double diameter = scale * size * ratio;
    const int side = textureSide(index, scale, ratio);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPointF centre(side / 2.0, side / 2.0);
    const QColor colour = fadedColor(color, Snowfall::opacity(size));
    if (glows(index)) {
        const double reach = glowExtent / 2 * diameter;
        QRadialGradient glow(centre, reach);
        // The gradient's radius is 0.9 of the diameter, so this stop lies at 0.2 of it: a flake 10
        // pixels across is in full colour out to 2 pixels and gone at 9.
        glow.setColorAt(0.2 / 0.9, colour);
        glow.setColorAt(1, fadedColor(colour, 0));
        painter.setBrush(glow);
        painter.drawEllipse(centre, reach, reach);
    } else {
        painter.setBrush(colour);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }
    return image;
}

// Everything the textures are drawn from; while it compares equal they are kept.
struct FlakeLook {
    QColor color;
    qreal scale = 0;
    qreal ratio = 0;
    bool operator==(const FlakeLook&) const = default;
};

/// The flakes, and a texture per flake size that they share. Flake `i` has the size `Snowfall::size(i)` for good.
class SnowNode : public QSGNode {
public:
    // The link is shared, so it stays valid for the destructor even if the node outlives its
    // layer.
    explicit SnowNode(std::shared_ptr<std::atomic<QSGNode*>> link) : m_link(std::move(link)) { *m_link = this; }
    ~SnowNode() override { *m_link = nullptr; }
    SnowNode(const SnowNode&) = delete;
    SnowNode& operator=(const SnowNode&) = delete;

    void setLook(const FlakeLook& look, QQuickWindow& window)
    {
        if (look == m_look && m_textures[0]) return;
        m_look = look;
        std::array<std::unique_ptr<QSGTexture>, sizeCount> textures;
        for (int i = 0; i < sizeCount; ++i) {
            const QImage image = flakeImage(i, look.scale, look.color, look.ratio);
            // Kept in points, since node rectangles are in points while the image is in device
            // pixels.
            m_sides[i] = image.width() / look.ratio;
            textures[i].reset(window.createTextureFromImage(image));
        }
        // The flakes leave the old textures before they go.
        for (int i = 0; i < static_cast<int>(m_flakes.size()); ++i) m_flakes[i]->setTexture(textures[sizeOf(i)].get());
        // The old textures now sit in the local array and are freed on return, when no flake uses
        // them.
        m_textures.swap(textures);
    }

    void setCount(int count, QQuickWindow& window)
    {
        // Flakes are added and removed at the end only, so each remaining one keeps its index and
        // with it its size and texture.
        while (static_cast<int>(m_flakes.size()) > count) {
            QSGImageNode* flake = m_flakes.back();
            m_flakes.pop_back();
            removeChildNode(flake);
            delete flake;
        }
        while (static_cast<int>(m_flakes.size()) < count) {
            QSGImageNode* flake = window.createImageNode();
            // Flakes of one size share a texture that m_textures owns; a flake that owned it would
            // delete it under the others.
            flake->setOwnsTexture(false);
            flake->setFiltering(QSGTexture::Linear);
            // setLook() must have run before, or there is no texture to give.
            flake->setTexture(m_textures[sizeOf(static_cast<int>(m_flakes.size()))].get());
            appendChildNode(flake);
            m_flakes.push_back(flake);
        }
    }

    /// Moves flake `index` to `at`, a corner in device pixels, or out of sight; a flake that stays is left
    /// alone, so that the renderer repaints nothing for it.
    void place(int index, QPoint at, bool shown)
    {
        const double side = m_sides[sizeOf(index)];
        // Back from device pixels to points: 101 at a ratio of 1.25 becomes 80.8. A hidden flake
        // keeps its node with an empty rectangle.
        const QRectF rect = shown ? QRectF(at.x() / m_look.ratio, at.y() / m_look.ratio, side, side) : QRectF();
        if (m_flakes[index]->rect() != rect) m_flakes[index]->setRect(rect);
    }

private:
    static int sizeOf(int index) { return sizeIndex(Snowfall::size(index)); }

    std::shared_ptr<std::atomic<QSGNode*>> m_link;
    FlakeLook m_look;
    std::array<std::unique_ptr<QSGTexture>, sizeCount> m_textures;
    /// A texture's side in points.
    std::array<double, sizeCount> m_sides{};
    /// Children of this node, which deletes them with itself.
    std::vector<QSGImageNode*> m_flakes;
};

}  // namespace

SnowfallLayer::SnowfallLayer(QQuickItem* parent) : QQuickItem(parent), m_timer(1000 / 24, [this] { tick(); })
{
    setFlag(ItemHasContents);
    // Cuts off flakes that overhang the layer's edges.
    setClip(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &SnowfallLayer::changed, this, [this] {
        m_timer.follow(*this, m_active, m_reduceMotion);
        redraw();
    });
}

void SnowfallLayer::setClock(std::function<double()> clock)
{
    m_clock = std::move(clock);
    redraw();
}

void SnowfallLayer::tick()
{
    if (!layOut()) return;
    // Without a node there is nothing to move, so a full update has updatePaintNode() make one.
    if (!m_node->load()) {
        update();
        return;
    }
    m_moved = true;
    // Asks for a frame without marking the item dirty; update() here would do that.
    window()->update();
}

void SnowfallLayer::placeMoved()
{
    auto* node = static_cast<SnowNode*>(m_node->load());
    // The flag is taken and cleared in one step, so a layout is placed once. It is cleared even
    // when the layer is hidden; m_stale then remembers the missed move.
    if (!m_moved.exchange(false) || !node) return;
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    const int count = static_cast<int>(m_layout.size());
    node->setCount(count, *window());
    ++m_frames;
    for (int i = 0; i < count; ++i) node->place(i, {m_layout[i].x, m_layout[i].y}, m_layout[i].shown);
}

void SnowfallLayer::redraw()
{
    // The result is ignored: a new colour needs a frame though no flake moved.
    layOut();
    update();
}

bool SnowfallLayer::layOut()
{
    const double w = width();
    const double h = height();
    // A layer too small gets an empty layout, which removes the flakes it had.
    const int count = w > 8 && h > 8 ? m_count : 0;
    m_ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    // Reduced motion wins over a set clock: at the fixed time 0 the flakes stand still.
    const double t = m_reduceMotion ? 0 : m_clock ? m_clock() : AmbientTimer::time(false);
    const auto shape = IslandOutline::body({0, 0, w, h}, m_radius, m_topRadius);
    m_next.resize(count);
    for (int i = 0; i < count; ++i) {
        const double size = Snowfall::size(i);
        const int index = sizeIndex(size);
        const auto at = Snowfall::position(i, t, size);
        const double x = w * at.x;
        const double y = h * at.y;
        // The visible radius in points, glow included but without the texture's clear border; it
        // decides whether the flake is clear of the corners.
        const double reach = m_flakeScale * size * (glows(index) ? glowExtent : 1.0) / 2;
        const double half = textureSide(index, m_flakeScale, m_ratio) / 2.0;
        // The corner is rounded, not the centre, so the texture lands on whole pixels: x = 40 at
        // ratio 1.25 with a side of 7 gives 50 - 3.5 = 46.5, rounded to 47.
        m_next[i] = {static_cast<int>(std::lround(x * m_ratio - half)),
                     static_cast<int>(std::lround(y * m_ratio - half)),
                     IslandOutline::clearOfCorners(shape, {x, y}, reach)};
    }
    if (m_next == m_layout) return false;
    // Swapping keeps both buffers for reuse by later ticks.
    m_layout.swap(m_next);
    return true;
}

void SnowfallLayer::setActive(bool active)
{
    if (assign(m_active, active)) emit changed();
}

void SnowfallLayer::setReduceMotion(bool reduce)
{
    if (assign(m_reduceMotion, reduce)) emit changed();
}

void SnowfallLayer::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) emit changed();
}

void SnowfallLayer::setTopRadius(qreal radius)
{
    if (assign(m_topRadius, radius)) emit changed();
}

void SnowfallLayer::setCount(int count)
{
    // Clamped before the comparison, so -3 on a count of 0 emits nothing.
    if (assign(m_count, std::max(count, 0))) emit changed();
}

void SnowfallLayer::setFlakeScale(qreal scale)
{
    if (assign(m_flakeScale, scale)) emit changed();
}

void SnowfallLayer::setColor(const QColor& color)
{
    if (assign(m_color, color)) emit changed();
}

void SnowfallLayer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // Drops the former window's signal, so only the current window's frames place flakes.
        disconnect(m_beforeSync);
        if (value.window)
            m_beforeSync = connect(value.window, &QQuickWindow::beforeSynchronizing, this, &SnowfallLayer::placeMoved,
                                   Qt::DirectConnection);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange) m_timer.follow(*this, m_active, m_reduceMotion);
    // The pixel ratio affects both textures and positions. Showing the layer again needs a redraw
    // only if a frame was skipped while it was hidden.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged ||
        (change == ItemVisibleHasChanged && value.boolValue && m_stale))
        redraw();
}

void SnowfallLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Flakes are placed relative to the layer, so merely moving it changes nothing.
    if (newGeometry.size() != oldGeometry.size()) redraw();
}

QSGNode* SnowfallLayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    // Qt Quick lays out a dirty item whether or not it shows; it is laid out when it shows again.
    if (!isVisible()) {
        m_stale = true;
        return old;
    }
    m_stale = false;
    auto* node = old ? static_cast<SnowNode*>(old) : new SnowNode(m_node);
    // The whole layout is placed below, so a pending move is already covered.
    m_moved = false;
    const int count = static_cast<int>(m_layout.size());
    // The look comes first: setCount() hands out its textures, and place() uses its ratio and
    // sides.
    node->setLook({m_color, m_flakeScale, m_ratio}, *window());
    node->setCount(count, *window());
    ++m_frames;
    for (int i = 0; i < count; ++i) node->place(i, {m_layout[i].x, m_layout[i].y}, m_layout[i].shown);
    return node;
}

}  // namespace skerrow
