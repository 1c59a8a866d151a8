#pragma once

#include <memory>

namespace skerrow {

/// A short chime through the desktop's event sounds (the sound theme's "complete"). Plays nothing, and says
/// nothing, where there is no sound server or no such sound.
class Chime {
public:
    Chime();
    ~Chime();
    Chime(const Chime&) = delete;
    Chime& operator=(const Chime&) = delete;

    void play();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}  // namespace skerrow
