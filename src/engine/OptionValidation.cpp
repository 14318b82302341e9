#include "engine/OptionValidation.h"

#include "platform/TextReaders.h"

#include <initializer_list>

namespace {

using TextReaders::leadingInteger64;

bool isEmpty(const QString& s)
{
    return s.isEmpty();
} // missing or of length 0

void fillMissing(std::initializer_list<QString*> texts, const QString& value = zvEmptyText())
{
    for (QString* t : texts) {
        if (t->isNull())
            *t = value;
    }
}

ValidationFailure failure(const char* title, const char* message, const char* outlet, int viewTag,
                          const QString& optionKey)
{
    return ValidationFailure{QString::fromLatin1(title), QString::fromLatin1(message), QString::fromLatin1(outlet),
                             viewTag, optionKey};
}

// Corrections that always come before the checks (tabs 0, 3 and 5).
void normaliseEarly(RenameOptions& o, int tab)
{
    switch (tab) {
    case TabSequence:
        fillMissing({&o.alphaNumericPaddingMask, &o.alphaNumericSeperator});
        if (o.isAlphaNumericNumeric) {
            if (leadingInteger64(o.alphaNumericIncrementBy) <= 0)
                o.alphaNumericIncrementBy = QStringLiteral("1");
            if (leadingInteger64(o.alphaNumericDecrementBy) <= 0)
                o.alphaNumericDecrementBy = QStringLiteral("1");
        }
        if (o.isAlphaNumericAlphabetic) {
            if (leadingInteger64(o.alphaNumericIncrementBy) > 26)
                o.alphaNumericIncrementBy = QStringLiteral("26");
            if (leadingInteger64(o.alphaNumericDecrementBy) > 26)
                o.alphaNumericDecrementBy = QStringLiteral("26");
            if (o.alphaNumericAlphabeticStartWith.isEmpty())
                o.alphaNumericAlphabeticStartWith = QStringLiteral("a");
        }
        break;
    case TabPrefixSuffix:
        fillMissing({&o.prefixSuffixPrefix, &o.prefixSuffixSuffix, &o.prefixSuffixDateSeperator1,
                     &o.prefixSuffixDateSeperator2, &o.prefixSuffixTimeSeperator1, &o.prefixSuffixTimeSeperator2,
                     &o.prefixSuffixDatePrefix, &o.prefixSuffixDateSuffix});
        break;
    case TabGeneral:
        fillMissing({&o.generalChangeExtension, &o.generalSwapSeperator, &o.generalRemoveAfterString,
                     &o.generalRemoveFromString, &o.generalConvertWindowsCompatibleString, &o.generalFilenameMask});
        fillMissing({&o.generalSwapPosition, &o.generalRemoveAfterStringOccurrence,
                     &o.generalRemoveFromStringOccurrence},
                    QStringLiteral("1"));
        break;
    default:
        break;
    }
}

// Tabs 2, 6, 7 and 8: after the checks for a preview, before them for the live preview.
void normaliseLate(RenameOptions& o, int tab)
{
    switch (tab) {
    case TabReplaceRemove:
        fillMissing({&o.replaceRemoveWith});
        break;
    case TabAudio:
        fillMissing({&o.id3RenamingSeperator, &o.id3RenamingColonReplace});
        break;
    case TabPhoto:
        fillMissing({&o.photoRenamingSeperator, &o.photoRenamingColonReplace, &o.photoDateSeperator1,
                     &o.photoDateSeperator2, &o.photoTimeSeperator1, &o.photoTimeSeperator2, &o.photoPaddingMask});
        break;
    case TabPathComponents:
        fillMissing({&o.pathComponentsSeparator, &o.pathComponentsPrefix, &o.pathComponentsSuffix});
        break;
    default:
        break;
    }
}

// Tab 4: only once its checks passed, in both passes.
void normaliseDateTime(RenameOptions& o, int tab)
{
    if (tab != TabDateTime)
        return;
    fillMissing({&o.dateTimeFormatDatePart1, &o.dateTimeFormatDateSeperator1, &o.dateTimeFormatDatePart2,
                 &o.dateTimeFormatDateSeperator2, &o.dateTimeFormatDatePart3, &o.dateTimeFormatTimePart1,
                 &o.dateTimeFormatTimeSeperator1, &o.dateTimeFormatTimePart2, &o.dateTimeFormatTimeSeperator2,
                 &o.dateTimeFormatTimePart3, &o.dateTimeColonReplace, &o.dateTimeSeparator, &o.dateTimePrefix,
                 &o.dateTimeSuffix});
}

} // namespace

