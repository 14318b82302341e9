#pragma once
// Small pieces of the system's file interface that several parts share: a
// folder joined with a name, the text of an errno, folders held open by
// descriptor, a new file of a folder under a name nobody else uses, and whether
// a name still leads to an open file.
#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

namespace SystemFiles {

// The path of `name` in `folder`, with one "/" between them: none is added to
// a folder that ends in "/", so the root "/" gives "/name". An empty folder
// gives the name alone (a name in the working folder).
QString joinPath(const QString& folder, const QString& name);

// QFile::encodeName (UTF-8), without its general converter for the common
// text with no surrogate: a run encodes a few names per item.
QByteArray encodeName(const QString& name);

// The system's text for an errno value.
QString errnoText(int e);

// The folder opened read-only as a directory (O_CLOEXEC); -1 with errno set,
// also for an empty path or one holding NUL (ENOENT).
int openFolder(const QString& path);

// A file created in the open folder as `stem` + six random letters and digits,
// never opened over anything that is there (O_CREAT | O_EXCL | O_CLOEXEC and
// `accessFlags`, such as O_WRONLY or O_RDWR); its descriptor and *name, or -1
// with errno set.
int createUniqueAt(int dirFd, const QByteArray& stem, int accessFlags, mode_t mode, QByteArray* name);

// The names of the entries of the open folder ("." and ".." left out); the
// folder may be held by an O_PATH descriptor. Empty when it cannot be read.
QList<QByteArray> entryNames(int dirFd);

// Whether `name` in the open folder (not following a link) is the object open as `fd`.
bool nameLeadsTo(int dirFd, const QByteArray& name, int fd);

} // namespace SystemFiles
