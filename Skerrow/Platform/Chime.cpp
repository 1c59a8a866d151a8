#include "Skerrow/Platform/Chime.h"

#include <canberra.h>

namespace skerrow {

struct Chime::Context {
    ca_context* context = nullptr;
};

Chime::Chime() : m_context(std::make_unique<Context>())
{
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
    ca_context_play(m_context->context, 1, CA_PROP_EVENT_ID, "complete", CA_PROP_EVENT_DESCRIPTION,
                    "Tarefa concluída", nullptr);
}

}  // namespace skerrow
