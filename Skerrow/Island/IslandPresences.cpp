/*
 * Keeps a panel for each presence the layout asks for, and moves the island to a panel's screen
 * when the pointer rests on it or clicks it. update matches m_shown to the wanted presences; the
 * panels' callbacks carry their screen key into entered, exited and clicked. Those lead to
 * moveIsland, directly or through a delayed call whose cancel action sits in m_dwell under the
 * same key. moveIsland asks the placer's screenHost for the next step and schedules itself again
 * while the island has to wait or close. A granted move lays the windows out again before the
 * island opens.
 */
#include "Skerrow/Island/IslandPresences.h"

#include "Skerrow/Island/IslandFace.h"
#include "Skerrow/Island/IslandModel.h"
#include "Skerrow/Island/IslandPaths.h"
#include "Skerrow/Island/PresencePanel.h"
#include "Skerrow/Platform/X11WindowHints.h"
#include "SkerrowKit/Island/CutoutShape.h"
#include "SkerrowKit/Island/IslandBehavior.h"
#include "SkerrowKit/Island/NoNotchBarStyle.h"
#include "SkerrowKit/Support/Preferences.h"

#include <QLoggingCategory>
#include <QQuickItem>

#include <algorithm>
#include <set>

namespace skerrow {
namespace {

Q_LOGGING_CATEGORY(islandLog, "com.vardel.brimlet.island", QtInfoMsg)

}  // namespace

IslandPresences::IslandPresences(Context context, QObject* parent)
    : QObject(parent),
      m_model(context.model),
      m_placer(context.placer),
      m_face(context.face),
      m_preferences(context.defaults),
      m_scheduler(std::move(context.scheduler)),
      m_relayout(std::move(context.relayout)),
      m_applyConcealment(std::move(context.applyConcealment)),
      m_pointer(std::move(context.pointer)),
      m_openedIsland(std::move(context.openedIsland))
{
    // The handle's size and border are preferences the face reads; the windows keep their outline.
    connect(&m_face, &IslandFace::changed, this, [this] {
        for (const auto& [key, shown] : m_shown) reshape(shown);
    });
}

IslandPresences::~IslandPresences()
{
    // Pending moves are cancelled before the panels they refer to go. The panels have no parent,
    // so they are deleted here.
    for (const auto& [key, cancel] : m_dwell) cancel();
    for (const auto& [key, shown] : m_shown) delete shown.panel;
}

void IslandPresences::update(const ScreenList& screens, const std::vector<std::string>& keys,
                             std::optional<std::size_t> host)
{
    // The host is an index into keys and must be within its range; moveIsland later compares
    // screens by this key.
    m_hostKey = host ? std::optional(keys[*host]) : std::nullopt;
    const PresenceLayout::Input input{
        .mode = m_placer.screen.mode,
        .dragOverride = m_placer.dragOverride,
        .hostIndex = host,
        .style = NoNotchBarStyles::fromStored(m_preferences.string(NoNotchBarStyles::storageKey)),
        .activityVisible = m_model.activityPanel(),
        .activityWing = m_model.activityWing(),
        .cutoutOverride = CutoutShapes::override(m_preferences.string(CutoutShapes::overrideKey)),
    };
    const auto wanted = PresenceLayout::presences(screens.frames, keys, input);
    std::set<std::string> wantedKeys;
    for (const Presence& presence : wanted) wantedKeys.insert(presence.key);
    // keys() returns a copy, so close can erase from m_shown during the loop.
    for (const std::string& key : this->keys()) {
        if (!wantedKeys.contains(key)) close(key);
    }

    for (const Presence& presence : wanted) {
        const QRect frame = screens.toQt(presence.frame);
        // A key that is already shown keeps its panel across passes; a panel is made just for a
        // new key.
        auto [entry, added] = m_shown.try_emplace(presence.key);
        Shown& shown = entry->second;
        if (added) {
            shown.panel = makePanel(presence.key);
            qCDebug(islandLog).nospace() << "presence " << presence.key.c_str() << " " << frame;
        }
        // Stored before reshape and showOrHide, which read the presence and the screen from the
        // entry.
        shown.presence = presence;
        shown.screen = screens.frames[presence.screen].frame;
        PresencePanel& panel = *shown.panel;
        // There is no root object when the QML failed to load, and the properties are then
        // skipped.
        if (QQuickItem* root = panel.rootObject()) {
            root->setProperty("showsHandle", presence.showsHandle);
            root->setProperty("full", presence.full);
            root->setProperty("mirror", presence.mirror);
        }
        if (panel.geometry() != frame) panel.setGeometry(frame);
        reshape(shown);
        showOrHide(shown);
    }
}

PresencePanel* IslandPresences::makePanel(const std::string& key)
{
    auto* panel = new PresencePanel();
    // A closed panel is deleted later, from the event loop, and may outlive this object; the
    // QPointer then reads null and its callbacks do nothing.
    QPointer<IslandPresences> self(this);
    panel->onEnter = [self, key] {
        if (self) self->entered(key);
    };
    panel->onExit = [self, key] {
        if (self) self->exited(key);
    };
    panel->onClick = [self, key] {
        if (self) self->clicked(key);
    };
    // Initial properties apply when the root object is created, so they have to be set before
    // setSource.
    panel->setInitialProperties({{QStringLiteral("face"), QVariant::fromValue<QObject*>(&m_face)}});
    panel->setSource(QUrl(QStringLiteral("qrc:/qt-project.org/imports/Skerrow/Island/qml/PresenceHandle.qml")));
    return panel;
}

void IslandPresences::close(const std::string& key)
{
    // The pending move goes first, so none stays behind for a screen that has lost its panel.
    cancelDwell(key);
    const auto found = m_shown.find(key);
    if (found == m_shown.end()) return;
    PresencePanel* panel = found->second.panel;
    m_shown.erase(found);
    // It may be the very panel whose click moved the island here: it goes once its event is done.
    panel->hide();
    panel->deleteLater();
}

void IslandPresences::cancelDwell(const std::string& key)
{
    const auto found = m_dwell.find(key);
    if (found == m_dwell.end()) return;
    // The action is copied out and its entry erased before the call, so the map is already up to
    // date while the action runs.
    const CancelAction cancel = found->second;
    m_dwell.erase(found);
    cancel();
}

void IslandPresences::reshape(const Shown& shown)
{
    const Presence& presence = shown.presence;
    // A window's mask is in its own coordinates, so it starts at 0, 0 and not at the frame's
    // position.
    const QRect whole(0, 0, int(presence.frame.width), int(presence.frame.height));
    // Without a compositor the transparent rest of the frame would show black.
    QRegion mask(whole);
    if (!compositorRunning()) {
        const QSizeF handle = m_face.handleSize();
        mask = IslandPaths::region(
            PresenceLayout::windowShape(presence, {handle.width(), handle.height()}, m_face.handleRadius()));
    }
    if (shown.panel->mask() != mask) shown.panel->setMask(mask);
}

void IslandPresences::entered(const std::string& key)
{
    qCDebug(islandLog, "presence entered %s", key.c_str());
    if (m_preferences.boolean(IslandBehavior::openOnHoverKey) == false) return;
    const double delay = IslandBehavior::openDelay(m_preferences.object(IslandBehavior::openDelayKey));
    // A negative delay counts as none. The move is not forced, so moveIsland checks that the
    // pointer is still on the presence when the delay ends.
    scheduleMove(key, std::max(delay, 0.0), false, 0);
}

void IslandPresences::exited(const std::string& key) { cancelDwell(key); }

void IslandPresences::clicked(const std::string& key)
{
    cancelDwell(key);
    // Forced, so neither the pointer's position nor the hover preference matters.
    moveIsland(key, true, false, 0);
}

void IslandPresences::scheduleMove(const std::string& key, double after, bool force, int tries)
{
    // emplace does not replace an existing entry, so without this the earlier move would stay
    // scheduled and the new one's cancel action would be lost.
    cancelDwell(key);
    m_dwell.emplace(key, m_scheduler->schedule(after, m_liveness.guard([this, key, force, tries] {
        moveIsland(key, force, true, tries);
    })));
}

void IslandPresences::moveIsland(const std::string& key, bool force, bool retry, int tries)
{
    // The pending move of the screen, if any, is the one running now.
    m_dwell.erase(key);
    if (m_placer.dragging) return;
    PresencePanel* presence = panel(key);
    if (!presence || !presence->isVisible()) return;
    // The frame grows by one pixel on each side so that a pointer on its very edge counts: a frame
    // covering x 100 to 149 accepts 99 to 150.
    if (!force && !presence->geometry().adjusted(-1, -1, 1, 1).contains(m_pointer())) return;

    const double now = m_placer.uptime();
    const bool islandOpen = m_model.panelOpen() || m_model.expanded();
    switch (m_placer.screenHost.step(key, m_hostKey, islandOpen, force, now)) {
    case IslandScreenHost::MoveStep::stay: return;
    case IslandScreenHost::MoveStep::wait:
        // Tries 0 to 39 each schedule another look, so waiting ends after 40 retries of 0.25 s,
        // about 10 s. The retry is unforced, so it also ends once the pointer has left the
        // presence.
        if (retry && tries <= waitTries) scheduleMove(key, waitRetry, false, tries + 1);
        return;
    case IslandScreenHost::MoveStep::closeFirst:
        // The close and the unpinning are requested on the first try alone; later tries just look
        // again whether the island has closed.
        if (tries == 0) {
            m_model.intent().close();
            m_model.setPinned(false);
        }
        // Tries 0 to 19 schedule another look, 20 in all at 0.1 s, so the move is given up after
        // about 2 s. These retries stay forced, so the pointer may leave meanwhile.
        if (tries > closeTries) return;
        scheduleMove(key, closeRetry, true, tries + 1);
        return;
    case IslandScreenHost::MoveStep::move: break;
    }
    // The new screen is recorded before the relayout so that the layout can take it into account.
    // Opening comes last, when the windows have been placed.
    m_placer.screenHost.used(key, now);
    qCDebug(islandLog, "moved to %s", key.c_str());
    m_relayout();
    m_applyConcealment();
    m_openedIsland();
    m_model.setHovering(true);
    m_model.intent().open();
}

void IslandPresences::conceal(std::function<bool(const Rect& screen)> hides)
{
    // The predicate is called without a check, so it must not be an empty function. It is kept
    // because update asks it again on later passes.
    m_hides = std::move(hides);
    for (const auto& [key, shown] : m_shown) showOrHide(shown);
}

void IslandPresences::showOrHide(const Shown& shown)
{
    if (!m_hides(shown.screen)) {
        // present() is skipped for a visible panel, since this runs on every pass.
        if (!shown.panel->isVisible()) shown.panel->present();
        return;
    }
    // A hidden presence never moves the island.
    cancelDwell(shown.presence.key);
    shown.panel->hide();
}

PresencePanel* IslandPresences::panel(const std::string& key) const
{
    const auto found = m_shown.find(key);
    return found == m_shown.end() ? nullptr : found->second.panel;
}

std::vector<std::string> IslandPresences::keys() const
{
    std::vector<std::string> out;
    for (const auto& [key, shown] : m_shown) out.push_back(key);
    return out;
}

}  // namespace skerrow
