/*
 * Finds the rename method behind the selected tab and calls it, either through the transform that
 * prepareTabTransform left in the pass state or, for other options, through a fresh lookup.
 */
#include "engine/TabTransform.h"

#include "engine/methods/RenameMethods.h"
#include "platform/TextReaders.h"

void TransformPassState::resetCounters(const RenameOptions& o)
{
    numericCounter = TextReaders::leadingInteger64(o.alphaNumericNumericStartWith);
    alphabeticCounter = o.alphaNumericAlphabeticStartWith;
    photoSequence = 1;
}

bool isPerFolderMode(const RenameOptions& o)
{
    const RenameMethod* method = RenameMethods::forTab(o.selectedTab);
    return method && method->isPerFolder(o);
}

void prepareTabTransform(TransformPassState& s, const RenameOptions& o)
{
    const RenameMethod* method = RenameMethods::forTab(o.selectedTab);
    s.transform = method ? method->prepare(o) : nullptr;
    // Set even when the tab has no transform, so that a null transform then means nullopt without
    // another lookup.
    s.transformOptions = &o;
}

std::optional<bool> applyTabTransform(FileSystemItem& item, const RenameOptions& o, TransformPassState& s,
                                      QString& error)
{
    // Compares addresses, not contents: an equal copy of the options takes the lookup path below.
    if (s.transformOptions == &o) {
        if (!s.transform)
            return std::nullopt;
        return s.transform->apply(item, s, error);
    }
    const RenameMethod* method = RenameMethods::forTab(o.selectedTab);
    if (!method)
        return std::nullopt;
    return method->apply(item, o, s, error);
}
