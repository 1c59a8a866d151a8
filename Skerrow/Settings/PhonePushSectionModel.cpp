/*
 * Keeps an editable copy of the service's credentials in m_fields, which typing changes and only
 * save() hands over. Saving and removing both end in a mark, a name with a text, that tells the
 * page how it went. The copy is filled again when the service's credentials arrive and after a
 * removal, replacing whatever was typed.
 */
#include "Skerrow/Settings/PhonePushSectionModel.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {

PhonePushSectionModel::PhonePushSectionModel(PhonePushService& service, QObject* parent)
    : QObject(parent), m_service(service)
{
    connect(&m_service, &PhonePushService::credentialsChanged, this, &PhonePushSectionModel::storedChanged);
    connect(&m_service, &PhonePushService::lastResultChanged, this, &PhonePushSectionModel::storedChanged);
    // The credentials are read from the store once, on a thread of the service's: the section that came first
    // takes them when they arrive.
    connect(&m_service, &PhonePushService::credentialsLoadedChanged, this, &PhonePushSectionModel::load);
    // Covers credentials that had arrived before the connection above was made.
    load();
}

void PhonePushSectionModel::setProvider(int provider)
{
    if (m_fields.provider == provider) return;
    m_fields.provider = provider;
    emit fieldsChanged();
}

void PhonePushSectionModel::setField(std::string& field, const QString& text)
{
    std::string value = text.toStdString();
    // An unchanged value emits nothing, so a field that writes back what it was just given doesn't
    // start another round.
    if (field == value) return;
    field = std::move(value);
    emit fieldsChanged();
}

void PhonePushSectionModel::setMark(const QString& mark, const QString& text)
{
    if (m_mark == mark && m_markText == text) return;
    m_mark = mark;
    m_markText = text;
    emit markChanged();
}

void PhonePushSectionModel::setMark(PhonePushService::Saved outcome, bool removing)
{
    using Saved = PhonePushService::Saved;
    // The keyring's trouble is never the user's input: it says that nothing changed, and why.
    const std::string unchanged = L(removing ? "Nada foi apagado." : "Nada foi salvo.");
    switch (outcome) {
    case Saved::saved:
        // A successful removal clears the mark instead of showing one.
        setMark(removing ? QString() : QStringLiteral("saved"), removing ? QString() : qtext(L("Salvo")));
        return;
    case Saved::invalid: setMark(QStringLiteral("invalid"), qtext(L("Dados inválidos"))); return;
    case Saved::storeUnavailable:
        setMark(QStringLiteral("unavailable"),
                qtext(L("O chaveiro do sistema não está rodando ou está trancado.") + " " + unchanged));
        return;
    case Saved::storeFailed:
        setMark(QStringLiteral("failed"), qtext(L("O chaveiro do sistema recusou a mudança.") + " " + unchanged));
        return;
    }
}

bool PhonePushSectionModel::hasCredentials() const { return m_service.credentials().has_value(); }

QString PhonePushSectionModel::lastResult() const { return m_service.lastResult(); }

void PhonePushSectionModel::load()
{
    m_fields.load(m_service.credentials());
    emit fieldsChanged();
}

void PhonePushSectionModel::save()
{
    const auto credentials = m_fields.current();
    // Incomplete or wrong fields are marked invalid without calling the service, because saving an
    // empty value is how remove() deletes the credentials.
    setMark(credentials ? m_service.save(credentials) : PhonePushService::Saved::invalid, false);
}

void PhonePushSectionModel::remove()
{
    setMark(m_service.save(std::nullopt), true);
    // Runs whatever the outcome, so the fields show what the service holds now: after a refused
    // removal, that may still be the credentials.
    load();
}

void PhonePushSectionModel::test() { m_service.test(); }

void PhonePushSectionModel::generateTopic() { setTopic(QString::fromStdString(PhonePush::randomTopic())); }

QString PhonePushSectionModel::delayLabel(double storedDelay) const
{
    return QString::fromStdString(phonePushDelayLabel(storedDelay));
}

}  // namespace skerrow
