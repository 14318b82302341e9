#pragma once
// The import run of rename from a list: every path of the batch becomes a
// list item that already carries its new name or a status text.
#include "engine/ProgressSink.h"
#include "engine/collect/FileRenameItem.h"

class RenameSession;

namespace ImportRun {

// Runs on the worker of a background run (the application has set its busy
// flag). Items of the wrong kind for the import type are left out; a path
// already listed keeps its item. True when at least one item was added.
bool importFiles(RenameSession& session, const FileRenameItem& batch,
                 ProgressSink& sink = NullProgressSink::instance());

} // namespace ImportRun
