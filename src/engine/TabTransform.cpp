/*
 * Restarts a pass's numbering from the options, leaving its folder, time and prepared transform as
 * they were.
 */
#include "engine/TabTransform.h"

#include "platform/TextReaders.h"

void TransformPassState::resetCounters(const RenameOptions& o)
{
    numericCounter = TextReaders::leadingInteger64(o.alphaNumericNumericStartWith);
    alphabeticCounter = o.alphaNumericAlphabeticStartWith;
    photoSequence = 1;
}
