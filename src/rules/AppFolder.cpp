/*
 * Gets the application folder from Constants and creates it before its subfolders, stopping at the
 * first failure so that the reason handed back belongs to that step.
 */
#include "rules/AppFolder.h"

#include "engine/Constants.h"

namespace AppFolder {

QString path()
{
    return Constants::getAppPath();
}

bool createFolders(QString* error)
{
    QString reason;
    bool ok = Constants::createApplicationUsersFolder(QString(), &reason);
    if (ok) {
        for (const char* sub : {"Logs", "Profiles", "Rules"}) {
            if (!Constants::createApplicationUsersFolder(QString::fromLatin1(sub), &reason)) {
                ok = false;
                break;
            }
        }
    }
    if (!ok && error)
        *error = reason;
    return ok;
}

} // namespace AppFolder
