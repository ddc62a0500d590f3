#pragma once
#include <QList>
#include <QString>

class Database;

// The facilities the plan and the statistics work on: the active ones, by name. An inactive
// facility sends no notification and is not counted.
class ActiveFacilities {
public:
    struct Entry {
        qint64 id = 0;
        QString name;
        int rooms = 0;
    };

    // The condition that keeps a statement to active facilities, on TESISLER as T.
    static constexpr const char *kActiveCondition = "T.TESISAKTIF=1";

    // Throws AppError with the engine's text.
    static QList<Entry> read(Database &db);
};
