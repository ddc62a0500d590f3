#pragma once
#include <QString>

// A client folder that other accounts may write to, without the sticky bit that keeps them from
// removing or renaming what others put there. Such a folder is still used (the official client
// often runs under an account of its own), but whoever can write there could remove a night's
// files or put something of their own in their place, and the operator should know.
class ClientFolderRisk {
public:
    // The Turkish notice for the operator, naming the folder and why it is risky; empty when the
    // folder is safe enough or cannot be examined. clientName is "AKBS" or "JKBS".
    static QString notice(const QString &folder, const QString &clientName);

    // Whether a folder of this mode and group lets another account replace its entries: written
    // to by others or by a group other than the user's own, and not sticky.
    static bool isRisky(unsigned mode, bool groupIsUsersOwn);

private:
    static bool groupIsUsersOwn(unsigned groupId);
};
