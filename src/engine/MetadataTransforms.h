#pragma once
// Entry points of the audio-tag (tab 6) and photo-metadata (tab 7) methods for
// the tab dispatch: they pass the options of their tab to the transforms.
//
// The transforms follow the shared transform frame (TransformFrame.h). They read
// a file's metadata at most once per call, through `metadataCache` when it is
// not null; a file that cannot be read gives empty values, never a failure.
// Every value that reaches a name is free of control characters, and a "/" in
// it becomes ":".
#include "engine/TabTransform.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace MetadataTransforms {
bool applyAudioTab(FileSystemItem& item, const RenameOptions& options, TransformPassState& state, QString& error);
bool applyPhotoTab(FileSystemItem& item, const RenameOptions& options, TransformPassState& state, QString& error);

// Photo metadata (tab 7). `tags` are the tag codes of the mask fields in order;
// `numberSequence` is the pass's sequence number, advanced for every accepted item.
bool renameByPhotoEXIFTags(FileSystemItem& item, const QString& photoRenamingMask, bool isPhotoRenamingSeperator,
                           const QString& photoRenamingSeperator, bool isPhotoRenamingColonReplace,
                           const QString& photoRenamingColonReplace, const QString& photoDatePart1,
                           const QString& photoDateSeperator1, const QString& photoDatePart2,
                           const QString& photoDateSeperator2, const QString& photoDatePart3,
                           const QString& photoTimePart1, const QString& photoTimeSeperator1,
                           const QString& photoTimePart2, const QString& photoTimeSeperator2,
                           const QString& photoTimePart3, const QString& photoPaddingMask, const QStringList& tags,
                           const QStringList& allowedExtensions, int64_t& numberSequence, MetadataCache* metadataCache,
                           QString& error);

// Audio tags (tab 6). `tags` are the mask tags in order ("<Artist>" ... or custom ones).
bool renameByID3Tags(FileSystemItem& item, const QString& id3RenamingMask, bool isID3RenamingSeperator,
                     const QString& id3RenamingSeperator, bool isID3RenamingColonReplace,
                     const QString& id3RenamingColonReplace, const QStringList& tags,
                     const QStringList& allowedExtensions, MetadataCache* metadataCache, QString& error);

// The date (time) pattern of the photo method: the three parts, "None" left out,
// with the separators between them as quoted literals; "MM/dd/yyyy" ("hh mm ss a")
// when nothing is left. Separators are taken as given (already in name form).
QString photoDateFormat(const QString& part1, const QString& seperator1, const QString& part2,
                        const QString& seperator2, const QString& part3);
QString photoTimeFormat(const QString& part1, const QString& seperator1, const QString& part2,
                        const QString& seperator2, const QString& part3);

} // namespace MetadataTransforms
