/*
 * Tells a click from a drag over one press, move, release sequence. The origin kept by press arms
 * the gesture, move turns it into a drag, and release hands over the samples and clears the state.
 */
#include "SkerrowKit/Island/DockDragGesture.h"

#include <algorithm>
#include <cmath>

namespace skerrow {

void DockDragGesture::press(Point mouse, const Rect& panelFrame, const Rect& islandRect, bool islandOpen, double t)
{
    m_origin.reset();
    m_dragging = false;
    m_samples.clear();
    // An open island is never dragged.
    if (islandOpen || !islandRect.contains(mouse)) return;
    m_origin = Origin{mouse, panelFrame};
    m_samples.push_back({t, mouse});
}

std::optional<DockDragGesture::Move> DockDragGesture::move(Point mouse, double t)
{
    if (!m_origin) return std::nullopt;
    const double dx = mouse.x - m_origin->mouse.x;
    const double dy = mouse.y - m_origin->mouse.y;
    Move move;
    if (!m_dragging) {
        // An offset of (6, 0) is still a click. Once dragging, this test is skipped, so returning
        // near the origin keeps moving the panel.
        if (std::hypot(dx, dy) <= clickSlop) return std::nullopt;
        m_dragging = true;
        move.began = true;
    }
    m_samples.push_back({t, mouse});
    std::erase_if(m_samples, [t](const DockDrag::Sample& sample) { return t - sample.t > sampleSpan; });
    // Offsets count from the press, not the previous move, so errors do not add up.
    move.frame = {m_origin->frame.x + dx, m_origin->frame.y + dy, m_origin->frame.width, m_origin->frame.height};
    return move;
}

std::optional<std::vector<DockDrag::Sample>> DockDragGesture::release(Point mouse, double t)
{
    const bool wasDragging = m_dragging;
    std::vector<DockDrag::Sample> samples = std::move(m_samples);
    m_origin.reset();
    m_dragging = false;
    m_samples.clear();
    if (!wasDragging) return std::nullopt;
    samples.push_back({t, mouse});
    return samples;
}

}  // namespace skerrow
