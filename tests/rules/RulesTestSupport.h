#pragma once
// Fixtures shared by the tests of the rules folder: an option state in which
// every option differs from its default, a scoped file-size limit that makes
// writes fail even for root, and keyed archives that are not what they claim.
#include "TestEnv.h"
#include "engine/metadata/MaskText.h"
#include "engine/options/OptionDerivedState.h"
#include "engine/options/RenameOptions.h"
#include "engine/options/SettingsDictionary.h"
#include "platform/BinaryPlistBuilder.h"
#include "platform/KeyedArchive.h"
#include "platform/Plist.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTime>
#include <csignal>
#include <sys/resource.h>

namespace rulestest {

// A custom date at whole seconds (property lists keep seconds).
inline QDateTime sampleDate()
{
    return QDateTime(QDate(2031, 5, 17), QTime(13, 45, 10));
}

inline QList<MetaDataField> sampleFields()
{
    return {MetaDataField::make(u"EXIF"_qs, u"Date"_qs, u"<EXIF_Date>"_qs, u"Date"_qs), MetaDataField::custom(u"at"_qs),
            MetaDataField::make(u"SEQUENCES"_qs, u"Number Sequence"_qs, u"<SEQUENCES_Number_Sequence>"_qs,
                                u"Number Sequence"_qs)};
}

// Every option away from its default where the option set allows it, and
// consistent (derived flags, choice indexes and masks follow the primaries).
inline RenameOptions variedOptions()
{
    RenameOptions o;
    o.resetToDefaults();
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        const QVariant current = o.value(info.key);
        switch (info.kind) {
        case OptionKind::Flag:
            o.setValue(info.key, !current.toBool());
            break;
        case OptionKind::Int:
            if (const auto range = OptionDerivedState::indexRange(info.key))
                o.setValue(info.key, current.toInt() == range->max ? range->min : range->max);
            else
                o.setValue(info.key, -1);
            break;
        case OptionKind::Text:
            o.setValue(info.key, QStringLiteral(" %1 \u00e4/:<&>\t\U0001F600 ").arg(info.key));
            break;
        case OptionKind::Date:
            o.setValue(info.key, sampleDate());
            break;
        case OptionKind::StringList:
            o.setValue(info.key, QStringList{info.key + u"-1"_qs, u".X"_qs, u"<Artist>"_qs});
            break;
        case OptionKind::FieldList:
            o.setValue(info.key, QVariant::fromValue(sampleFields()));
            break;
        }
    }
    OptionDerivedState::syncDerivedFlags(o);
    MaskText::resetPhotoMask(o);
    MaskText::resetID3Mask(o);
    return o;
}

// The option keys whose stored forms differ between two option states.
inline QStringList differingKeys(const RenameOptions& a, const RenameOptions& b)
{
    const RenameSettings sa = SettingsDictionary::getCurrentSettings(a);
    const RenameSettings sb = SettingsDictionary::getCurrentSettings(b);
    QStringList keys;
    for (const OptionInfo& info : RenameOptions::allOptions())
        if (sa.value(info.key) != sb.value(info.key))
            keys.append(info.key);
    return keys;
}

using zvtest::ScopedFileSizeLimit;

inline QVariant uid(quint64 v)
{
    return QVariant::fromValue(Plist::Uid{v});
}

// Binary documents of a few KB whose values, spelled out, pass the reader's
// budget: many references to one long text. As a profile, a dictionary whose
// one unknown key holds the list of references; as a rule file, a list of references to
// one rule that holds the text.
inline QByteArray spelledOutProfile()
{
    zvtest::BinaryPlistBuilder b(2, 2);
    const int text = b.raw(zvtest::BinaryPlistBuilder::asciiBytes(QByteArray(10000, 'x')));
    const int array = b.raw(b.arrayBytes(QList<int>(5000, text)));
    const int key = b.raw(zvtest::BinaryPlistBuilder::asciiBytes("padding"));
    return b.finish(b.raw(b.dictBytes({key}, {array})));
}

