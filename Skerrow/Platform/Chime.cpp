#include "Skerrow/Platform/Chime.h"

#include <canberra.h>

namespace skerrow {

struct Chime::Context {
    ca_context* context = nullptr;
    std::string eventID;
    std::string description;
};

Chime::Chime(std::string eventID, std::string description) : m_context(std::make_unique<Context>())
{
    m_context->eventID = std::move(eventID);
    m_context->description = std::move(description);
    if (ca_context_create(&m_context->context) != CA_SUCCESS) m_context->context = nullptr;
}

Chime::~Chime()
{
    if (m_context->context) ca_context_destroy(m_context->context);
}

void Chime::play()
{
    if (!m_context->context) return;
    // Each play replaces the one before; a failure plays nothing.
    ca_context_cancel(m_context->context, 1);
    ca_context_play(m_context->context, 1, CA_PROP_EVENT_ID, m_context->eventID.c_str(), CA_PROP_EVENT_DESCRIPTION,
                    m_context->description.c_str(), nullptr);
}

}  // namespace skerrow
