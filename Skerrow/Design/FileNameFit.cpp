/*
 * Cuts a file name to a number of lines by handing `DisplayFileName::elided` a test that lays out
 * a candidate text in the given font and says whether it fits. Where to cut is decided there; the
 * measuring is done here, with `QTextLayout`.
 */
#include "Skerrow/Design/FileNameFit.h"

#include "SkerrowKit/Features/Tray/DisplayFileName.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace skerrow {
namespace {

// Short of the full width by a point, so that the view's own layout never finds it a hair too long.
constexpr qreal margin = 1;

bool fitsIn(const QString& text, const QFont& font, qreal width, int lines)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    bool fits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The count rises before it is compared, so with `lines` at 2 a third line fails the text.
        // The width test catches a line that cannot be broken any narrower, such as a single glyph
        // wider than the room.
        if (++count > lines || line.naturalTextWidth() > width) {
            fits = false;
            break;
        }
    }
    layout.endLayout();
    return fits;
}

}  // namespace

QString FileNameFit::fit(const QString& name, const QFont& font, qreal width, int lines)
{
    if (width <= 0) return name;
    const qreal room = std::max<qreal>(0, width - margin);
    // A count of zero or less measures as one line; otherwise no text that fills a line could
    // pass.
    const int most = std::max(1, lines);
    return QString::fromStdString(DisplayFileName::elided(name.toStdString(), [&](std::string_view text) {
        return fitsIn(QString::fromUtf8(text.data(), qsizetype(text.size())), font, room, most);
    }));
}

}  // namespace skerrow
