#pragma once

#include "SkerrowKit/Support/Date.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace skerrow {

class PreferencesStore;

/// The "Aparência" page: the season look and the line that names it, the island's size and the open island's
/// background with its picture. Pickers show the reading of the stored text that the island itself makes and
/// write only a choice the user makes; the look's feature switches bind their keys directly.
class AppearancePaneModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings window makes it")
    Q_PROPERTY(QStringList seasonTitles READ seasonTitles CONSTANT)
    Q_PROPERTY(int seasonIndex READ seasonIndex NOTIFY preferencesChanged)
    Q_PROPERTY(QString seasonStatus READ seasonStatus NOTIFY preferencesChanged)
    /// The snow switch only while the Christmas look is worn.
    Q_PROPERTY(bool showsSnow READ showsSnow NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList sizeTitles READ sizeTitles CONSTANT)
    Q_PROPERTY(int sizeIndex READ sizeIndex NOTIFY preferencesChanged)
    Q_PROPERTY(QStringList backgroundTitles READ backgroundTitles CONSTANT)
    Q_PROPERTY(int backgroundIndex READ backgroundIndex NOTIFY preferencesChanged)
    /// The picture row, while "Imagem" is the stored style.
    Q_PROPERTY(bool showsImage READ showsImage NOTIFY preferencesChanged)
    Q_PROPERTY(QString imageCaption READ imageCaption NOTIFY preferencesChanged)

public:
    struct Context {
        PreferencesStore& store;
        std::function<Date()> clock;
        /// Lets the user pick a picture and stores it as the background, or changes nothing.
        std::function<void()> chooseImage;
    };

    explicit AppearancePaneModel(Context context, QObject* parent = nullptr);

    QStringList seasonTitles() const;
    int seasonIndex() const;
    QString seasonStatus() const;
    bool showsSnow() const;
    QStringList sizeTitles() const;
    int sizeIndex() const;
    QStringList backgroundTitles() const;
    int backgroundIndex() const;
    bool showsImage() const;
    QString imageCaption() const;

    Q_INVOKABLE void chooseSeason(int index);
    Q_INVOKABLE void chooseSize(int index);
    Q_INVOKABLE void chooseBackground(int index);
    Q_INVOKABLE void chooseImage();

signals:
    void preferencesChanged();

private:
    Context m_context;
};

}  // namespace skerrow
