#include "Skerrow/Platform/Chime.h"

#include "Skerrow/Platform/CanberraLibrary.h"

#include <QLoggingCategory>

namespace skerrow {

namespace {
Q_LOGGING_CATEGORY(chimeLog, "com.vardel.brimlet.chime")
}  // namespace

struct Chime::Context {
    ca_context* context = nullptr;
    bool tried = false;
    std::string eventID;
    std::string description;
};

Chime::Chime(std::string eventID, std::string description) : m_context(std::make_unique<Context>())
{
    m_context->eventID = std::move(eventID);
    m_context->description = std::move(description);
}

Chime::~Chime()
{
    if (m_context->context) CanberraLibrary::get().context_destroy(m_context->context);
}

void Chime::play()
{
    const CanberraLibrary& canberra = CanberraLibrary::get();
    if (!m_context->tried) {
        // The sound server is asked for at the first chime, not when the app starts.
        m_context->tried = true;
        if (!canberra.error.empty()) qCWarning(chimeLog) << canberra.error.c_str();
        else if (canberra.context_create(&m_context->context) != CA_SUCCESS) m_context->context = nullptr;
    }
    if (!m_context->context) return;
    // Each play replaces the one before; a failure plays nothing.
    canberra.context_cancel(m_context->context, 1);
    canberra.context_play(m_context->context, 1, CA_PROP_EVENT_ID, m_context->eventID.c_str(),
                          CA_PROP_EVENT_DESCRIPTION, m_context->description.c_str(), nullptr);
}

}  // namespace skerrow
