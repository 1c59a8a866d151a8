#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace skerrow {

class LocalModelServer;
class PreferencesStore;

/// A model server's section of the "Geral" page, the assistant's or dictation's: the server's address, the consent a
/// server off this computer needs, the model chosen from the server's list, and "Testar", which says what answered.
/// It writes the server's three preferences; the server reads them back. The server is asked once when the page
/// opens, so its list is there.
class LocalModelSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the General page makes it")
    /// The address as stored, or the default one.
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString defaultAddress READ defaultAddress CONSTANT)
    /// The address written is off this computer, or the consent is on: the switch shows.
    Q_PROPERTY(bool remoteShown READ remoteShown NOTIFY changed)
    Q_PROPERTY(bool remote READ remote NOTIFY changed)
    /// "" (the first of the list) then the server's models, and their titles; a chosen model the server does not
    /// list stays, marked.
    Q_PROPERTY(QStringList modelChoices READ modelChoices NOTIFY changed)
    Q_PROPERTY(QStringList modelTitles READ modelTitles NOTIFY changed)
    Q_PROPERTY(int modelIndex READ modelIndex NOTIFY changed)
    /// A test is on its way.
    Q_PROPERTY(bool testing READ testing NOTIFY changed)
    /// What the last test found; empty before one.
    Q_PROPERTY(QString report READ report NOTIFY changed)

public:
    LocalModelSectionModel(PreferencesStore& store, LocalModelServer& server, QObject* parent = nullptr);

    QString address() const;
    QString defaultAddress() const;
    bool remoteShown() const;
    bool remote() const;
    QStringList modelChoices() const;
    QStringList modelTitles() const;
    int modelIndex() const;
    bool testing() const { return m_testing; }
    QString report() const { return m_report; }

    /// Stores the address as written; an empty one goes back to the default.
    Q_INVOKABLE void setAddress(const QString& address);
    Q_INVOKABLE void setRemote(bool on);
    Q_INVOKABLE void chooseModel(int index);
    /// Stores the address as written, then asks the server; `report` tells what answered.
    Q_INVOKABLE void test(const QString& address);

signals:
    void changed();

private:
    void probed();

    PreferencesStore& m_store;
    LocalModelServer& m_server;
    bool m_testing = false;
    QString m_report;
};

}  // namespace skerrow
