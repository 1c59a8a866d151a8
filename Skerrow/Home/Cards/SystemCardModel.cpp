/*
 * Runs the sampling loop of the card and turns its results into text, fractions and maps for QML.
 * `setOpen()` and `setWatching()` both end in `update()`, which starts or stops the loop when
 * their combined condition flips. Each `step()` samples, signals and schedules the next one, whose
 * cancel action waits in `m_cancelStep`. Accessories take a slower path: they are read on a pool
 * thread, come back through `setReadings()` and have their own signal.
 */
#include "Skerrow/Home/Cards/SystemCardModel.h"

#include "SkerrowKit/Features/Home/SystemCardLayout.h"
#include "SkerrowKit/Support/Localization.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace skerrow {
namespace {

QString valueText(std::optional<double> percent)
{
    return QString::fromStdString(SystemCardLayout::valueText(percent));
}

// A load of 43 gives 0.43.
double fill(std::optional<double> percent) { return percent ? SystemStats::clamped(*percent) / 100 : 0; }

}  // namespace

SystemCardModel::SystemCardModel(Context context, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_sampler(m_context.readers)
{
}

SystemCardModel::~SystemCardModel()
{
    if (m_cancelStep) m_cancelStep();
}

void SystemCardModel::setOpen(bool open)
{
    if (open == m_open) return;
    m_open = open;
    update();
}

void SystemCardModel::setWatching(QObject* view, bool watching)
{
    if (!view) return;
    // Only the first report of a view connects, so repeated ones never stack up connections. The
    // erase below pairs with it in the same way.
    if (watching && m_watching.insert(view).second) {
        connect(view, &QObject::destroyed, this, [this, view] { setWatching(view, false); });
    } else if (!watching && m_watching.erase(view) > 0) {
        disconnect(view, &QObject::destroyed, this, nullptr);
    }
    update();
}

void SystemCardModel::update()
{
    const bool run = m_open && !m_watching.empty();
    // A second card coming on screen, or one of two leaving, changes nothing here, so the running
    // graph is not restarted.
    if (run == m_running) return;
    m_running = run;
    // The member is emptied before the cancel runs, so the spent action cannot be called again.
    if (m_cancelStep) std::exchange(m_cancelStep, nullptr)();
    if (run) {
        m_sampler.restart();
        // Back to 0 so that the first step of the run reads the accessories.
        m_count = 0;
        step();
    }
    emit samplingChanged();
}

void SystemCardModel::step()
{
    m_sampler.sample();
    // True at counts 0, 15 and 30, which at one step every 2 seconds is about every 30 seconds.
    if (m_count % accessoryEvery == 0) refreshAccessories();
    ++m_count;
    emit changed();
    m_cancelStep = m_context.scheduler.schedule(interval, m_alive.guard([this] {
        // This action has fired, so there is nothing left to cancel until `step()` schedules the
        // next.
        m_cancelStep = nullptr;
        step();
    }));
}

void SystemCardModel::refreshAccessories()
{
    const bool enabled = m_context.bluetoothEnabled && m_context.bluetoothEnabled();
    if (!enabled || !m_context.readAccessories) {
        // With the feed off or absent the list is emptied, so old battery levels do not stay on
        // the card.
        setReadings({});
        return;
    }
    // The answer comes back on the main thread, to this model if it is still there.
    QThreadPool::globalInstance()->start([read = m_context.readAccessories, model = QPointer<SystemCardModel>(this)] {
        // This runs on a pool thread and uses only the copied reader, never the model.
        std::vector<AccessoryReading> readings = read();
        // Posted to the application object because the model may be gone by now; the guarded
        // pointer is tested only once the call arrives.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [model, readings = std::move(readings)]() mutable {
            if (model) model->setReadings(std::move(readings));
        });
    });
}

void SystemCardModel::setReadings(std::vector<AccessoryReading> readings)
{
    // Equal readings send no signal, so a routine read that finds nothing new does not rebuild the
    // list in the view.
    if (readings == m_readings) return;
    m_readings = std::move(readings);
    emit accessoriesChanged();
}

QVariantMap SystemCardModel::layout(double width, double height, bool hasAccessories) const
{
    const auto layout = SystemCardLayout::of(width, height, hasAccessories);
    return {
        {QStringLiteral("compact"), layout.compact},         {QStringLiteral("bars"), layout.bars},
        {QStringLiteral("accessories"), layout.accessories}, {QStringLiteral("graph"), layout.graph},
        {QStringLiteral("spacing"), layout.spacing},         {QStringLiteral("padding"), layout.padding},
    };
}

QString SystemCardModel::cpuText() const { return valueText(m_sampler.cpu()); }
QString SystemCardModel::memoryText() const { return valueText(m_sampler.memory()); }
QString SystemCardModel::diskText() const { return valueText(m_sampler.disk()); }
double SystemCardModel::cpuFill() const { return fill(m_sampler.cpu()); }
double SystemCardModel::memoryFill() const { return fill(m_sampler.memory()); }
double SystemCardModel::diskFill() const { return fill(m_sampler.disk()); }

QList<double> SystemCardModel::history() const
{
    // `history()` returns a reference, so both iterators belong to the same vector.
    return QList<double>(m_sampler.history().begin(), m_sampler.history().end());
}

QVariantList SystemCardModel::accessories() const
{
    QVariantList list;
    for (const AccessoryReading& reading : m_readings) {
        // The order is that of the readings as they came; this only cuts the list.
        if (list.size() == SystemCardLayout::accessoryLimit) break;
        list.append(QVariantMap{
            {QStringLiteral("address"), QString::fromStdString(reading.address)},
            {QStringLiteral("name"), QString::fromStdString(reading.name)},
            {QStringLiteral("level"), QString::number(reading.percent) + QLatin1Char('%')},
            {QStringLiteral("low"), reading.isLow()},
        });
    }
    return list;
}

QString SystemCardModel::title() const { return QString::fromStdString(L("Sistema")); }
QString SystemCardModel::memoryTitle() const { return QString::fromStdString(L("Memória")); }
QString SystemCardModel::diskTitle() const { return QString::fromStdString(L("Disco")); }
// Raised after the translation, so the catalogue key keeps its own case.
QString SystemCardModel::accessoriesTitle() const { return QString::fromStdString(L("Acessórios")).toUpper(); }
QString SystemCardModel::graphLabel() const { return QString::fromStdString(L("Histórico de CPU")); }

}  // namespace skerrow
