#pragma once
// The state of the rename engine that the application controller owns: the
// item list, the set of listed paths and the run state, with the runs that
// work on them (collection, preview, live preview, apply).
//
// The runs are plain synchronous functions. The application calls them on a
// worker thread with a copy of the options, after setting its own busy flag
// on the main thread; while a run works it is the only one that touches
// `files` and `filesDic`. `isCancelProcess` may be set from any thread.
#include "engine/FileSystemItem.h"
#include "engine/ProgressSink.h"
#include "engine/apply/ApplyRun.h"
#include "engine/metadata/MetadataCache.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/PreviewPass.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class RenameSession {
public:
    QList<FileSystemItemPtr> files;
    QSet<QString> filesDic; // fullPath of every item of `files`
    std::atomic<bool> isCancelProcess{false};
    bool isHasFilesForRenaming = false;
    PreviewType previewType = PreviewType::Tab;
    double startTime = 0; // seconds since 1970, set by the run frame
    double endTime = 0;
    QString currLogFile; // the current or last run's log
    int importType = 0; // 0 files, 1 folders (rename from a list)
    int searchFilesCount = 0; // items added by the current load run
    int skippedNamesCount = 0; // names not valid UTF-8 left out by the current load run
    // Photo and audio metadata read once per file, shared by the previews.
    std::unique_ptr<MetadataCache> metadataCache = std::make_unique<MetadataCache>();

    // Collection (the load run's work): clears the cancel flag and the count,
    // walks the paths, and in folders mode with subfolders replaces each folder
    // handed in by what was found inside it. True when the run added an item.
    bool addFiles(const QStringList& paths, const RenameOptions& options,
                  ProgressSink& sink = NullProgressSink::instance());
    // `filesDic` rebuilt from the items' current paths; call after every removal.
    void resetFilesDic();

    // One preview pass over the list (see PreviewPass.h). The options must
    // have been validated (the method's validate) on the main thread.
    bool preview(const RenameOptions& options, QString& error, ProgressSink& sink = NullProgressSink::instance(),
                 const TransformDispatch& dispatch = {});
    // The live-preview pass, on the main thread (see PreviewPass.h).
    bool quickPreview(RenameOptions& options, const QString& livePreviewFilesLimit, bool isLivePreviewAllFiles,
                      QString& error, const TransformDispatch& dispatch = {});

    // The apply run (see ApplyRun.h).
    ApplyResult applyRenames(const RenameOptions& options, const ApplyContext& context);
    // After an undo: the listed items it moved back take their old paths, as
    // an apply run moves them forward (the items below a restored folder
    // too), and lose their new names; the others keep theirs. `moves` holds
    // (path before the undo, path after it) in the order of the undo.
    // Returns the number of listed items restored.
    int takeBackUndone(const QList<std::pair<QString, QString>>& moves);

    // Some item still carries a new name that is not a status text.
    bool hasPendingRenames() const;
    // The items an apply run would rename now (a new name that is no status text).
    qsizetype pendingRenameCount() const;

    // What the last live preview left out at its limit: the items still listed
    // with "No New Name" (every item shows it until a pass computes it), and how
    // many it computed. Any other preview, a load and an apply run forget it.
    qsizetype livePreviewLeftOutCount() const;
    qsizetype livePreviewComputed() const { return m_liveComputed; }
    void forgetLivePreviewLimit();

private:
    qsizetype m_liveComputed = 0; // 0: the last pass was not a live preview stopped at its limit
};
