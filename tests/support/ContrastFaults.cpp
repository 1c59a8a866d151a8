/*
 * Grabs one picture of the window, walks the items under a frame and measures how well texts,
 * symbols and fields stand out from the pixels around them. `Walk` carries opacity and clip down
 * the tree, turns each item's rectangle into picture pixels and samples rings with `ringColor`.
 * Colours of texts and symbols come from their properties, blended over the sampled background; a
 * field's rim and fill are read from the picture itself.
 */
#include "tests/support/ContrastFaults.h"

#include "SkerrowKit/Design/ContrastRatio.h"
#include "tests/support/LayoutFaults.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <optional>
#include <vector>

namespace skerrow::test {
namespace {

constexpr double textRatio = ContrastRatio::minimumText;
constexpr double largeTextRatio = 3.0;
constexpr double symbolRatio = 3.0;
/// A field's fill and rim closer than this to what is around it leave nothing to see of the field.
constexpr double fieldRatio = 1.2;

double luminance(const QColor& color) { return ContrastRatio::luminance(color.redF(), color.greenF(), color.blueF()); }

double ratio(const QColor& a, const QColor& b) { return ContrastRatio::ratio(luminance(a), luminance(b)); }

/// `color` drawn at `alpha` over `under`, as the renderer blends them.
QColor over(const QColor& color, double alpha, const QColor& under)
{
    // Each channel is mixed on its own: white at 0.5 over black gives 0.5 in all three.
    const auto mix = [alpha](double top, double bottom) { return alpha * top + (1 - alpha) * bottom; };
    return QColor::fromRgbF(float(mix(color.redF(), under.redF())), float(mix(color.greenF(), under.greenF())),
                            float(mix(color.blueF(), under.blueF())));
}

/// The picture's colour of middle lightness along the ring `offset` pixels outside `rect` (inside when negative):
/// what a thing in `rect` stands on, whatever few pixels of its own or of a neighbour the ring crosses. None when
/// the ring lies outside the picture.
std::optional<QColor> ringColor(const QImage& picture, const QRect& rect, int offset)
{
    const QRect ring = rect.adjusted(-offset, -offset, offset, offset);
    // A negative offset can use up a small rectangle: 6 pixels wide at -4 leaves 6 - 8 = -2, so
    // there is no ring.
    if (ring.width() < 1 || ring.height() < 1) return std::nullopt;
    std::vector<QColor> colors;
    const auto take = [&](int x, int y) {
        if (picture.rect().contains(x, y)) colors.push_back(picture.pixelColor(x, y));
    };
    for (int x = ring.left(); x <= ring.right(); ++x) {
        take(x, ring.top());
        // In a ring one pixel high, top and bottom are the same row, which must not count twice.
        if (ring.bottom() != ring.top()) take(x, ring.bottom());
    }
    // The rows above already hold the corners, so the sides start one pixel in and stop one short.
    // A ring of 3 by 3 gives 6 pixels from the rows and 2 from the sides.
    for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
        take(ring.left(), y);
        if (ring.right() != ring.left()) take(ring.right(), y);
    }
    if (colors.empty()) return std::nullopt;
    // With 8 colours this is index 4, the upper of the two middle ones. The result is a colour
    // that really occurs in the picture, not an average.
    const auto middle = colors.begin() + std::ptrdiff_t(colors.size() / 2);
    std::nth_element(colors.begin(), middle, colors.end(),
                     [](const QColor& a, const QColor& b) { return luminance(a) < luminance(b); });
    return *middle;
}

QString describe(QQuickItem* item)
{
    const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                      : item->objectName();
    const QString text = item->property("text").toString();
    if (!text.isEmpty()) return name + QStringLiteral(" \"") + text.left(60) + QLatin1Char('"');
    const QString symbol = item->property("name").toString();
    return symbol.isEmpty() ? name : name + QStringLiteral(" ") + symbol;
}

bool isText(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

/// A symbol drawn in one colour: ours, and the style's tinted images (a drop-down's arrow, a button's icon).
bool isSymbol(const QQuickItem* item)
{
    if (item->inherits("skerrow::SymbolIcon")) return !item->property("placeholder").toBool();
    return item->inherits("QQuickImage") && item->property("color").value<QColor>().alpha() > 0;
}

bool isField(const QQuickItem* item)
{
    return item->inherits("QQuickComboBox") || item->inherits("QQuickTextField") || item->inherits("QQuickSpinBox");
}

bool large(const QFont& font)
{
    // The pixel size is -1 for a font set in points, which are converted at 96 pixels to 72
    // points: 18 points make 24 pixels, and 14 points make 18.67, just enough for bold text to
    // count as large.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 4 / 3;
    return size >= 24 || (size >= 18.66 && font.weight() >= QFont::Bold);
}

class Walk {
public:
    Walk(QImage picture, QList<QQuickItem*> faded)
        : m_picture(std::move(picture)), m_scale(m_picture.devicePixelRatio()), m_faded(std::move(faded))
    {
    }

    /// `clip`, in the picture's pixels, is what the clipping parents above leave of it.
    void visit(QQuickItem* item, double opacity, QRect clip)
    {
        // Returning here leaves out the whole subtree, not just the item.
        if (!item->isVisible() || !item->isEnabled() || m_faded.contains(item)) return;
        // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25.
        opacity *= item->opacity();
        if (opacity <= 0.01) return;
        // `whole` reads this member. Visiting the children overwrites it, so the item must be
        // looked at before them.
        m_clip = clip;
        if (isText(item)) lookAtText(item, opacity);
        else if (isSymbol(item)) lookAtSymbol(item, opacity);
        if (isField(item)) lookAtField(item);
        // Narrowed only after the item's own look: the ring around a clipping item lies outside
        // its own clip, and `whole` would turn it away.
        if (item->clip()) clip &= pixels(item, QRectF(0, 0, item->width(), item->height()));
        for (QQuickItem* child : item->childItems()) visit(child, opacity, clip);
    }

    const QStringList& faults() const { return m_faults; }

private:
    /// `rect` of `item` in the picture's pixels.
    QRect pixels(QQuickItem* item, const QRectF& rect) const
    {
        // The picture has `m_scale` pixels to a scene unit: at 2, an item at 10,10 of size 20 by
        // 20 becomes 20,20 of 40 by 40. Rounding goes outwards, so a partly covered edge pixel
        // belongs to the item rather than to the ring around it.
        const QRectF scene = item->mapRectToScene(rect);
        return QRectF(scene.topLeft() * m_scale, scene.size() * m_scale).toAlignedRect();
    }

    /// Whether all of `rect` and the ring around it show: a part scrolled away or cut is not looked at.
    bool whole(const QRect& rect, int ring) const { return m_clip.contains(rect.adjusted(-ring, -ring, ring, ring)); }

    void judge(QQuickItem* item, const QRect& drawn, const QColor& color, double alpha, double least)
    {
        if (!whole(drawn, 1)) return;
        const std::optional<QColor> under = ringColor(m_picture, drawn, 1);
        if (!under) return;
        const QColor shown = over(color, alpha, *under);
        const double measured = ratio(shown, *under);
        // The allowance matches the two decimals in the message: against 3.0, a ratio of 2.996
        // would print as 3.00 and passes, while 2.99 is reported.
        if (measured + 0.005 < least) {
            m_faults << describe(item) + QStringLiteral(" is %1 on %2: %3:1, under %4:1")
                                             .arg(shown.name(), under->name())
                                             .arg(measured, 0, 'f', 2)
                                             .arg(least, 0, 'f', 1);
        }
    }

    void lookAtText(QQuickItem* item, double opacity)
    {
        if (item->property("text").toString().trimmed().isEmpty()) return;
        const QColor color = item->property("color").value<QColor>();
        const double least = large(item->property("font").value<QFont>()) ? largeTextRatio : textRatio;
        // The colour's own alpha and the inherited opacity both thin the text: 0.8 under 0.5 is
        // blended at 0.4.
        judge(item, pixels(item, textRect(item)), color, color.alphaF() * opacity, least);
    }

    void lookAtSymbol(QQuickItem* item, double opacity)
    {
        const QColor color = item->property("color").value<QColor>();
        judge(item, pixels(item, QRectF(0, 0, item->width(), item->height())), color, color.alphaF() * opacity,
              symbolRatio);
    }

    void lookAtField(QQuickItem* item)
    {
        // Three rings are compared: 2 pixels outside the box, its very edge, and 4 pixels inside.
        // A box of 8 pixels or less in either direction has no inner ring and is not judged.
        const QRect box = pixels(item, QRectF(0, 0, item->width(), item->height()));
        if (!whole(box, 2)) return;
        const std::optional<QColor> around = ringColor(m_picture, box, 2);
        const std::optional<QColor> rim = ringColor(m_picture, box, 0);
        const std::optional<QColor> fill = ringColor(m_picture, box, -4);
        if (!around || !rim || !fill) return;
        // One of the two is enough to show the field: a rim at 1.5 passes even when the fill
        // equals the surroundings.
        const double seen = std::max(ratio(*rim, *around), ratio(*fill, *around));
        if (seen < fieldRatio) {
            m_faults << describe(item) + QStringLiteral(" cannot be told from what is around it: its rim %1 and fill "
                                                        "%2 on %3, %4:1")
                                             .arg(rim->name(), fill->name(), around->name())
                                             .arg(seen, 0, 'f', 2);
        }
    }

    QImage m_picture;
    double m_scale;
    QList<QQuickItem*> m_faded;
    QRect m_clip;
    QStringList m_faults;
};

}  // namespace

QStringList contrastFaults(QQuickItem* frame, const QList<QQuickItem*>& faded)
{
    if (!frame || !frame->window()) return {QStringLiteral("no frame")};
    double opacity = 1;
    // `visit` multiplies opacity only from the frame downwards, so what the frame's ancestors
    // contribute is gathered here.
    for (QQuickItem* above = frame->parentItem(); above; above = above->parentItem()) opacity *= above->opacity();
    const QImage picture = frame->window()->grabWindow();
    Walk walk(picture, faded);
    walk.visit(frame, opacity, picture.rect());
    return walk.faults();
}

}  // namespace skerrow::test
