#pragma once
// Small file trees for the collection, preview, apply and undo tests: build
// them, snapshot them (name -> inode and content), and watch them while a run
// works through a progress sink.
#include "engine/FileSystemItem.h"
#include "engine/ProgressSink.h"
#include "platform/SafeRename.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace applytest {

inline std::string s(const QString& text)
{
    return text.toStdString();
}

struct Node {
    ino_t inode = 0;
    bool isDir = false;
    QByteArray content; // files: their bytes; links: their target
    bool operator==(const Node&) const = default;
};
using Tree = QMap<QString, Node>; // path relative to the root

inline void writeBytes(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

// Creates the files and folders; a path ending in "/" is a folder. Each file's
// content is its own relative path, so that a file that took another's place shows.
inline void build(const QString& root, const QStringList& paths)
{
    for (const QString& p : paths) {
        if (p.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(root + QLatin1Char('/') + p);
        } else {
            QDir().mkpath(QFileInfo(root + QLatin1Char('/') + p).absolutePath());
            writeBytes(root + QLatin1Char('/') + p, p.toUtf8());
        }
    }
}

inline void snapshotInto(const QString& root, const QString& rel, Tree& tree)
{
    const QString folder = rel.isEmpty() ? root : root + QLatin1Char('/') + rel;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QString childRel
            = rel.isEmpty() ? QFile::decodeName(name) : rel + QLatin1Char('/') + QFile::decodeName(name);
        const QByteArray full = QFile::encodeName(root + QLatin1Char('/') + childRel);
        struct stat st;
        if (::lstat(full.constData(), &st) != 0)
            continue;
        Node n;
        n.inode = st.st_ino;
        n.isDir = S_ISDIR(st.st_mode);
        if (S_ISREG(st.st_mode)) {
            QFile f(QFile::decodeName(full));
            if (f.open(QIODevice::ReadOnly))
                n.content = f.readAll();
        } else if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            const ssize_t len = ::readlink(full.constData(), buf, sizeof buf);
            n.content = QByteArray(buf, len > 0 ? int(len) : 0);
        }
        tree.insert(childRel, n);
        if (n.isDir)
            snapshotInto(root, childRel, tree);
    }
    ::closedir(dir);
}

inline Tree snapshot(const QString& root)
{
    Tree tree;
    snapshotInto(root, QString(), tree);
    return tree;
}

// inode -> content of every object in the tree
inline QMap<ino_t, Node> byInode(const Tree& tree)
{
    QMap<ino_t, Node> m;
    for (const Node& n : tree)
        m.insert(n.inode, n);
    return m;
}

inline FileSystemItemPtr itemWithNewName(const QString& path, const QString& newName)
{
    FileSystemItemPtr item = FileSystemItem::initWithPath(path);
    if (item)
        item->setNewFilename(newName);
    return item;
}

// Puts the rename fault seam back to a sound file system when the test ends.
struct SeamReset {
    ~SeamReset() { SafeRename::setFaults({}); }
};

// A sink that calls back at every path shown (before each item of a run).
class WatchingSink : public ProgressSink {
public:
    std::function<void(const QString&)> onPath;
    QStringList messages;
    QStringList counts;
    int paths = 0;

    void progressMessage(const QString& text) override { messages.append(text); }
    void progressPath(const QString& path) override
    {
        ++paths;
        if (onPath)
            onPath(path);
    }
    void runningCount(const QString& text) override { counts.append(text); }
};

} // namespace applytest
