#pragma once
// The rename-from-list method (tab 9): the new names come from a list file, so
// it has no transform, no checks and makes no rule; it only reports its use.
class RenameMethod;

const RenameMethod& renameFromListMethod();
