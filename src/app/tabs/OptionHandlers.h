#pragma once
// The handlers of the choice groups and option fields of the tab pages. The
// bound option already holds the new value when a handler runs.
class OptionHandlers {
public:
    virtual ~OptionHandlers() = default;

    virtual void filesFoldersOptionChanged(int tag) = 0;
    virtual void alphaNumericIncrementDecrementChanged(int tag) = 0;
    virtual void alphaNumericNumericAlphabeticChanged(int tag) = 0;
    virtual void insertDeleteChanged(int tag) = 0;
    virtual void insertOptionsChanged() = 0;
    virtual void replaceRemoveChanged(int tag) = 0;
    virtual void replaceRemoveRemoveTypeChanged() = 0;
    virtual void prefixSuffixChanged(int tag) = 0;
    virtual void dateTimeDateTypeChanged() = 0;
    virtual void dateTimeOptionsChanged() = 0;
    virtual void generalOptionsChanged(int tag) = 0;
    virtual void pathComponentsOptionsChanged() = 0;
    virtual void importTypeChanged(int tag) = 0;
    virtual int importType() const = 0;
    virtual void validatePaddingMask() = 0;
    // The rename-from-list tab: choose the list file, then load it.
    virtual void browseRenameFile() = 0;
    virtual void loadRenameFile() = 0;
    // The photo and audio tabs: their masks and extension lists.
    virtual void photoRenamingMaskEditor() = 0;
    virtual void photoRenamingMaskClear() = 0;
    virtual void id3RenamingMaskActions(int tag) = 0;
    virtual void id3RenamingMaskRemoveLast() = 0;
    virtual void id3RenamingMaskClear() = 0;
    virtual void photoExtensionEditor() = 0;
    virtual void id3ExtensionEditor() = 0;
};
