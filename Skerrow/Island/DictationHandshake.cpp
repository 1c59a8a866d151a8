#include "Skerrow/Island/DictationHandshake.h"

#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {
/// How long the warning that nobody could take a dictation request stays.
constexpr double warningTime = 5;
/// How long the Sessions tab has to take a request before the warning shows.
constexpr double takeTime = 0.6;
}  // namespace

DictationHandshake::DictationHandshake(std::shared_ptr<Scheduling> scheduler, std::function<Date()> now,
                                       QObject* parent)
    : QObject(parent), m_scheduler(std::move(scheduler)), m_now(std::move(now))
{
}

void DictationHandshake::request()
{
    m_request.request(m_now());
    emit requested();
    m_scheduler->schedule(takeTime, m_liveness.guard([this] {
        if (m_request.consume(m_now())) notice();
    }));
}

void DictationHandshake::notice()
{
    setWarning(QString::fromStdString(
        L("Não dá para ouvir agora: a aba Agentes precisa de uma sessão ativa com o Claude Code conectado.")));
    m_scheduler->schedule(warningTime, m_liveness.guard([this] { setWarning({}); }));
}

void DictationHandshake::setWarning(const QString& warning)
{
    if (warning == m_warning) return;
    m_warning = warning;
    emit warningChanged(m_warning);
}

}  // namespace skerrow
