#include "Skerrow/Settings/PhonePushSectionModel.h"

#include "Skerrow/Agents/PhonePushService.h"

namespace skerrow {

PhonePushSectionModel::PhonePushSectionModel(PhonePushService& service, QObject* parent)
    : QObject(parent), m_service(service)
{
    connect(&m_service, &PhonePushService::credentialsChanged, this, &PhonePushSectionModel::storedChanged);
    connect(&m_service, &PhonePushService::lastResultChanged, this, &PhonePushSectionModel::storedChanged);
    // The credentials are read from the store once, on a thread of the service's: the section that came first
    // takes them when they arrive.
    connect(&m_service, &PhonePushService::credentialsLoadedChanged, this, &PhonePushSectionModel::load);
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
    if (field == value) return;
    field = std::move(value);
    emit fieldsChanged();
}

void PhonePushSectionModel::setMark(const QString& mark)
{
    if (m_mark == mark) return;
    m_mark = mark;
    emit markChanged();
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
    setMark(credentials && m_service.save(credentials) ? QStringLiteral("saved") : QStringLiteral("invalid"));
}

void PhonePushSectionModel::remove()
{
    setMark(m_service.save(std::nullopt) ? QString() : QStringLiteral("invalid"));
    load();
}

void PhonePushSectionModel::test() { m_service.test(); }

void PhonePushSectionModel::generateTopic() { setTopic(QString::fromStdString(PhonePush::randomTopic())); }

QString PhonePushSectionModel::delayLabel(double storedDelay) const
{
    return QString::fromStdString(phonePushDelayLabel(storedDelay));
}

}  // namespace skerrow
