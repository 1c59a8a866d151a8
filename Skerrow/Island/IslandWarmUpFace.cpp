#include "Skerrow/Island/IslandWarmUpFace.h"

#include "Skerrow/Design/Theme.h"

#include <QQmlEngine>

namespace skerrow {
namespace {

enum class Look { handle, primed, open, openWithContent, wings };

/// An agents item in the face slot and a notification with its card on the right: both wing forms and the card
/// are drawn once. Never seen: the warm-up lies outside the window's shape.
ActivityLayout warmUpLayout()
{
    ActivityItem card("warmUp.card", ActivityKind::notification, "Início");
    card.card = NotificationCard{.header = "Início", .body = "Início"};
    ActivityItem agents("warmUp.agents", ActivityKind::agents, "1");
    agents.tone = ActivityTone::accent2;
    ActivityLayout layout;
    layout.right = card;
    layout.face = agents;
    return layout;
}

Size size(const QSizeF& size) { return {size.width(), size.height()}; }

}  // namespace

IslandWarmUpFace::~IslandWarmUpFace() = default;

void IslandWarmUpFace::classBegin()
{
    QQmlEngine* engine = qmlEngine(this);
    auto* theme = engine ? engine->singletonInstance<Theme*>(qmlTypeId("Skerrow.Design", 1, 0, "Theme")) : nullptr;
    m_face = std::make_unique<IslandFace>(m_preferences, theme);
    m_face->setLayout(warmUpLayout());
    update();
}

void IslandWarmUpFace::setLook(int look)
{
    if (look == m_look) return;
    m_look = look;
    update();
}

void IslandWarmUpFace::setShell(const QSizeF& shell)
{
    if (shell == m_shell) return;
    m_shell = shell;
    update();
}

void IslandWarmUpFace::setOpen(const QSizeF& open)
{
    if (open == m_open) return;
    m_open = open;
    update();
}

void IslandWarmUpFace::update()
{
    emit inputChanged();
    if (!m_face) return;
    const auto look = static_cast<Look>(m_look);
    const bool opened = look == Look::open || look == Look::openWithContent;
    const ActivityLayout layout = warmUpLayout();
    IslandFrame::Input in;
    in.expanded = opened;
    in.priming = look == Look::primed;
    in.activityVisible = look == Look::wings;
    // The bar in every look but the first: over a notch the default style draws it without an activity.
    in.hasNotch = look != Look::handle;
    in.wing = layout.wing();
    in.shell = size(m_shell);
    in.open = size(m_open);
    in.layoutCard = layout.cardShape();
    m_face->setFrame(in);
    m_face->setPanelOpen(opened);
    m_face->setContentVisible(look == Look::openWithContent);
    m_face->setAwaitingPermission(look == Look::openWithContent);
}

}  // namespace skerrow
