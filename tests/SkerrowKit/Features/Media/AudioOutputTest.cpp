/*
 * Checks how sound outputs are classified, ordered and drawn. The traits reported by the sound
 * server yield a transport, the transport and the device name together yield a symbol, and the
 * list puts usable devices in display order. The tables pair inputs that differ in one respect, so
 * a row shows which hint wins when two disagree.
 */
#include "SkerrowKit/Features/Media/AudioOutput.h"

#include <gtest/gtest.h>

using namespace skerrow;

namespace {

// Two channels is the usual case; a count of 0 stands for a device that cannot play.
AudioOutput device(std::uint32_t id, std::string name, AudioTransport transport, int channels = 2)
{
    return {id, std::move(name), transport, channels};
}

}  // namespace

TEST(AudioOutput, symbolOfEachKindOfDevice)
{
    // The name can outrank the transport: "AIRPODS" gets its own symbol even as a built-in device,
    // in any letter case. Bluetooth means headphones without help from the name, whereas a USB
    // device needs a word such as "Fone" and otherwise falls back to the speaker.
    const struct {
        AudioTransport transport;
        const char* name;
        const char* symbol;
    } cases[] = {
        {AudioTransport::bluetooth, "Meus AirPods Pro", "airpods"},
        {AudioTransport::builtIn, "AIRPODS", "airpods"},
        {AudioTransport::builtIn, "Alto-falantes", "laptopcomputer"},
        {AudioTransport::hdmi, "Monitor", "display"},
        {AudioTransport::displayPort, "Monitor", "display"},
        {AudioTransport::airPlay, "Sala", "airplayaudio"},
        {AudioTransport::bluetooth, "Caixa", "headphones"},
        {AudioTransport::usb, "Fone USB", "headphones"},
        {AudioTransport::usb, "Speaker", "hifispeaker"},
        {AudioTransport::aggregate, "Juntos", "hifispeaker"},
        {AudioTransport::virtual_, "Gaming Headset", "headphones"},
        {AudioTransport::other, "My Headphones", "headphones"},
    };
    for (const auto& c : cases) EXPECT_EQ(AudioOutput::symbol(c.transport, c.name), c.symbol) << c.name;
}

TEST(AudioOutput, listsDevicesThatPlayBuiltInFirstThenByName)
{
    const std::vector<AudioOutput> devices = {
        device(1, "b speaker", AudioTransport::usb),  device(2, "Z speakers", AudioTransport::builtIn),
        device(3, "A monitor", AudioTransport::hdmi), device(4, "Microfone", AudioTransport::usb, 0),
        device(5, "   ", AudioTransport::usb),        device(6, "  Leading", AudioTransport::other),
        device(7, "Same", AudioTransport::other),     device(8, "same", AudioTransport::other),
    };
    std::vector<std::uint32_t> ids;
    for (const AudioOutput& kept : AudioOutput::listed(devices, "pt_BR")) ids.push_back(kept.id);
    // Device 4 has no channels and device 5 a blank name, so both drop out. Device 2 is built in
    // and leads despite its Z. The leading spaces of device 6 put it before "A monitor", and "b
    // speaker" comes before "Same", which plain byte order would reverse.
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 6, 3, 1, 7, 8}));
    EXPECT_EQ(AudioOutput::listed(devices, "pt_BR")[1].name, "  Leading") << "the name is kept as it is";
    EXPECT_TRUE(AudioOutput::listed({}, "pt_BR").empty());
    // A single output leaves nothing to choose, so the chip needs two.
    EXPECT_FALSE(AudioOutput::showsChip({devices[0]}));
    EXPECT_TRUE(AudioOutput::showsChip({devices[0], devices[1]}));
}

TEST(AudioOutput, transportFromWhatTheSoundServerSays)
{
    using P = std::map<std::string, std::string>;
    // Each row holds the driver, the properties and the active port. A USB bus settles the matter
    // even with an analog port, but a PCI bus does not: there the port name separates HDMI,
    // DisplayPort and built-in, and "iec958" stays other. Both PipeWire rows share one driver
    // name, so only their properties tell them apart.
    const struct {
        SinkTraits traits;
        AudioTransport transport;
    } cases[] = {
        {{"module-alsa-card.c", P{{"device.bus", "usb"}}, "analog-output"}, AudioTransport::usb},
        {{"module-bluez5-device.c", P{{"device.bus", "bluetooth"}}, ""}, AudioTransport::bluetooth},
        {{"PipeWire", P{{"device.api", "bluez5"}}, ""}, AudioTransport::bluetooth},
        {{"module-alsa-card.c", P{{"device.bus", "pci"}}, "hdmi-output-0"}, AudioTransport::hdmi},
        {{"module-alsa-card.c", P{{"device.bus", "pci"}}, "[Out] DisplayPort"}, AudioTransport::displayPort},
        {{"module-alsa-card.c", P{{"device.bus", "pci"}}, "analog-output-speaker"}, AudioTransport::builtIn},
        {{"module-alsa-card.c", P{{"device.form_factor", "internal"}}, ""}, AudioTransport::builtIn},
        {{"module-raop-sink.c", P{}, ""}, AudioTransport::airPlay},
        {{"module-combine-sink.c", P{}, ""}, AudioTransport::aggregate},
        {{"module-null-sink.c", P{{"device.class", "abstract"}}, ""}, AudioTransport::virtual_},
        {{"PipeWire", P{{"factory.name", "support.null-audio-sink"}}, ""}, AudioTransport::virtual_},
        {{"module-alsa-card.c", P{{"device.bus", "pci"}}, "iec958-stereo-output"}, AudioTransport::other},
        {{}, AudioTransport::other},
    };
    // The rows have no names, so a failure prints the driver and port instead.
    for (const auto& c : cases)
        EXPECT_EQ(c.traits.transport(), c.transport) << c.traits.driver << " " << c.traits.activePort;
}
