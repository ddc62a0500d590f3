#pragma once

class Database;

// The settings of notifying after a save, from the settings row: whether a save writes its
// facility's file by itself, how long it waits for further saves to travel in the same file,
// and after how many minutes an unnotified present guest is named as late.
struct InstantSettings {
    static constexpr int kDefaultDelaySeconds = 60;
    static constexpr int kDefaultAlarmMinutes = 30;

    bool enabled = true;
    int delaySeconds = kDefaultDelaySeconds;
    int alarmMinutes = kDefaultAlarmMinutes;

    // NULL or a negative number reads as the default. Throws the engine's error.
    static InstantSettings read(Database &db);
};