inline QByteArray spelledOutRuleFile()
{
    using B = zvtest::BinaryPlistBuilder;
    B b(2, 2);
    const int keys[]
        = {b.raw(B::asciiBytes("rule")), b.raw(B::asciiBytes("type")), b.raw(B::asciiBytes("generalChangeExtension"))};
    const int general = b.raw(B::asciiBytes("General"));
    const int text = b.raw(B::asciiBytes(QByteArray(10000, 'x')));
    const int rule = b.raw(b.dictBytes({keys[0], keys[1], keys[2]}, {general, general, text}));
    return b.finish(b.raw(b.arrayBytes(QList<int>(5000, rule))));
}

// An XML document one byte past the 4 MB that a document may have: a profile
// or rule file of the program is a few hundred KB at most.
inline QByteArray oversizedXml(const QByteArray& open, const QByteArray& close)
{
    constexpr qsizetype limit = 4 * 1024 * 1024;
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + open + "<string>";
    const QByteArray tail = "</string>" + close + "</plist>\n";
    return head + QByteArray(limit + 1 - head.size() - tail.size(), 'x') + tail;
}

// The same as a rule file of one rule that holds the long text.
inline QByteArray oversizedRuleFile()
{
    return oversizedXml("<array><dict><key>rule</key><string>General</string><key>type</key><string>General</string>"
                        "<key>padding</key>",
                        "</dict></array>");
}

inline QByteArray xmlOf(const QVariant& root)
{
    Plist::Document doc;
    doc.root = root;
    QByteArray out;
    Plist::writeXml(doc, &out, nullptr);
    return out;
}

struct HostileArchive {
    const char* name;
    QByteArray data;
};

// Data that claims to be a keyed archive of a list and is not one.
inline QList<HostileArchive> hostileArchives()
{
    const QByteArray valid = KeyedArchive::archiveStrings({u"a"_qs, u"b"_qs});
    auto archive = [](const QVariantList& objects, const QVariant& root) {
        QVariantMap top;
        top.insert(u"root"_qs, root);
        QVariantMap m;
        m.insert(u"$archiver"_qs, u"NSKeyedArchiver"_qs);
        m.insert(u"$version"_qs, qint64(100000));
        m.insert(u"$objects"_qs, objects);
        m.insert(u"$top"_qs, top);
        return xmlOf(m);
    };
    QVariantMap arrayClass;
    arrayClass.insert(u"$classname"_qs, u"NSArray"_qs);
    arrayClass.insert(u"$classes"_qs, QVariantList{u"NSArray"_qs, u"NSObject"_qs});
    QVariantMap selfArray; // an array that holds itself
    selfArray.insert(u"NS.objects"_qs, QVariantList{uid(1)});
    selfArray.insert(u"$class"_qs, uid(2));
    QVariantMap outOfRange;
    outOfRange.insert(u"NS.objects"_qs, QVariantList{uid(4000000000ull)});
    outOfRange.insert(u"$class"_qs, uid(2));
    QVariantMap dictClass;
    dictClass.insert(u"$classname"_qs, u"NSDictionary"_qs);
    dictClass.insert(u"$classes"_qs, QVariantList{u"NSDictionary"_qs, u"NSObject"_qs});
    QVariantMap wrongClass;
    wrongClass.insert(u"NS.objects"_qs, QVariantList{});
    wrongClass.insert(u"$class"_qs, uid(2));
    return {
        {"not a property list", QByteArray("this is not an archive")},
        {"empty", QByteArray()},
        {"truncated", valid.left(valid.size() / 2)},
        {"a plain array", xmlOf(QVariantList{u"a"_qs})},
        {"root reference out of range", archive({u"$null"_qs}, uid(999))},
        {"element reference out of range", archive({u"$null"_qs, outOfRange, arrayClass}, uid(1))},
        {"array that holds itself", archive({u"$null"_qs, selfArray, arrayClass}, uid(1))},
        {"wrong class", archive({u"$null"_qs, wrongClass, dictClass}, uid(1))},
    };
}

} // namespace rulestest
