/*
 * Walks an item tree as it is laid out and describes texts and controls that are cut, too large
 * for their box or drawn over each other. `Walk::visit` goes down the tree with the clip in force,
 * `look` checks one item and keeps its rectangle, and `faults` compares the kept rectangles in
 * pairs, so it has to come after the visit. Rectangles are mapped to the frame, which makes items
 * of different parents comparable. Items are told apart by Qt class name and read through
 * properties.
 */
#include "tests/support/LayoutFaults.h"

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace skerrow::test {
namespace {

/// Less than this is rounding, not a fault.
constexpr double slack = 1.0;

// `rect` is in the frame's coordinates: the area its lines take for a text, the whole box for a
// control.
struct Drawn {
    QQuickItem* item;
    QRectF rect;
    bool text;
};

QString describe(QQuickItem* item)
{
    const QString text = item->property("text").toString();
    const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                      : item->objectName();
    return text.isEmpty() ? name : name + QStringLiteral(" \"") + text.left(60) + QLatin1Char('"');
}

bool isText(const QQuickItem* item) { return item->inherits("QQuickText"); }

bool isControl(const QQuickItem* item)
{
    return item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider") ||
           item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

bool inside(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - slack && inner.top() >= outer.top() - slack &&
           inner.right() <= outer.right() + slack && inner.bottom() <= outer.bottom() + slack;
}

bool over(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    // Has to exceed the slack both ways, so neighbours that share an edge do not count, nor does a
    // strip 40 wide and 0.5 high.
    return both.width() > slack && both.height() > slack;
}

/// Texts whose line boxes only touch, the leading of one in the other's, are not drawn over each other.
bool textsOver(const QRectF& a, const QRectF& b)
{
    const QRectF both = a.intersected(b);
    return both.width() > slack && both.height() > 0.25 * std::min(a.height(), b.height());
}

bool related(const QQuickItem* a, const QQuickItem* b) { return a->isAncestorOf(b) || b->isAncestorOf(a) || a == b; }

/// A text drawn inside a field with nothing typed in it: its placeholder, drawn where the typing goes.
bool placeholderOf(const Drawn& text, const Drawn& field)
{
    return text.text && (field.item->inherits("QQuickTextInput") || field.item->inherits("QQuickTextEdit")) &&
           field.item->property("text").toString().isEmpty() && inside(text.rect, field.rect);
}

/// The words of the text wider than its box, which a wrapping text breaks inside.
QStringList brokenWords(QQuickItem* item)
{
    const int wrap = item->property("wrapMode").toInt();
    // 0 is NoWrap: such a text is not broken into lines, and `look` reports it when it is too
    // wide.
    if (wrap == 0 || item->width() <= 0) return {};
    const QFontMetricsF metrics(item->property("font").value<QFont>());
    QStringList broken;
    for (const QString& word :
         item->property("text").toString().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > item->width() + slack) broken << word;
    }
    return broken;
}

/// A sentence may end in an ellipsis where its card has no room; a label of a few words, or a text whose first
/// word does not show in full, says nothing once cut.
bool cutShort(QQuickItem* item)
{
    if (!item->property("truncated").toBool()) return false;
    const QStringList words = item->property("text").toString().split(QRegularExpression(QStringLiteral("\\s+")),
                                                                      Qt::SkipEmptyParts);
    const QFontMetricsF metrics(item->property("font").value<QFont>());
    // A cut text of four words or more passes if its first word fits with the ellipsis. The count
    // is tested first, so `front` is not reached on an empty list.
    return words.size() <= 3 || metrics.horizontalAdvance(words.front() + QStringLiteral("…")) > item->width();
}

// Gathers the faults and drawn items of one visit to one frame; a second visit would add the same
// items again and report them over themselves.
class Walk {
public:
    explicit Walk(QQuickItem* frame) : m_frame(frame) {}

    void visit(QQuickItem* item, const std::optional<QRectF>& clip, QQuickItem* clipper, bool scrolled)
    {
        // `opacity` is the item's own value, not its parent's, so returning before the children is
        // what leaves out the content of a faded parent.
        if (!item->isVisible() || item->opacity() <= 0.01) return;
        const QRectF box = item->mapRectToItem(m_frame, QRectF(0, 0, item->width(), item->height()));
        if (item != m_frame && (isText(item) || isControl(item))) look(item, box, clip, clipper, scrolled);
        std::optional<QRectF> inner = clip;
        QQuickItem* innerClipper = clipper;
        // Clips narrow as they nest: one from 0 to 100 with a box from 80 to 150 inside leaves 80
        // to 100. The nearest clipping item is the one named in a fault. The frame's own clip is
        // left out because `look` checks the frame's edge itself.
        if (item->clip() && item != m_frame) {
            inner = clip ? clip->intersected(box) : box;
            innerClipper = item;
        }
        // What a list or a scrolled page holds may be partly scrolled away, as it should.
        const bool scrolls = scrolled || item->inherits("QQuickFlickable");
        for (QQuickItem* child : item->childItems()) visit(child, inner, innerClipper, scrolls);
    }

    QStringList faults() const
    {
        QStringList found = m_faults;
        for (std::size_t i = 0; i < m_drawn.size(); ++i) {
            for (std::size_t j = i + 1; j < m_drawn.size(); ++j) {
                const Drawn& a = m_drawn[i];
                const Drawn& b = m_drawn[j];
                // Two controls are not compared, only pairs with a text in them. A button's label
                // is drawn over the button on purpose, and `related` lets it pass as a descendant.
                if ((!a.text && !b.text) || related(a.item, b.item) || placeholderOf(a, b) || placeholderOf(b, a))
                    continue;
                if (a.text && b.text ? textsOver(a.rect, b.rect) : over(a.rect, b.rect))
                    found << describe(a.item) + QStringLiteral(" lies over ") + describe(b.item);
            }
        }
        return found;
    }

private:
    void look(QQuickItem* item, const QRectF& box, const std::optional<QRectF>& clip, QQuickItem* clipper,
              bool scrolled)
    {
        QRectF drawn = box;
        if (isText(item)) {
            if (item->property("text").toString().trimmed().isEmpty()) return;
            // `laid` stays in the item's own coordinates for the comparison with its width and
            // height; `drawn` is the same area in the frame's, for the clip and the other items.
            const QRectF laid = textRect(item);
            drawn = item->mapRectToItem(m_frame, laid);
            // A width of 0 means there is no box to exceed.
            if (laid.width() > item->width() + slack && item->width() > 0)
                m_faults << describe(item) + QStringLiteral(" is wider than its box (%1 > %2)")
                                                 .arg(laid.width(), 0, 'f', 1)
                                                 .arg(item->width(), 0, 'f', 1);
            if (laid.height() > item->height() + slack && item->height() > 0)
                m_faults << describe(item) + QStringLiteral(" is taller than its box (%1 > %2)")
                                                 .arg(laid.height(), 0, 'f', 1)
                                                 .arg(item->height(), 0, 'f', 1);
            if (cutShort(item)) m_faults << describe(item) + QStringLiteral(" is cut short");
            for (const QString& word : brokenWords(item))
                m_faults << describe(item) + QStringLiteral(" breaks the word \"%1\"").arg(word);
        }
        if (item->inherits("QQuickTextInput")) {
            // A field shows the start of what is typed in it; a text wider than its room is cut.
            const double room = item->width() - item->property("leftPadding").toDouble() -
                                item->property("rightPadding").toDouble();
            const double width = item->property("contentWidth").toDouble();
            if (!item->property("text").toString().isEmpty() && width > room + slack)
                m_faults << describe(item) + QStringLiteral(" is wider than its field (%1 > %2)")
                                                 .arg(width, 0, 'f', 1)
                                                 .arg(room, 0, 'f', 1);
        }
        // An item wholly outside the clip is not seen, so it is not kept and cannot lie over
        // another.
        if (clip && !drawn.intersects(*clip)) return;
        // The frame is tested before the clip, so an item that fails both gets one line, not two.
        if (!scrolled && !inside(drawn, m_frame->boundingRect()))
            m_faults << describe(item) + QStringLiteral(" leaves the frame");
        else if (clip && !scrolled && !inside(drawn, *clip))
            m_faults << describe(item) + QStringLiteral(" is cut by ") + describe(clipper);
        m_drawn.push_back({item, drawn, isText(item)});
    }

    QQuickItem* m_frame;
    QStringList m_faults;
    std::vector<Drawn> m_drawn;
};

}  // namespace

// Places the content in the item by its alignment, in the item's coordinates. Content 60 wide in
// an item 100 wide starts at 40 when aligned right and at 20 when centred; content 120 wide,
// centred, starts at -10 and sticks out on both sides.
QRectF textRect(QQuickItem* item)
{
    const double width = item->property("contentWidth").toDouble();
    const double height = item->property("contentHeight").toDouble();
    double x = 0;
    double y = 0;
    // The effective alignment already takes mirroring for right-to-left layouts into account.
    const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
    if (horizontal & Qt::AlignRight) x = item->width() - width;
    else if (horizontal & Qt::AlignHCenter) x = (item->width() - width) / 2;
    const int vertical = item->property("verticalAlignment").toInt();
    if (vertical & Qt::AlignBottom) y = item->height() - height;
    else if (vertical & Qt::AlignVCenter) y = (item->height() - height) / 2;
    return {x, y, width, height};
}

QStringList layoutFaults(QQuickItem* frame)
{
    // A missing frame counts as a fault, so a test that expects an empty list does not pass
    // without having looked at anything.
    if (!frame) return {QStringLiteral("no frame")};
    Walk walk(frame);
    walk.visit(frame, std::nullopt, nullptr, false);
    return walk.faults();
}

QStringList overlaps(QQuickItem* frame, const QList<QQuickItem*>& items)
{
    QStringList found;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Starts after `i`, so each pair is compared once. Whole boxes are compared, and a parent
        // listed together with its child counts as an overlap, unlike in `Walk::faults`.
        for (qsizetype j = i + 1; j < items.size(); ++j) {
            const QRectF a = items[i]->mapRectToItem(frame, QRectF(0, 0, items[i]->width(), items[i]->height()));
            const QRectF b = items[j]->mapRectToItem(frame, QRectF(0, 0, items[j]->width(), items[j]->height()));
            if (over(a, b)) found << items[i]->objectName() + QStringLiteral(" lies over ") + items[j]->objectName();
        }
    }
    return found;
}

}  // namespace skerrow::test
