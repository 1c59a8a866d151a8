#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace skerrow {

/// How an output device is connected. `virtual_` because the word is taken.
enum class AudioTransport { builtIn, bluetooth, usb, displayPort, hdmi, airPlay, aggregate, virtual_, other };

/// One output device of the sound server.
struct AudioOutput {
    /// The server's own number for the device, also its identity.
    std::uint32_t id = 0;
    std::string name;
    AudioTransport transport = AudioTransport::other;
    int outputChannels = 0;

    bool operator==(const AudioOutput&) const = default;

    /// The symbol drawn for a device.
    static std::string_view symbol(AudioTransport transport, std::string_view name);
    std::string_view symbol() const { return symbol(transport, name); }

    /// The devices worth offering, in the order shown: those with an output channel and a name that is more than
    /// white space, the built-in ones first, then each group by name in the locale's case-insensitive order;
    /// equal names keep their order.
    static std::vector<AudioOutput> listed(const std::vector<AudioOutput>& devices, const std::string& locale);
    /// Whether there is anything to choose between.
    static bool showsChip(const std::vector<AudioOutput>& listed) { return listed.size() > 1; }
};

/// What the sound server says of an output: the module that made it, its properties and its active port.
struct SinkTraits {
    std::string driver;
    std::map<std::string, std::string> properties;
    std::string activePort;

    /// The connection it stands for; `other` when nothing tells.
    AudioTransport transport() const;
};

}  // namespace skerrow
