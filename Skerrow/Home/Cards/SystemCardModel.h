#pragma once

#include "Skerrow/Home/Cards/SystemSampler.h"
#include "SkerrowKit/Features/Bluetooth/AccessoryReading.h"
#include "SkerrowKit/Support/Scheduling.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <vector>

namespace skerrow {

/// The system card of the Home grid: CPU, memory and disk load, a CPU graph and the accessories' batteries. It
/// samples every 2 seconds while the island is open and a card is on screen, nothing otherwise; each opening
/// starts the graph anew.
class SystemCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composition root makes the system card model.")

    /// "43%", or an en dash for no value.
    Q_PROPERTY(QString cpuText READ cpuText NOTIFY changed)
    Q_PROPERTY(QString memoryText READ memoryText NOTIFY changed)
    Q_PROPERTY(QString diskText READ diskText NOTIFY changed)
    /// The bars' fill, 0 to 1; 0 for no value.
    Q_PROPERTY(double cpuFill READ cpuFill NOTIFY changed)
    Q_PROPERTY(double memoryFill READ memoryFill NOTIFY changed)
    Q_PROPERTY(double diskFill READ diskFill NOTIFY changed)
    /// The CPU percentages of the graph, oldest first.
    Q_PROPERTY(QList<double> history READ history NOTIFY changed)
    /// The first three readings, lowest level first, each with address, name, level ("15%") and low.
    Q_PROPERTY(QVariantList accessories READ accessories NOTIFY accessoriesChanged)
    Q_PROPERTY(bool sampling READ sampling NOTIFY samplingChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString memoryTitle READ memoryTitle CONSTANT)
    Q_PROPERTY(QString diskTitle READ diskTitle CONSTANT)
    Q_PROPERTY(QString accessoriesTitle READ accessoriesTitle CONSTANT)
    Q_PROPERTY(QString graphLabel READ graphLabel CONSTANT)

public:
    static constexpr double interval = 2;
    /// The accessories are read on the first sample of a run and every 15th after it.
    static constexpr int accessoryEvery = 15;

    struct Context {
        Scheduling& scheduler;
        SystemSampler::Readers readers;
        /// The Bluetooth feed's switch.
        std::function<bool()> bluetoothEnabled;
        /// Blocking, so it runs on the thread pool; none while there is no feed to read.
        std::function<std::vector<AccessoryReading>()> readAccessories;
    };

    explicit SystemCardModel(Context context, QObject* parent = nullptr);
    ~SystemCardModel() override;

    /// The island is open.
    void setOpen(bool open);
    /// A card's view says whether it is on screen; a view that goes away stops watching.
    Q_INVOKABLE void setWatching(QObject* view, bool watching);
    /// compact, bars, accessories, graph, spacing and padding for a card of that size.
    Q_INVOKABLE QVariantMap layout(double width, double height, bool hasAccessories) const;

    QString cpuText() const;
    QString memoryText() const;
    QString diskText() const;
    double cpuFill() const;
    double memoryFill() const;
    double diskFill() const;
    QList<double> history() const;
    QVariantList accessories() const;
    bool sampling() const { return m_running; }
    QString title() const;
    QString memoryTitle() const;
    QString diskTitle() const;
    QString accessoriesTitle() const;
    QString graphLabel() const;

signals:
    void changed();
    void accessoriesChanged();
    void samplingChanged();

private:
    void update();
    void step();
    void refreshAccessories();
    void setReadings(std::vector<AccessoryReading> readings);

    Context m_context;
    SystemSampler m_sampler;
    Liveness m_alive;
    CancelAction m_cancelStep;
    bool m_running = false;
    bool m_open = false;
    std::set<QObject*> m_watching;
    int m_count = 0;
    std::vector<AccessoryReading> m_readings;
};

}  // namespace skerrow
