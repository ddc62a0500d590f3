#pragma once
#include <QString>

// A record cannot be deleted while another desk saves a record that belongs to it: a room while
// a stay is saved into it, a facility while a room is added to it. The register has no foreign
// keys (a moved register may hold stays of rooms long gone), so the guard is a trigger: a row
// inserted, or moved to another master, takes a share lock on its master's row until the save
// commits, and is refused when the master is no longer there. The deleting desk locks the
// master for update before it counts the dependents (TableLinks::lockForDeletion), so of a
// deletion and a save that race, one waits for the other and sees what it did: either the
// master stays and the row is saved, or the master goes and the save is refused. Never a stay of
// a deleted room.
class ServerLinkGuards {
public:
    // Raised to the saving desk when the stay's room, or the room's facility, was deleted.
    static const QString kRoomGone;
    static const QString kFacilityGone;

    static QString creationText();
};
