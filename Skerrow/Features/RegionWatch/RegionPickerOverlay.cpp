/*
 * Covers the screens with one picker window each and turns the first drag or cancel into a single
 * result. show() builds a view and its PickerScreen for each screen, and their callbacks lead to
 * finish(), which closes the windows and then calls the owner. The result can be given once per
 * object, so each picking needs a new overlay. Calling close() directly, or destroying the
 * overlay, reports nothing.
 */
#include "Skerrow/Features/RegionWatch/RegionPickerOverlay.h"

#include "Skerrow/Features/RegionWatch/PickerScreen.h"
#include "SkerrowKit/Features/RegionWatch/WatchPicker.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

namespace skerrow {
namespace {

/// The height of the screen at the origin, else of the first; 0 without screens.
double primaryHeight(const QList<QScreen*>& screens)
{
    for (QScreen* screen : screens) {
        if (screen->geometry().topLeft() == QPoint(0, 0)) return screen->geometry().height();
    }
    return screens.isEmpty() ? 0 : screens.front()->geometry().height();
}

/// A screen's frame in y-up screen space, whose origin is the primary screen's bottom-left corner.
Rect yUpFrame(const QRect& geometry, double primaryHeight)
{
    // Flips the y axis: with a primary height of 1080, a 1280 × 720 screen at (1920, 0) gets y =
    // 1080 - 0 - 720 = 360.
    return {double(geometry.x()), primaryHeight - geometry.y() - geometry.height(), double(geometry.width()),
            double(geometry.height())};
}

}  // namespace

RegionPickerOverlay::RegionPickerOverlay(QQmlEngine* engine, Done done, QObject* parent)
    : QObject(parent), m_engine(engine), m_done(std::move(done))
{
    if (!m_engine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_engine = m_ownEngine.get();
    }
}

RegionPickerOverlay::~RegionPickerOverlay() { close(); }

void RegionPickerOverlay::show()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const double primary = primaryHeight(screens);
    for (QScreen* screen : screens) {
        // The view has no parent; close() is what deletes it.
        auto* view = new QQuickView(m_engine, nullptr);
        view->setObjectName(QStringLiteral("regionPicker"));
        view->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->setScreen(screen);
        view->setGeometry(screen->geometry());
        const Rect frame = yUpFrame(screen->geometry(), primary);
        QPointer<RegionPickerOverlay> self(this);
        // The view is the parent, so this object lives as long as the window that uses it.
        auto* place = new PickerScreen(
            screen->grabWindow(0).toImage(),
            [self, frame, primary](Rect dragged) {
                if (self) self->finish(WatchPicker::fromPicker(dragged, frame, primary));
            },
            [self] {
                if (self) self->finish(std::nullopt);
            },
            view);
        // Must come before setSource(), which creates the root object with these properties.
        view->setInitialProperties({{QStringLiteral("place"), QVariant::fromValue(place)}});
        view->setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Skerrow/RegionWatch/qml/RegionPicker.qml")));
        m_windows.push_back(view);
    }
    // A second loop, so that all screens are grabbed before the first picker window could appear
    // in a picture.
    for (const auto& view : m_windows) {
        view->show();
        view->raise();
        view->requestActivate();
    }
}

std::vector<QQuickView*> RegionPickerOverlay::windows() const
{
    std::vector<QQuickView*> shown;
    for (const auto& view : m_windows) {
        if (view) shown.push_back(view);
    }
    return shown;
}

void RegionPickerOverlay::finish(std::optional<Rect> result)
{
    // A later drag or cancel, from this or another screen's window, is dropped here.
    if (m_finished) return;
    m_finished = true;
    // The windows go first, so the owner's callback runs with the picker already off the screens.
    close();
    m_done(result);
}

void RegionPickerOverlay::close()
{
    // A view already destroyed elsewhere reads as null and is skipped; the cleared list makes a
    // second close() do nothing.
    for (const auto& view : m_windows) {
        if (!view) continue;
        view->hide();
        // Not now: the view may be handling the key or the release that closed the picker.
        view->deleteLater();
    }
    m_windows.clear();
}

}  // namespace skerrow