namespace OptionValidation {

std::optional<ValidationFailure> check(const RenameOptions& o, int tab)
{
    switch (tab) {
    case TabInsertDelete:
        if (!o.isInsertDeleteInsert)
            return std::nullopt;
        if (isEmpty(o.insertDeleteInsert))
            return failure("INSERTINVALIDINPUT", "ENTERVALIDVALUE", "insertDeleteInsertField", 0,
                           OptionKey::insertDeleteInsert);
        if (o.insertDeleteInsertOptionIndex == InsertBeforeText && isEmpty(o.insertDeleteInsertAtBeforeText))
            return failure("INSERTTEXTATBEFORETEXT", "ENTERSOMETEXT", "", 740001,
                           OptionKey::insertDeleteInsertAtBeforeText);
        if (o.insertDeleteInsertOptionIndex == InsertAfterText && isEmpty(o.insertDeleteInsertAtAfterText))
            return failure("INSERTTEXTATAFTERTEXT", "ENTERSOMETEXT", "", 740002,
                           OptionKey::insertDeleteInsertAtAfterText);
        return std::nullopt;
    case TabReplaceRemove:
        if (isEmpty(o.replaceRemoveThis))
            return failure("REPLACEREMOVEINVALIDINPUT", "ENTERVALIDVALUE", "replaceRemoveThisField", 0,
                           OptionKey::replaceRemoveThis);
        return std::nullopt;
    case TabDateTime:
        if (o.dateTimeOptionsIndex == InsertBeforeText && isEmpty(o.dateTimeAtBeforeText))
            return failure("DATETIMEATBEFORETEXTINVALIDINPUT", "ENTERSOMETEXT", "", 840001,
                           OptionKey::dateTimeAtBeforeText);
        if (o.dateTimeOptionsIndex == InsertAfterText && isEmpty(o.dateTimeAtAfterText))
            return failure("DATETIMEATAFTERTEXTINVALIDINPUT", "ENTERSOMETEXT", "", 840002,
                           OptionKey::dateTimeAtAfterText);
        return std::nullopt;
    case TabGeneral:
        if (o.generalOptionIndex == 8 && isEmpty(o.generalRemoveAfterString))
            return failure("GENERALINVALIDINPUT", "ENTERVALIDVALUE", "", 640001, OptionKey::generalRemoveAfterString);
        if (o.generalOptionIndex == 9 && isEmpty(o.generalRemoveFromString))
            return failure("GENERALINVALIDINPUT", "ENTERVALIDVALUE", "", 640002, OptionKey::generalRemoveFromString);
        if (o.generalOptionIndex == 10 && isEmpty(o.generalFilenameMask))
            return failure("GENERALINVALIDINPUT", "ENTERVALIDVALUE", "", 640003, OptionKey::generalFilenameMask);
        return std::nullopt;
    case TabAudio:
        if (isEmpty(o.id3RenamingMask))
            return failure("ID3INVALIDINPUT", "INVALIDID3RENAMINGMASK", "", 0, OptionKey::id3RenamingMask);
        return std::nullopt;
    case TabPhoto:
        if (isEmpty(o.photoRenamingMask))
            return failure("PHOTOINVALIDINPUT", "INVALIDPHOTORENAMINGMASK", "", 0, OptionKey::photoRenamingMask);
        return std::nullopt;
    case TabPathComponents:
        if (o.pathComponentsOptionsIndex == InsertBeforeText && isEmpty(o.pathComponentsAtBeforeText))
            return failure("PATHTEXTATBEFORETEXT", "ENTERSOMETEXT", "", 940001, OptionKey::pathComponentsAtBeforeText);
        if (o.pathComponentsOptionsIndex == InsertAfterText && isEmpty(o.pathComponentsAtAfterText))
            return failure("PATHTEXTATAFTERTEXT", "ENTERSOMETEXT", "", 940002, OptionKey::pathComponentsAtAfterText);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

std::optional<ValidationFailure> validate(RenameOptions& options, int tab)
{
    normaliseEarly(options, tab);
    std::optional<ValidationFailure> failed = check(options, tab);
    if (!failed) {
        normaliseLate(options, tab);
        normaliseDateTime(options, tab);
    }
    return failed;
}

bool prepareQuietly(RenameOptions& options, int tab)
{
    normaliseEarly(options, tab);
    normaliseLate(options, tab);
    if (const std::optional<ValidationFailure> failed = check(options, tab)) {
        options.setValue(failed->optionKey, zvEmptyText());
        return true;
    }
    normaliseDateTime(options, tab);
    return false;
}

} // namespace OptionValidation
