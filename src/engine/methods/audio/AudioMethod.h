#pragma once
// The audio-tag method (tab 6): a name made of the file's tags (artist, year,
// genre, title, album, comments, track, composer) and custom texts.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"

#include <QString>
#include <QStringList>

class MetadataCache;
class RenameMethod;

struct AudioOptions {
    QString id3RenamingMask{};
    bool isID3RenamingSeperator = false;
    QString id3RenamingSeperator{};
    bool isID3RenamingColonReplace = false;
    QString id3RenamingColonReplace{};
    QStringList tags{}; // the mask tags in order ("<Artist>" ... or custom ones)
    QStringList allowedExtensions{};

    static AudioOptions from(const RenameOptions& options);
};

namespace MetadataTransforms {
// `metadataCache` may be null: the tags are then read uncached.
bool renameByID3Tags(FileSystemItem& item, const AudioOptions& options, MetadataCache* metadataCache, QString& error);
} // namespace MetadataTransforms

const RenameMethod& audioMethod();
