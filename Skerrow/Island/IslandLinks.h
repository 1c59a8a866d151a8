/*
 * Turns one parsed link command into work on the island, its activities, the timer and the
 * stay-awake service, with a private overload for each kind of command. The object keeps
 * references alone and owns nothing, so what it was given must outlive it; IslandModel builds one
 * for the length of a single handle call.
 */
#pragma once

#include "SkerrowKit/Island/URLCommand.h"
#include "SkerrowKit/Support/UserFolders.h"

namespace skerrow {

class IslandActivities;
class IslandModel;
class StayAwakeService;
class TimerService;

/// Carries out a "brimlet:" link on the island and on the services the link names.
class IslandLinks {
public:
    IslandLinks(IslandModel& island, IslandActivities& activities, TimerService& timer, StayAwakeService& stayAwake,
                const UserFolders& folders)
        : m_island(island), m_activities(activities), m_timer(timer), m_stayAwake(stayAwake), m_folders(folders)
    {
    }

    void handle(const URLCommand& command);

private:
    void carryOut(const URLCommand::Open& open);
    void carryOut(const URLCommand::TimerStart& start);
    void carryOut(const URLCommand::Awake& awake);
    void carryOut(const URLCommand::Note& note);
    void carryOut(const URLCommand::Focus& focus);
    void carryOut(const URLCommand::Hide& hide);
    // These commands are told apart by type alone, so the parameter has no name.
    void carryOut(const URLCommand::TimerStop&);
    void carryOut(const URLCommand::Close&);
    void carryOut(const URLCommand::Show&);
    void carryOut(const URLCommand::Toggle&);

    IslandModel& m_island;
    IslandActivities& m_activities;
    TimerService& m_timer;
    StayAwakeService& m_stayAwake;
    const UserFolders& m_folders;
};

}  // namespace skerrow
