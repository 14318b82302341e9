#pragma once
// The application folder ("Talverin/Zorvane4" in the user's data folder) and
// the folders start-up makes in it.
#include <QString>

namespace AppFolder {

// The application folder; "" when the data folder cannot be located.
QString path();

// Creates the application folder and, only if that worked, its Logs, Profiles
// and Rules folders. False with *error (the first failure) when any of them
// could not be made; start-up then alerts and quits.
bool createFolders(QString* error);

} // namespace AppFolder
