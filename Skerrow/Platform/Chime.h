#pragma once

#include <memory>
#include <string>

namespace skerrow {

/// A short sound through the desktop's event sounds (the sound theme's "complete", or another event of the theme,
/// such as "camera-shutter"). Plays nothing, and says nothing, where there is no sound server or no such sound; the
/// server is first asked at the first play.
class Chime {
public:
    explicit Chime(std::string eventID = "complete", std::string description = "Tarefa concluída");
    ~Chime();
    Chime(const Chime&) = delete;
    Chime& operator=(const Chime&) = delete;

    void play();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

}  // namespace skerrow
