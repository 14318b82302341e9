/*
 * Converts the whole option set to a dictionary of stored values and back, choosing the form of
 * each value by the option's kind. Writing walks the full option table, while reading walks the
 * dictionary and hands each known key to the per-kind setter. The two switches mirror each other,
 * so a change to the stored form of a kind has to be made in both. State that depends on several
 * options is rebuilt once, after the last key.
 */
#include "engine/options/SettingsDictionary.h"

#include "engine/Constants.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/options/OptionDerivedState.h"
#include "platform/KeyedArchive.h"
#include "platform/TextReaders.h"

#include <QDebug>
#include <exception>

namespace SettingsDictionary {

// Looks at the type alone: a text without digits passes too, and an invalid QVariant does not.
bool isNumberOrText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::QString:
        return true;
    default:
        return false;
    }
}

RenameSettings getCurrentSettings(const RenameOptions& o)
{
    RenameSettings s;
    s.insert(AppVersionKey, Constants::appVersion());
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        const QVariant v = o.value(info.key);
        switch (info.kind) {
        case OptionKind::Flag:
            s.insert(info.key, v.toBool() ? u"1"_qs : u"0"_qs);
            break;
        case OptionKind::Int:
            s.insert(info.key, QString::number(v.toInt()));
            break;
        case OptionKind::Text: {
            const QString text = v.toString();
            s.insert(info.key, text.isNull() ? zvEmptyText() : text);
            break;
        }
        case OptionKind::Date: {
            // A date that was never set has no stored form; readers then keep theirs.
            const QDateTime d = v.toDateTime();
            // Stored in UTC and turned back to local time on reading, so the instant survives a
            // change of zone: 12:00 at UTC+2 is stored as 10:00 UTC.
            if (d.isValid())
                s.insert(info.key, d.toUTC());
            break;
        }
        case OptionKind::StringList:
            s.insert(info.key, KeyedArchive::archiveStrings(v.toStringList()));
            break;
        case OptionKind::FieldList:
            s.insert(info.key, MetaDataFieldArchive::archive(v.value<QList<MetaDataField>>()));
            break;
        }
    }
    return s;
}

// Each case checks before its single setValue, whose own refusal is passed on as false as well.
bool setOptionFromValue(RenameOptions& o, const OptionInfo& info, const QVariant& value)
{
    switch (info.kind) {
    case OptionKind::Flag:
        if (!isNumberOrText(value))
            return false;
        return o.setValue(info.key, TextReaders::readFlag(value));
    case OptionKind::Int: {
        if (!isNumberOrText(value))
            return false;
        const int n = TextReaders::readInteger(value);
        // The range is tested on the integer already read, so a value that reads as 7 is refused
        // where the range ends at 3. A key without a range takes any integer.
        if (const auto range = OptionDerivedState::indexRange(info.key); range && !range->contains(n))
            return false;
        return o.setValue(info.key, n);
    }
    case OptionKind::Text:
        // Texts are taken as stored, control characters and all: apply refuses
        // a new name that holds one, and dropping the text would lose it at the
        // next save.
        if (value.typeId() != QMetaType::QString)
            return false;
        return o.setValue(info.key, value.toString());
    case OptionKind::Date: {
        // The exact type is required because QVariant would also convert a text to a date.
        if (value.typeId() != QMetaType::QDateTime)
            return false;
        const QDateTime d = value.toDateTime();
        if (!d.isValid())
            return false;
        return o.setValue(info.key, d.toLocalTime());
    }
    case OptionKind::StringList: {
        if (value.typeId() != QMetaType::QByteArray)
            return false;
        // Decoded into a local list first, so an archive that fails halfway never reaches the
        // option.
        QStringList list;
        QString error;
        if (!KeyedArchive::unarchiveStrings(value.toByteArray(), &list, &error))
            return false;
        return o.setValue(info.key, list);
    }
    case OptionKind::FieldList: {
        if (value.typeId() != QMetaType::QByteArray)
            return false;
        QList<MetaDataField> fields;
        QString error;
        if (!MetaDataFieldArchive::unarchive(value.toByteArray(), &fields, &error))
            return false;
        return o.setValue(info.key, QVariant::fromValue(fields));
    }
    }
    return false;
}

bool setSettings(RenameOptions& o, const RenameSettings& settings, ApplyReport* report)
{
    ApplyReport local;
    ApplyReport& r = report ? *report : local;
    // Cleared first, so a report reused from an earlier call does not add up counts.
    r = ApplyReport();
    // Taken before the loop, which may overwrite both flags; the mode comparison at the end needs
    // the old values.
    const bool wasFiles = o.isFiles;
    const bool wasFolders = o.isFolders;
    bool ok = true;
    try {
        // The map iterates in key order, not in order of dependency, so nothing derived from
        // several options can be settled inside the loop.
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
            if (it.key() == AppVersionKey)
                continue;
            // A key with no matching option counts neither as applied nor as skipped.
            const OptionInfo* info = RenameOptions::info(it.key());
            if (!info)
                continue;
            if (setOptionFromValue(o, *info, it.value()))
                ++r.appliedKeys;
            else
                r.skippedKeys.append(it.key());
        }
    } catch (const std::exception& e) {
        // Nothing is rolled back: keys before the failing one stay applied and counted, later ones
        // are not visited.
        qWarning().noquote() << "Error in setCurrentSettings :" << e.what();
        ok = false;
    }
    // Whatever was applied, the window must show what will be computed.
    OptionDerivedState::syncDerivedFlags(o);
    MaskText::resetPhotoMask(o);
    MaskText::resetID3Mask(o);
    // Folders decide first: going from files only to folders gives true, folders to folders gives
    // false. The files flag matters only when folders are now off.
    r.modeChanged = (o.isFolders && !wasFolders) || (!o.isFolders && !wasFiles);
    return ok;
}

} // namespace SettingsDictionary
