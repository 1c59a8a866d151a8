/*
 * Turns the audio output service's state into translated text and maps that a view can bind to.
 * The device getters ask the service whenever they are read, and its change signal is passed
 * straight on so that bindings read again. A choice travels the other way, as a row number turned
 * back into a device id.
 */
#include "Skerrow/Home/Cards/OutputChipModel.h"

#include "Skerrow/Features/Media/AudioOutputService.h"
#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/Localization.h"

namespace skerrow {
namespace {

QString outputLabel(const std::string& name) { return qtext(L("Saída de áudio: %@", name)); }

}  // namespace

OutputChipModel::OutputChipModel(AudioOutputService& outputs, QObject* parent) : QObject(parent), m_outputs(outputs)
{
    connect(&m_outputs, &AudioOutputService::changed, this, &OutputChipModel::changed);
}

bool OutputChipModel::shown() const
{
    // Without a current output the chip stays hidden, even when the device list alone would show
    // it.
    return AudioOutput::showsChip(m_outputs.devices()) && m_outputs.currentOutput().has_value();
}

QString OutputChipModel::currentName() const
{
    const auto current = m_outputs.currentOutput();
    return current ? qtext(current->name) : QString();
}

QString OutputChipModel::currentSymbol() const
{
    const auto current = m_outputs.currentOutput();
    return current ? qtext(current->symbol()) : QString();
}

QString OutputChipModel::currentLabel() const
{
    const auto current = m_outputs.currentOutput();
    return current ? outputLabel(current->name) : QString();
}

QVariantList OutputChipModel::devices() const
{
    QVariantList list;
    for (const AudioOutput& device : m_outputs.devices()) {
        // Rows keep the order of the service's list, which choose() indexes.
        list.append(QVariantMap{{QStringLiteral("name"), qtext(device.name)},
                                {QStringLiteral("symbol"), qtext(device.symbol())},
                                {QStringLiteral("current"), device.id == m_outputs.current()},
                                {QStringLiteral("label"), outputLabel(device.name)}});
    }
    return list;
}

QString OutputChipModel::header() const { return qtext(L("SAÍDA")); }

void OutputChipModel::choose(int row)
{
    const auto& devices = m_outputs.devices();
    // The bounds are checked while row is still signed: with three devices 0 to 2 pass, and -1 or
    // 3 does nothing.
    if (row >= 0 && row < int(devices.size())) m_outputs.choose(devices[std::size_t(row)].id);
}

}  // namespace skerrow
