#pragma once

namespace skerrow {

/// The lifecycle every feature service shares, so the module pass drives them all the same way: started while
/// its module is on, suspended or stopped when it goes off.
class Service {
public:
    /// Begins the service's work; a started service ignores it.
    virtual void start() = 0;
    /// Pauses the work so that `start()` resumes it; for most services the same as stopping.
    virtual void suspend() { stop(); }
    /// Ends the work and withdraws what the service reports; a stopped service ignores it.
    virtual void stop() = 0;

protected:
    ~Service() = default;
};

}  // namespace skerrow
