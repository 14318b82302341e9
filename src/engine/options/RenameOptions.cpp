/*
 * Gives access to the options by their text keys. A table built from ZV_OPTION_LIST links each key
 * to its kind and to a pointer to the matching member. value and setValue find the entry and then
 * let std::visit apply the pointer to the current object with its real type. The table and the set
 * of pulse keys are built on first use, shared by all RenameOptions objects and not changed
 * afterwards; the option values live in the objects.
 */
#include "engine/options/RenameOptions.h"

#include <QHash>
#include <QSet>
#include <variant>

namespace {

using Member
    = std::variant<bool RenameOptions::*, int RenameOptions::*, QString RenameOptions::*, QDateTime RenameOptions::*,
                   QStringList RenameOptions::*, QList<MetaDataField> RenameOptions::*>;

// The pointer names a member and not an address in some object, so one entry serves every
// RenameOptions. The alternative held by the variant fixes the value type that value and setValue
// work with.
struct Entry {
    OptionInfo info;
    Member member;
};

// Keys whose change counts as a settings change; tabs 3, 6, 7 and 9, the
// mode flags and the choice indexes are deliberately absent.
const QSet<QString>& pulseKeys()
{
    // An option added to ZV_OPTION_LIST does not count as a settings change until its key is
    // listed here too; the table copies the answer into pulsesSettingsChange.
    static const QSet<QString> keys = {
        // tab 0
        OptionKey::alphaNumericIncrementBy,
        OptionKey::alphaNumericDecrementBy,
        OptionKey::alphaNumericNumericStartWith,
        OptionKey::alphaNumericAlphabeticStartWith,
        OptionKey::isAlphaNumericPrefix,
        OptionKey::isAlphaNumericSufix,
        OptionKey::isAlphaNumericSeperator,
        OptionKey::alphaNumericSeperator,
        OptionKey::alphaNumericPaddingMask,
        OptionKey::isAlphaNumericResetSequenceOnEachFolder,
        // tab 1
        OptionKey::insertDeleteInsert,
        OptionKey::insertDeleteAtCharacterPositions,
        OptionKey::insertDeleteInsertAtPostionDirection,
        OptionKey::insertDeleteInsertAtBeforeText,
        OptionKey::insertDeleteInsertAtBeforeOccurrence,
        OptionKey::insertDeleteInsertAtAfterText,
        OptionKey::insertDeleteInsertAtAfterOccurrence,
        OptionKey::isInsertDeleteDeleteFromBackWard,
        OptionKey::insertDeleteFromCharacterPosition,
        OptionKey::insertDeleteNumberOfCharacters,
        // tab 2
        OptionKey::replaceRemoveThis,
        OptionKey::replaceRemoveWith,
        OptionKey::isReplaceRemoveCaseSensitive,
        OptionKey::replaceRemoveRemoveType,
        OptionKey::replaceRemovePositionDirection,
        OptionKey::replaceRemoveStartFromCharacter,
        OptionKey::replaceRemoveStartOnOccurrence,
        OptionKey::replaceRemoveOccuranceCount,
        OptionKey::isReplaceRemoveAllOccurrence,
        // tab 4
        OptionKey::dateTimeCustomDate,
        OptionKey::dateTimeAtPositionNo,
        OptionKey::dateTimeAtPositionDirection,
        OptionKey::dateTimeAtBeforeText,
        OptionKey::dateTimeAtBeforeTextOccurrence,
        OptionKey::dateTimeAtAfterText,
        OptionKey::dateTimeAtAfterTextOccurrence,
        OptionKey::hasDateFormat,
        OptionKey::dateTimeFormatDatePart1,
        OptionKey::dateTimeFormatDateSeperator1,
        OptionKey::dateTimeFormatDatePart2,
        OptionKey::dateTimeFormatDateSeperator2,
        OptionKey::dateTimeFormatDatePart3,
        OptionKey::hasTimeFormat,
        OptionKey::dateTimeFormatTimePart1,
        OptionKey::dateTimeFormatTimeSeperator1,
        OptionKey::dateTimeFormatTimePart2,
        OptionKey::dateTimeFormatTimeSeperator2,
        OptionKey::dateTimeFormatTimePart3,
        OptionKey::dateTimeSeparator,
        OptionKey::isDateTimeColonReplace,
        OptionKey::dateTimeColonReplace,
        OptionKey::dateTimePrefix,
        OptionKey::dateTimeSuffix,
        // tab 5
        OptionKey::generalFileNameCase,
        OptionKey::generalExtensionCase,
        OptionKey::generalChangeExtension,
        OptionKey::generalSwapSeperator,
        OptionKey::generalSwapPosition,
        OptionKey::generalRemoveAfterString,
        OptionKey::generalRemoveAfterStringOccurrence,
        OptionKey::generalRemoveFromString,
        OptionKey::generalRemoveFromStringOccurrence,
        OptionKey::generalFilenameMask,
        OptionKey::generalConvertWindowsCompatibleString,
        // tab 8
        OptionKey::pathComponentsLevelNo,
        OptionKey::pathComponentsOptionsIndex,
        OptionKey::pathComponentsAtPositionNo,
        OptionKey::pathComponentsAtPositionDirection,
        OptionKey::pathComponentsAtBeforeText,
        OptionKey::pathComponentsAtBeforeOccurrence,
        OptionKey::pathComponentsAtAfterText,
        OptionKey::pathComponentsAtAfterOccurrence,
        OptionKey::pathComponentsPrefix,
        OptionKey::pathComponentsSuffix,
        OptionKey::pathComponentsSeparator,
    };
    return keys;
}

// entries and infos run in the same declared order, and index maps a key to its position in
// entries. infos repeats part of each entry so that allOptions can hand out a plain list without
// the member pointers.
struct Table {
    std::vector<Entry> entries;
    std::vector<OptionInfo> infos;
    QHash<QString, int> index;
};

const Table& table()
{
    static const Table t = [] {
        Table t;
// For Flag and isFiles this yields the key "isFiles", OptionKind::Flag and
// &RenameOptions::isFiles. The default is not used here, since the member initialisers already
// apply it.
#define ZV_OPTION_ENTRY(kind, name, def)                                                                               \
    t.entries.push_back(                                                                                               \
        Entry{OptionInfo{QStringLiteral(#name), OptionKind::kind, pulseKeys().contains(QStringLiteral(#name))},        \
              Member(&RenameOptions::name)});
        ZV_OPTION_LIST(ZV_OPTION_ENTRY)
#undef ZV_OPTION_ENTRY
        for (size_t i = 0; i < t.entries.size(); ++i) {
            t.infos.push_back(t.entries[i].info);
            t.index.insert(t.entries[i].info.key, int(i));
        }
        return t;
    }();
    return t;
}

const Entry* entryFor(QStringView key)
{
    const Table& t = table();
    auto it = t.index.constFind(key.toString());
    // The returned pointer stays usable after the call because the table is static and its vectors
    // no longer grow.
    return it == t.index.constEnd() ? nullptr : &t.entries[size_t(*it)];
}

} // namespace

QStringList RenameOptions::defaultPhotoExtensions()
{
    return {u".JPG"_qs, u".JPEG"_qs, u".EXIF"_qs, u".TIF"_qs, u".TIFF"_qs};
}

QStringList RenameOptions::defaultAudioExtensions()
{
    return {u".MP3"_qs, u".M4A"_qs, u".AAC"_qs, u".M4B"_qs};
}

const std::vector<OptionInfo>& RenameOptions::allOptions()
{
    return table().infos;
}

const OptionInfo* RenameOptions::info(QStringView key)
{
    const Entry* e = entryFor(key);
    return e ? &e->info : nullptr;
}

bool RenameOptions::isPulseKey(QStringView key)
{
    return pulseKeys().contains(key.toString());
}

QVariant RenameOptions::value(QStringView key) const
{
    const Entry* e = entryFor(key);
    if (!e)
        return {};
    // The QVariant takes the member's own type, so a Flag comes back as bool. An empty text is
    // still a valid QVariant, unlike the invalid one returned for an unknown key.
    return std::visit([this](auto m) -> QVariant { return QVariant::fromValue(this->*m); }, e->member);
}

bool RenameOptions::setValue(QStringView key, const QVariant& v)
{
    const Entry* e = entryFor(key);
    if (!e)
        return false;
    // Writes just the one member. Index ranges are not checked here, and dependent options stay as
    // they are: after setting generalOptionIndex the twelve flags follow once
    // syncGeneralOperationFlags or syncDerivedFlags runs.
    return std::visit(
        [this, &v](auto m) -> bool {
            using T = std::remove_reference_t<decltype(this->*m)>;
            if constexpr (std::is_same_v<T, QList<MetaDataField>>) {
                // The test looks at the type held in the QVariant and comes before the assignment,
                // so a refused value leaves the member untouched.
                if (!v.canConvert<QList<MetaDataField>>())
                    return false;
                this->*m = v.value<QList<MetaDataField>>();
                return true;
            } else {
                if (!v.canConvert<T>())
                    return false;
                this->*m = v.value<T>();
                return true;
            }
        },
        e->member);
}

void RenameOptions::resetToDefaults()
{
    *this = RenameOptions();
    // Must follow the assignment above, which sets the date to a null QDateTime. Because the time
    // of the call is stored, the result does not compare equal to a fresh RenameOptions().
    dateTimeCustomDate = QDateTime::currentDateTime();
}
