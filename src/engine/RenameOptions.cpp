/*
 * Gives access to the fields of RenameOptions by string key. ZV_OPTION_LIST is expanded once into
 * a table that pairs each key with its description and a pointer to the member; value() and
 * setValue() look the key up there and visit that pointer to reach the field in its own type. The
 * table is built on first use and never changed afterwards, so what info() and allOptions() hand
 * out stays valid until the program's statics are destroyed.
 */
#include "engine/RenameOptions.h"

#include <QHash>
#include <QSet>
#include <variant>

namespace {

using Member
    = std::variant<bool RenameOptions::*, int RenameOptions::*, QString RenameOptions::*, QDateTime RenameOptions::*,
                   QStringList RenameOptions::*, QList<MetaDataField> RenameOptions::*>;

// value() and setValue() take the C++ type from the pointer held in member, not from info.kind. An
// option of a type that Member does not list fails to compile until the variant gets an
// alternative for it.
struct Entry {
    OptionInfo info;
    Member member;
};

// Keys whose change counts as a settings change; tabs 3, 6, 7 and 9, the
// mode flags and the choice indexes are deliberately absent.
const QSet<QString>& pulseKeys()
{
    // The table matches these strings against the member names, and the compiler checks none of
    // them: a member renamed without its string here still builds, but no longer counts as a
    // settings change.
    static const QSet<QString> keys = {
        // tab 0
        u"alphaNumericIncrementBy"_qs,
        u"alphaNumericDecrementBy"_qs,
        u"alphaNumericNumericStartWith"_qs,
        u"alphaNumericAlphabeticStartWith"_qs,
        u"isAlphaNumericPrefix"_qs,
        u"isAlphaNumericSufix"_qs,
        u"isAlphaNumericSeperator"_qs,
        u"alphaNumericSeperator"_qs,
        u"alphaNumericPaddingMask"_qs,
        u"isAlphaNumericResetSequenceOnEachFolder"_qs,
        // tab 1
        u"insertDeleteInsert"_qs,
        u"insertDeleteAtCharacterPositions"_qs,
        u"insertDeleteInsertAtPostionDirection"_qs,
        u"insertDeleteInsertAtBeforeText"_qs,
        u"insertDeleteInsertAtBeforeOccurrence"_qs,
        u"insertDeleteInsertAtAfterText"_qs,
        u"insertDeleteInsertAtAfterOccurrence"_qs,
        u"isInsertDeleteDeleteFromBackWard"_qs,
        u"insertDeleteFromCharacterPosition"_qs,
        u"insertDeleteNumberOfCharacters"_qs,
        // tab 2
        u"replaceRemoveThis"_qs,
        u"replaceRemoveWith"_qs,
        u"isReplaceRemoveCaseSensitive"_qs,
        u"replaceRemoveRemoveType"_qs,
        u"replaceRemovePositionDirection"_qs,
        u"replaceRemoveStartFromCharacter"_qs,
        u"replaceRemoveStartOnOccurrence"_qs,
        u"replaceRemoveOccuranceCount"_qs,
        u"isReplaceRemoveAllOccurrence"_qs,
        // tab 4
        u"dateTimeCustomDate"_qs,
        u"dateTimeAtPositionNo"_qs,
        u"dateTimeAtPositionDirection"_qs,
        u"dateTimeAtBeforeText"_qs,
        u"dateTimeAtBeforeTextOccurrence"_qs,
        u"dateTimeAtAfterText"_qs,
        u"dateTimeAtAfterTextOccurrence"_qs,
        u"hasDateFormat"_qs,
        u"dateTimeFormatDatePart1"_qs,
        u"dateTimeFormatDateSeperator1"_qs,
        u"dateTimeFormatDatePart2"_qs,
        u"dateTimeFormatDateSeperator2"_qs,
        u"dateTimeFormatDatePart3"_qs,
        u"hasTimeFormat"_qs,
        u"dateTimeFormatTimePart1"_qs,
        u"dateTimeFormatTimeSeperator1"_qs,
        u"dateTimeFormatTimePart2"_qs,
        u"dateTimeFormatTimeSeperator2"_qs,
        u"dateTimeFormatTimePart3"_qs,
        u"dateTimeSeparator"_qs,
        u"isDateTimeColonReplace"_qs,
        u"dateTimeColonReplace"_qs,
        u"dateTimePrefix"_qs,
        u"dateTimeSuffix"_qs,
        // tab 5
        u"generalFileNameCase"_qs,
        u"generalExtensionCase"_qs,
        u"generalChangeExtension"_qs,
        u"generalSwapSeperator"_qs,
        u"generalSwapPosition"_qs,
        u"generalRemoveAfterString"_qs,
        u"generalRemoveAfterStringOccurrence"_qs,
        u"generalRemoveFromString"_qs,
        u"generalRemoveFromStringOccurrence"_qs,
        u"generalFilenameMask"_qs,
        u"generalConvertWindowsCompatibleString"_qs,
        // tab 8
        u"pathComponentsLevelNo"_qs,
        u"pathComponentsOptionsIndex"_qs,
        u"pathComponentsAtPositionNo"_qs,
        u"pathComponentsAtPositionDirection"_qs,
        u"pathComponentsAtBeforeText"_qs,
        u"pathComponentsAtBeforeOccurrence"_qs,
        u"pathComponentsAtAfterText"_qs,
        u"pathComponentsAtAfterOccurrence"_qs,
        u"pathComponentsPrefix"_qs,
        u"pathComponentsSuffix"_qs,
        u"pathComponentsSeparator"_qs,
    };
    return keys;
}

// The two vectors run in parallel and index holds positions in them: a key mapped to 5 means
// entries[5] and infos[5]. infos repeats the descriptions so that allOptions() can return them
// without the member pointers.
struct Table {
    std::vector<Entry> entries;
    std::vector<OptionInfo> infos;
    QHash<QString, int> index;
};

const Table& table()
{
    static const Table t = [] {
        Table t;
// An option named generalSwapPosition gets the key "generalSwapPosition" and the pointer
// &RenameOptions::generalSwapPosition, with the pulse flag set because pulseKeys() holds that
// name. The def argument plays no part here.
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

// The result points into entries, so its address differs from that of the same option in
// allOptions(); compare keys, not addresses. An unknown key gives nullptr.
const OptionInfo* RenameOptions::info(QStringView key)
{
    const Entry* e = entryFor(key);
    return e ? &e->info : nullptr;
}

bool RenameOptions::isPulseKey(QStringView key)
{
    return pulseKeys().contains(key.toString());
}

// An invalid QVariant means an unknown key; a known option gives a valid one even when its string
// or list is empty.
QVariant RenameOptions::value(QStringView key) const
{
    const Entry* e = entryFor(key);
    if (!e)
        return {};
    return std::visit([this](auto m) -> QVariant { return QVariant::fromValue(this->*m); }, e->member);
}

bool RenameOptions::setValue(QStringView key, const QVariant& v)
{
    const Entry* e = entryFor(key);
    if (!e)
        return false;
    return std::visit(
        [this, &v](auto m) -> bool {
            using T = std::remove_reference_t<decltype(this->*m)>;
            if constexpr (std::is_same_v<T, QList<MetaDataField>>) {
                if (!v.canConvert<QList<MetaDataField>>())
                    return false;
                this->*m = v.value<QList<MetaDataField>>();
                return true;
            } else {
                // canConvert looks at the types, not the content: for an int option the string
                // "12" stores 12, while "abc" passes too and stores 0 with a true result. Ranges
                // are not checked.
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
    // Must follow the assignment above, which would overwrite it. The date is the moment of the
    // reset, not a fixed default.
    dateTimeCustomDate = QDateTime::currentDateTime();
}
