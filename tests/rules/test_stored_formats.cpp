// Golden files of the documents this folder writes: rule files (and the
// "LASTRULE" user default, which holds the same text), profiles (and the
// "DEFAULTS" user default) and the preferences file. Each golden is built from
// fixed values through the program's own writer and compared byte for byte,
// read back, and read as an earlier version left it and written again, so a
// change of key set, key order or value form cannot pass unnoticed.
//
// The goldens live in tests/rules/data. They were written by version 4.0.0;
// the version stamp is the only part that follows the running program.
#include "RulesTestSupport.h"

#include "TestEnv.h"
#include "engine/Constants.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/methods/RenameMethods.h"
#include "platform/ScriptedPrompter.h"
#include "rules/DocumentIO.h"
#include "rules/Preferences.h"
#include "rules/ProfileSession.h"
#include "rules/RuleBuilder.h"
#include "rules/RuleFile.h"
#include "rules/RuleLoader.h"
#include "rules/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace rulestest;

namespace {

// Must equal the stamp inside the data files, because restamped searches for exactly this text. It
// changes only together with the rule and profile goldens.
const QByteArray goldenVersion = "4.0.0";

// Reads one golden from the directory the build passes in as ZV_RULES_TEST_DATA. A missing or
// empty file is a non-fatal failure, so the caller goes on with empty bytes and fails again in its
// own comparison.
QByteArray golden(const char* name)
{
    const QString path = QStringLiteral(ZV_RULES_TEST_DATA "/") + QLatin1String(name);
    const QByteArray bytes = zvtest::readFile(path);
    EXPECT_FALSE(bytes.isEmpty()) << "missing golden " << path.toStdString();
    return bytes;
}

// The golden as the running version writes it: only the stamp differs.
QByteArray restamped(QByteArray bytes, const QByteArray& before, const QByteArray& after)
{
    // The version is searched together with the text around it, so the same digits in an option
    // value are left alone. The count must be exactly 1: with 0 nothing would be replaced, and
    // with 2 a second place would be changed unnoticed.
    const QByteArray current = Constants::appVersion().toUtf8();
    const QByteArray from = before + goldenVersion + after;
    EXPECT_EQ(bytes.count(from), 1) << "the golden carries one version stamp";
    return bytes.replace(from, before + current + after);
}

// In a rule file the version is an attribute, so the quotes on both sides mark where it begins and
// ends.
QByteArray ruleStamp(const QByteArray& bytes)
{
    return restamped(bytes, "appversion=\"", "\"");
}

// In a profile the version is the string after its key. The line break and the single tab belong
// to the search text, so a change of indentation makes the count in restamped 0.
QByteArray profileStamp(const QByteArray& bytes)
{
    return restamped(bytes, "<key>appVersion</key>\n\t<string>", "</string>");
}

// Line by line, so that a failure names the first line that differs.
void expectSameBytes(const QByteArray& actual, const QByteArray& expected)
{
    EXPECT_EQ(actual.size(), expected.size());
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // Only the lines both sides have can be compared. The loop ends at the first difference, since
    // one added line shifts all that follow and would bury the cause in repeated failures.
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i) {
        if (a[i] != e[i]) {
            ADD_FAILURE() << "line " << i + 1 << " differs:\n  written: " << a[i].toStdString()
                          << "\n  golden:  " << e[i].toStdString();
            return;
        }
    }
    // Reached only when all shared lines agree, so a failure here means that one side has extra
    // lines at its end.
    EXPECT_EQ(a.size(), e.size()) << "line count";
}

// A leap day just before midnight, in local time. A conversion that moved the time by a zone
// offset or dropped the seconds would change the stored value.
QDateTime fixedDate()
{
    return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
}

// Defaults with every date fixed (a reset sets the custom date to now).
RenameOptions baseOptions(int tab)
{
    RenameOptions o;
    // The reset comes first because it overwrites every option, including the date and the tab set
    // below.
    o.resetToDefaults();
    o.dateTimeCustomDate = fixedDate();
    o.selectedTab = tab;
    return o;
}

// One rule of the golden chain. The kind and type are the texts the built rule must carry, the tab
// becomes the selected tab of the options, and the setter fills them in before the builder runs.
struct RuleRow {
    const char* kind;
    const char* type;
    int tab;
    std::function<void(RenameOptions&)> set; // every key the rule carries away from its default...
    QStringList atDefault = {}; // ...but these, which the sub-kind itself fixes
};

// Built once and shared by reference. The row order is the order of the rules in the golden file,
// and the read-back test picks rules by position, such as 5 for Remove and 9 for DateTime. A new
// or moved row therefore needs a new golden and new positions there.
const std::vector<RuleRow>& ruleRows()
{
    using namespace OptionDerivedState;
    static const std::vector<RuleRow> rows = {
        {"AlphaNumeric", "Numeric", TabSequence,
         [](RenameOptions& o) {
             // The choose helpers stand in for picking a choice by its index. They are used
             // instead of setting single flags so that the flags that belong together agree.
             chooseNumericAlphabetic(o, 0);
             chooseIncrementDecrement(o, 1);
             o.isAlphaNumericPrefix = true;
             o.isAlphaNumericSufix = true;
             o.isAlphaNumericSeperator = true;
             o.alphaNumericSeperator = u"_"_qs;
             o.alphaNumericPaddingMask = u"0000"_qs;
             o.alphaNumericNumericStartWith = u"7"_qs;
             o.alphaNumericIncrementBy = u"3"_qs;
             o.alphaNumericDecrementBy = u"2"_qs;
             o.isAlphaNumericResetSequenceOnEachFolder = true;
         }},
        {"AlphaNumeric", "Alphabetic", TabSequence,
         [](RenameOptions& o) {
             chooseNumericAlphabetic(o, 1);
             chooseIncrementDecrement(o, 1);
             o.isAlphaNumericPrefix = true;
             o.isAlphaNumericSufix = true;
             o.isAlphaNumericSeperator = true;
             o.alphaNumericSeperator = u" - "_qs;
             o.alphaNumericPaddingMask = u"aa"_qs;
             o.alphaNumericAlphabeticStartWith = u"c"_qs;
             o.alphaNumericIncrementBy = u"4"_qs;
             o.alphaNumericDecrementBy = u"5"_qs;
             o.isAlphaNumericResetSequenceOnEachFolder = true;
         }},
        {"InsertDelete", "Insert", TabInsertDelete,
         [](RenameOptions& o) {
             chooseInsertDelete(o, 0);
             // The angle brackets, the ampersand and the quotes have a meaning in markup, so this
             // text pins how the writer escapes them.
             o.insertDeleteInsert = u"<ins & \"q\">"_qs;
             o.insertDeleteInsertOptionIndex = InsertBeforeText;
             // Must follow the assignment of the index, because the position flags are derived
             // from it. Called earlier, it would leave the flags describing the old position.
             syncInsertDeletePosition(o);
             o.insertDeleteAtCharacterPositions = u"4"_qs;
             o.insertDeleteInsertAtPostionDirection = 1;
             o.insertDeleteInsertAtBeforeText = u"before"_qs;
             o.insertDeleteInsertAtBeforeOccurrence = u"2"_qs;
             o.insertDeleteInsertAtAfterText = u"after"_qs;
             o.insertDeleteInsertAtAfterOccurrence = u"3"_qs;
         }},
        {"InsertDelete", "Delete", TabInsertDelete,
         [](RenameOptions& o) {
             chooseInsertDelete(o, 1);
             o.isInsertDeleteDeleteFromBackWard = true;
             o.insertDeleteFromCharacterPosition = u"2"_qs;
             o.insertDeleteNumberOfCharacters = u"5"_qs;
         }},
        {"ReplaceRemove",
         "Replace",
         TabReplaceRemove,
         [](RenameOptions& o) {
             chooseReplaceRemove(o, 0);
             o.replaceRemoveThis = u"old"_qs;
             // The accented letter pins the encoding: it takes two bytes in UTF-8, so a writer
             // using another encoding would miss the golden.
             o.replaceRemoveWith = u"n\u00e9w"_qs;
             o.isReplaceRemoveCaseSensitive = true;
             o.replaceRemovePositionDirection = 1;
             o.replaceRemoveStartFromCharacter = u"2"_qs;
             o.replaceRemoveStartOnOccurrence = u"3"_qs;
             o.replaceRemoveOccuranceCount = u"4"_qs;
             o.replaceRemoveRemoveType = 1;
         },
         {u"isReplaceRemoveAllOccurrence"_qs}}, // else the occurrence range would be the fixed one
        {"ReplaceRemove",
         "Remove",
         TabReplaceRemove,
         [](RenameOptions& o) {
             chooseReplaceRemove(o, 1);
             o.replaceRemoveThis = u"gone"_qs;
             o.isReplaceRemoveCaseSensitive = true;
             o.isReplaceRemoveAllOccurrence = true; // the builder writes the every-occurrence range
             o.replaceRemovePositionDirection = 1;
             o.replaceRemoveStartFromCharacter = u"3"_qs;
             // These two numbers do not reach the rule. As every occurrence is on, the builder
             // writes start 1 and count -1 instead of 2 and 2. Start 1 is also the default, which
             // is why that key is listed as an exception, while -1 still differs from its default.
             o.replaceRemoveStartOnOccurrence = u"2"_qs;
             o.replaceRemoveOccuranceCount = u"2"_qs;
             o.replaceRemoveRemoveType = 1;
         },
         {u"isReplaceRemoveRemoveCharacters"_qs, u"replaceRemoveStartOnOccurrence"_qs}},
        {"ReplaceRemove", "Remove Characters", TabReplaceRemove,
         [](RenameOptions& o) {
             chooseReplaceRemove(o, 2);
             o.replaceRemoveThis = u"xyz"_qs;
             o.isReplaceRemoveCaseSensitive = true;
             o.isReplaceRemoveAllOccurrence = true;
             o.replaceRemovePositionDirection = 1;
             o.replaceRemoveStartFromCharacter = u"5"_qs;
             o.replaceRemoveStartOnOccurrence = u"6"_qs;
             o.replaceRemoveOccuranceCount = u"7"_qs;
             o.replaceRemoveRemoveType = 2;
         }},
        {"PrefixSuffix",
         "As String",
         TabPrefixSuffix,
         [](RenameOptions& o) {
             // The date parts below are filled in although this rule is of the string form, since
             // the rule carries their keys as well. The two form flags stay at their defaults
             // because the string form is the default choice.
             choosePrefixSuffix(o, 0);
             o.prefixSuffixPrefix = u"pre-"_qs;
             o.prefixSuffixSuffix = u"-suf"_qs;
             o.prefixSuffixFileDateAttribute = 0;
             o.isPrefixSuffixDatePrefix = true;
             o.isPrefixSuffixDateSuffix = true;
             o.prefixSuffixDatePart1 = u"yy"_qs;
             o.prefixSuffixDateSeperator1 = u"."_qs;
             o.prefixSuffixDatePart2 = u"M"_qs;
             o.prefixSuffixDateSeperator2 = u"."_qs;
             o.prefixSuffixDatePart3 = u"d"_qs;
             o.prefixSuffixTimePart1 = u"H"_qs;
             o.prefixSuffixTimeSeperator1 = u"h"_qs;
             o.prefixSuffixTimePart2 = u"m"_qs;
             o.prefixSuffixTimeSeperator2 = u"m"_qs;
             o.prefixSuffixTimePart3 = u"s"_qs;
             o.prefixSuffixDatePrefix = u"<"_qs;
             o.prefixSuffixDateSuffix = u">"_qs;
         },
         {u"isPrefixSuffixString"_qs, u"isPrefixSuffixDate"_qs}},
        {"PrefixSuffix", "As Date", TabPrefixSuffix,
         [](RenameOptions& o) {
             choosePrefixSuffix(o, 1);
             o.prefixSuffixPrefix = u"ignored-pre"_qs;
             o.prefixSuffixSuffix = u"ignored-suf"_qs;
             o.isPrefixSuffixDatePrefix = true;
             o.isPrefixSuffixDateSuffix = true;
             o.prefixSuffixFileDateAttribute = 2;
             o.prefixSuffixDatePart1 = u"yyyy"_qs;
             o.prefixSuffixDateSeperator1 = u"-"_qs;
             o.prefixSuffixDatePart2 = u"MMM"_qs;
             o.prefixSuffixDateSeperator2 = u"-"_qs;
             o.prefixSuffixDatePart3 = u"dd"_qs;
             o.prefixSuffixTimePart1 = u"hh"_qs;
             o.prefixSuffixTimeSeperator1 = u"."_qs;
             o.prefixSuffixTimePart2 = u"m"_qs;
             o.prefixSuffixTimeSeperator2 = u"."_qs;
             o.prefixSuffixTimePart3 = u"s"_qs;
             o.prefixSuffixDatePrefix = u"["_qs;
             o.prefixSuffixDateSuffix = u"]"_qs;
         }},
        {"Date & Time",
         "DateTime",
         TabDateTime,
         [](RenameOptions& o) {
             o.dateTimeDateOptionIndex = 2;
             // Option 2 selects the custom date, and this call brings the flag in line with it.
             // The golden then holds 1 for hasDateTimeCustomDate.
             syncCustomDateFlag(o);
             o.dateTimeCustomDate = QDateTime(QDate(1999, 12, 31), QTime(8, 7, 6));
             o.dateTimeOptionsIndex = InsertAfterText;
             syncDateTimePosition(o);
             o.dateTimeAtPositionNo = u"3"_qs;
             o.dateTimeAtPositionDirection = 1;
             o.dateTimeAtBeforeText = u"b"_qs;
             o.dateTimeAtBeforeTextOccurrence = u"2"_qs;
             o.dateTimeAtAfterText = u"a"_qs;
             o.dateTimeAtAfterTextOccurrence = u"4"_qs;
             // Turning the date part off is what moves this flag from its default. The time flag
             // must then keep its own default, or the rule would have no format left.
             o.hasDateFormat = false;
             o.dateTimeFormatDatePart1 = u"yyyy"_qs;
             o.dateTimeFormatDateSeperator1 = u"_"_qs;
             o.dateTimeFormatDatePart2 = u"MMM"_qs;
             o.dateTimeFormatDateSeperator2 = u"_"_qs;
             o.dateTimeFormatDatePart3 = u"d"_qs;
             o.dateTimeFormatTimePart1 = u"h"_qs;
             o.dateTimeFormatTimeSeperator1 = u":"_qs;
             o.dateTimeFormatTimePart2 = u"m"_qs;
             o.dateTimeFormatTimeSeperator2 = u":"_qs;
             o.dateTimeFormatTimePart3 = u"s"_qs;
             o.isDateTimeColonReplace = true;
             o.dateTimeColonReplace = u"-"_qs;
             o.dateTimeSeparator = u" "_qs;
             o.dateTimePrefix = u"("_qs;
             o.dateTimeSuffix = u")"_qs;
         },
         {u"hasTimeFormat"_qs}}, // one of date and time stays on
        {"General", "General", TabGeneral,
         [](RenameOptions& o) {
             chooseGeneralOperation(o, 8);
             o.generalFileNameCase = 2;
             o.generalExtensionCase = 3;
             o.generalChangeExtension = u"txt"_qs;
             o.generalSwapSeperator = u"-"_qs;
             o.generalSwapPosition = u"2"_qs;
             o.generalRemoveAfterString = u"cut"_qs;
             o.generalRemoveFromString = u"from"_qs;
             o.generalRemoveAfterStringOccurrence = u"2"_qs;
             o.generalRemoveFromStringOccurrence = u"3"_qs;
             o.generalConvertWindowsCompatibleString = u"_"_qs;
             o.generalFilenameMask = u"[N]-[E]"_qs;
         }},
        {"ID3", "ID3Tag", TabAudio,
         [](RenameOptions& o) {
             o.isID3RenamingSeperator = true;
             o.isID3RenamingColonReplace = true;
             o.id3RenamingSeperator = u" - "_qs;
             o.id3RenamingColonReplace = u"_"_qs;
             o.id3RenamingTagsList = {u"<Artist>"_qs, u"<Title>"_qs};
             // The mask text is made from the tag list, so it is rebuilt after the list is set.
             // Before that line it would still describe the old list.
             MaskText::resetID3Mask(o);
             o.id3Extensions = {u"mp3"_qs, u"flac"_qs};
         }},
        {"Photo", "Photo", TabPhoto,
         [](RenameOptions& o) {
             o.isPhotoRenamingSeperator = true;
             o.isPhotoRenamingColonReplace = true;
             o.photoRenamingSeperator = u"_"_qs;
             o.photoRenamingColonReplace = u"."_qs;
             o.photoMetaDataList = sampleFields();
             o.photoDatePart1 = u"yyyy"_qs;
             o.photoDateSeperator1 = u"-"_qs;
             o.photoDatePart2 = u"MMM"_qs;
             o.photoDateSeperator2 = u"-"_qs;
             o.photoDatePart3 = u"dd"_qs;
             o.photoTimePart1 = u"hh"_qs;
             o.photoTimeSeperator1 = u"."_qs;
             o.photoTimePart2 = u"m"_qs;
             o.photoTimeSeperator2 = u"."_qs;
             o.photoTimePart3 = u"s"_qs;
             o.photoPaddingMask = u"000"_qs;
             o.photoExtensions = {u"jpg"_qs, u"nef"_qs};
             o.isPhotoResetSequenceOnEachFolder = true;
             // Comes last because the mask is derived from the fields and the separator set above.
             // A later change to them would leave the rule with a mask that does not match.
             MaskText::resetPhotoMask(o);
         }},
        {"PathComponents", "Path Components", TabPathComponents,
         [](RenameOptions& o) {
             o.pathComponentsLevelNo = 2;
             o.pathComponentsOptionsIndex = InsertAtPosition;
             // The same order as for the other positions: first the index, then the flags derived
             // from it.
             syncPathComponentsPosition(o);
             o.pathComponentsAtPositionNo = u"3"_qs;
             o.pathComponentsAtPositionDirection = 1;
             o.pathComponentsAtBeforeText = u"b"_qs;
             o.pathComponentsAtBeforeOccurrence = u"2"_qs;
             o.pathComponentsAtAfterText = u"a"_qs;
             o.pathComponentsAtAfterOccurrence = u"3"_qs;
             o.pathComponentsSeparator = u"_"_qs;
             o.pathComponentsPrefix = u"{"_qs;
             o.pathComponentsSuffix = u"}"_qs;
         }},
    };
    return rows;
}

std::string rowName(const RuleRow& row)
{
    return std::string(row.kind) + " / " + row.type;
}

// The chain of the golden rule file: one rule of every kind and sub-kind, in
// table order, each built by the rule builder.
RuleChain goldenChain()
{
    RuleChain chain;
    for (const RuleRow& row : ruleRows()) {
        RenameOptions o = baseOptions(row.tab);
        row.set(o);
        // Each rule gets its own prompter, so nothing asked or answered while building one rule
        // can affect the next.
        ScriptedPrompter prompter;
        const RuleBuilder::BuildResult built = RuleBuilder::getRule(o, prompter);
        // A rule that cannot be built is reported by name and left out, and the loop goes on. The
        // chain is then shorter than the table, which the tests comparing the two sizes catch
        // before they index into both.
        EXPECT_TRUE(built.rule.has_value()) << rowName(row) << ": " << built.error.toStdString();
        if (built.rule)
            chain.append(*built.rule);
    }
    return chain;
}

// The option state of the golden profile: every option away from its default.
RenameOptions goldenOptions()
{
    // The varied state is shared with the settings dictionary tests. A changed value there also
    // changes what the profile golden has to contain.
    return variedOptions();
}

Preferences goldenPreferences()
{
    Preferences p;
    p.defaultLogFolderPath = u"/srv/zv/Rename Logs"_qs;
    // The ampersand and the angle brackets check that paths are escaped when written and restored
    // when read.
    p.defaultProfileFolderPath = u"/srv/zv/Profiles & <more>"_qs;
    // The accented letter is spelt as its two UTF-8 bytes, so the result does not depend on the
    // encoding of the source file. A hex escape runs on as long as hex digits follow; the g after
    // it is none, so the escape ends in the right place.
    p.defaultRulesFolderPath = QString::fromUtf8("/srv/zv/R\xc3\xa8gles");
    p.automaticSaveCurrProfile = true;
    p.isShowHubIcon = false;
    p.isShowImagePreview = false;
    return p;
}

} // namespace

// The rows above really cover every kind and sub-kind with every key away
// from its default, or the golden would pin less than it claims.
TEST(RuleFileGolden, TheChainHoldsEveryKindWithNonDefaultValues)
{
    const RuleChain chain = goldenChain();
    // Has to stop the test on a mismatch, because the loop uses the same index for the chain and
    // for the table.
    ASSERT_EQ(chain.size(), qsizetype(ruleRows().size()));
    RenameOptions defaults;
    defaults.resetToDefaults();
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const RuleDictionary& rule = chain[i];
        const QString kind = RuleValues::kind(rule);
        const QString type = RuleValues::type(rule);
        SCOPED_TRACE(rowName(ruleRows()[i]));
        EXPECT_EQ(kind, QLatin1String(ruleRows()[i].kind));
        EXPECT_EQ(type, QLatin1String(ruleRows()[i].type));
        for (const QString& key : RenameMethods::forRuleKind(kind)->ruleKeys(type)) {
            const QVariant stored = rule.value(key);
            // Each key the method lists for this sub-kind must be present in the rule. Without
            // this check, a key left out by the builder would show up only as an odd load result.
            ASSERT_TRUE(stored.isValid()) << key.toStdString();
            if (key == OptionKey::photoMetaDataList) { // the tag codes; the loader reads the archived fields
                EXPECT_EQ(stored,
                          QVariant(QVariantList{u"<EXIF_Date>"_qs, u"<at>"_qs, u"<SEQUENCES_Number_Sequence>"_qs}));
                continue;
            }
            // Each key is loaded alone into a fresh copy of the defaults. A value that moved can
            // then only come from that key, not from one loaded before it.
            RenameOptions fromRule = defaults;
            ASSERT_TRUE(RuleLoader::loadKey(fromRule, rule, key)) << key.toStdString();
            // The exceptions are checked too, not just skipped. If such a key later leaves its
            // default, for instance hasTimeFormat in the DateTime row, the test fails until the
            // list is corrected.
            if (ruleRows()[i].atDefault.contains(key))
                EXPECT_EQ(fromRule.value(key), defaults.value(key)) << key.toStdString();
            else
                EXPECT_NE(fromRule.value(key), defaults.value(key)) << key.toStdString() << " keeps its default";
        }
    }
}

TEST(RuleFileGolden, TheWriterGivesTheGoldenBytes)
{
    const QByteArray expected = ruleStamp(golden("every-kind.zvrule"));

    QByteArray bytes;
    QString error;
    // The chain is compared twice: once as serialized in memory and once as read back from disk,
    // so a change made only while writing the file would show as well.
    ASSERT_TRUE(RuleFile::serialize(goldenChain(), &bytes, &error)) << error.toStdString();
    expectSameBytes(bytes, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"every-kind.zvrule"_qs);
    ASSERT_TRUE(RuleFile::write(path, goldenChain(), &error)) << error.toStdString();
    expectSameBytes(zvtest::readFile(path), expected);
}

TEST(RuleFileGolden, TheGoldenReadsBackToTheBuiltRules)
{
    const RuleFile::ReadResult r = RuleFile::parse(golden("every-kind.zvrule"));
    ASSERT_TRUE(r.chain.has_value()) << r.error.toStdString();
    // The golden is parsed without a new stamp, so the reader must report the version in the file
    // and not that of the running program. A missing version becomes an empty text and fails the
    // comparison.
    EXPECT_EQ(r.appVersion.value_or(QString()), QString::fromLatin1(goldenVersion));
    const RuleChain built = goldenChain();
    ASSERT_EQ(r.chain->size(), built.size());
    for (qsizetype i = 0; i < built.size(); ++i) {
        SCOPED_TRACE(rowName(ruleRows()[i]));
        // Comparing the keys first also catches extra ones in the file, which the loop below would
        // miss because it walks only the built rule.
        EXPECT_EQ(r.chain->at(i).keys(), built[i].keys());
        for (auto it = built[i].cbegin(); it != built[i].cend(); ++it) {
            const QVariant read = r.chain->at(i).value(it.key());
            // Lists come back as arrays of texts and integers as qint64; the
            // value and its form must stay.
            if (it.value().typeId() == QMetaType::QStringList)
                EXPECT_EQ(read, QVariant(QVariantList(it.value().toList()))) << it.key().toStdString();
            else
                EXPECT_EQ(read, it.value()) << it.key().toStdString();
        }
    }

    // A few values spelt out, so that the golden itself is checked and not
    // only its agreement with the builder.
    const RuleDictionary& numeric = r.chain->at(0);
    // The same kind of rule mixes value forms: here sequence is a true integer, while the start
    // number next to it is a text. For the alphabetic rule, sequence is an empty text.
    EXPECT_EQ(numeric.value(u"sequence"_qs), QVariant(qint64(-1)));
    EXPECT_EQ(numeric.value(u"alphaNumericNumericStartWith"_qs), QVariant(u"7"_qs));
    EXPECT_EQ(numeric.value(u"isActive"_qs), QVariant(u"1"_qs));
    EXPECT_EQ(r.chain->at(1).value(u"sequence"_qs), QVariant(u""_qs));
    const RuleDictionary& remove = r.chain->at(5);
    // The options said 2 for both, but the rule removes every occurrence, so the builder's fixed
    // range of 1 and -1 must be in the file.
    EXPECT_EQ(remove.value(u"replaceRemoveStartOnOccurrence"_qs), QVariant(u"1"_qs));
    EXPECT_EQ(remove.value(u"replaceRemoveOccuranceCount"_qs), QVariant(u"-1"_qs));
    const RuleDictionary& date = r.chain->at(9);
    EXPECT_EQ(date.value(u"dateTimeCustomDate"_qs).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(8, 7, 6)));
    EXPECT_EQ(date.value(u"hasDateTimeCustomDate"_qs), QVariant(u"1"_qs));
    const RuleDictionary& photo = r.chain->at(12);
    QList<MetaDataField> fields;
    // The fields are archived under MetaDataList, apart from the tag codes kept under the option's
    // own key. Unpacking them shows that the whole fields survive and not only their codes.
    ASSERT_TRUE(MetaDataFieldArchive::unarchive(photo.value(u"MetaDataList"_qs).toByteArray(), &fields, nullptr));
    EXPECT_EQ(fields, sampleFields());
    EXPECT_EQ(photo.value(u"photoExtensions"_qs), QVariant(QVariantList{u"jpg"_qs, u"nef"_qs}));
}

TEST(RuleFileGolden, AFileOfAnEarlierVersionIsWrittenAgainUnchanged)
{
    const QByteArray stored = golden("every-kind.zvrule");
    const RuleFile::ReadResult r = RuleFile::read(QStringLiteral(ZV_RULES_TEST_DATA "/every-kind.zvrule"));
    ASSERT_TRUE(r.chain.has_value()) << r.error.toStdString();
    QByteArray again;
    ASSERT_TRUE(RuleFile::serialize(*r.chain, &again, nullptr));
    // Only the version may differ. Any key or value the reader dropped or converted to another
    // form would show up in the second writing.
    expectSameBytes(again, ruleStamp(stored));
}

// "LASTRULE" keeps the rule-file text of the chain as its value.
TEST(RuleFileGolden, TheLastRuleDefaultHoldsTheSameText)
{
    UserDefaults defaults;
    defaults.setLastRule(goldenChain());
    expectSameBytes(defaults.settings().value(UserDefaults::LastRuleKey).toString().toUtf8(),
                    ruleStamp(golden("every-kind.zvrule")));

    // Puts the old text into the store directly, without the setter, so that it keeps its old
    // version stamp as an earlier program would have left it.
    defaults.settings().setValue(UserDefaults::LastRuleKey, QString::fromUtf8(golden("every-kind.zvrule")));
    // Writes the pending change out before a second object is created to read the same store.
    defaults.sync();
    UserDefaults reread;
    RuleChain chain;
    ASSERT_EQ(reread.lastRule(&chain), UserDefaults::ChainState::Read);
    EXPECT_EQ(chain.size(), qsizetype(ruleRows().size()));
    reread.setLastRule(chain);
    expectSameBytes(reread.settings().value(UserDefaults::LastRuleKey).toString().toUtf8(),
                    ruleStamp(golden("every-kind.zvrule")));
    // Clears the stored rule again, so that a later test using the same store does not start with
    // it.
    reread.removeLastRule();
    reread.sync();
}

TEST(ProfileGolden, TheWriterGivesTheGoldenBytes)
{
    const QByteArray expected = profileStamp(golden("every-option.zvprofile"));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"every-option.zvprofile"_qs);
    QString error;
    ASSERT_TRUE(ProfileFile::write(path, SettingsDictionary::getCurrentSettings(goldenOptions()), &error))
        << error.toStdString();
    expectSameBytes(zvtest::readFile(path), expected);
}

TEST(ProfileGolden, TheGoldenReadsBackToEveryOption)
{
    RenameSettings settings;
    QString error;
    ASSERT_TRUE(ProfileFile::read(QStringLiteral(ZV_RULES_TEST_DATA "/every-option.zvprofile"), &settings, &error))
        << error.toStdString();
    // One entry for each option plus the version. A golden that lacks an option would otherwise
    // leave that option at its default.
    EXPECT_EQ(settings.size(), qsizetype(RenameOptions::allOptions().size() + 1));
    EXPECT_EQ(settings.value(u"appVersion"_qs), QVariant(QString::fromLatin1(goldenVersion)));

    RenameOptions options;
    // Starting from the defaults means that every value away from its default must have come out
    // of the profile.
    options.resetToDefaults();
    SettingsDictionary::ApplyReport report;
    ASSERT_TRUE(SettingsDictionary::setSettings(options, settings, &report));
    EXPECT_EQ(report.skippedKeys, QStringList());
    EXPECT_EQ(differingKeys(options, goldenOptions()), QStringList());
    // Three values are also compared directly, so the test does not rest on differingKeys alone
    // for the date, the field list and the text.
    EXPECT_EQ(options.dateTimeCustomDate, sampleDate());
    EXPECT_EQ(options.photoMetaDataList, sampleFields());
    EXPECT_EQ(options.prefixSuffixPrefix, goldenOptions().prefixSuffixPrefix);
}

TEST(ProfileGolden, AProfileOfAnEarlierVersionIsWrittenAgainUnchanged)
{
    RenameSettings settings;
    ASSERT_TRUE(ProfileFile::read(QStringLiteral(ZV_RULES_TEST_DATA "/every-option.zvprofile"), &settings, nullptr));
    RenameOptions options;
    options.resetToDefaults();
    // The settings pass through real options before they are written again, instead of being
    // copied from one file to the other. A value that the options cannot hold exactly would
    // therefore change the bytes.
    ASSERT_TRUE(SettingsDictionary::setSettings(options, settings));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"again.zvprofile"_qs);
    ASSERT_TRUE(ProfileFile::write(path, SettingsDictionary::getCurrentSettings(options), nullptr));
    expectSameBytes(zvtest::readFile(path), profileStamp(golden("every-option.zvprofile")));
}

// "DEFAULTS" keeps the profile's text as its value.
TEST(ProfileGolden, TheDefaultsDefaultHoldsTheSameText)
{
    UserDefaults defaults;
    defaults.setDefaults(SettingsDictionary::getCurrentSettings(goldenOptions()));
    expectSameBytes(defaults.settings().value(UserDefaults::DefaultsKey).toString().toUtf8(),
                    profileStamp(golden("every-option.zvprofile")));

    // Replaces the value just written with the golden as it is, including its old stamp, to check
    // that the reader accepts it. Reading through the same object needs no sync first.
    defaults.settings().setValue(UserDefaults::DefaultsKey, QString::fromUtf8(golden("every-option.zvprofile")));
    const std::optional<RenameSettings> read = defaults.defaults();
    ASSERT_TRUE(read.has_value());
    RenameOptions options;
    options.resetToDefaults();
    ASSERT_TRUE(SettingsDictionary::setSettings(options, *read));
    EXPECT_EQ(differingKeys(options, goldenOptions()), QStringList());
    // Removes the stored profile and writes that out, so that it does not remain as the defaults
    // for tests that run later.
    defaults.settings().remove(UserDefaults::DefaultsKey);
    defaults.sync();
}

TEST(PreferencesGolden, TheWriterGivesTheGoldenBytes)
{
    QTemporaryDir dir;
    const QString path = PreferencesFile::pathIn(dir.path());
    QString error;
    ASSERT_TRUE(PreferencesFile::save(path, goldenPreferences(), &error)) << error.toStdString();
    // Compared without a new stamp, as the preferences golden is expected to stay the same under
    // each program version.
    expectSameBytes(zvtest::readFile(path), golden("preferences.plist"));
}

TEST(PreferencesGolden, AFileOfAnEarlierVersionReadsBackAndIsWrittenAgainUnchanged)
{
    QTemporaryDir dir;
    const QString path = PreferencesFile::pathIn(dir.path());
    ASSERT_TRUE(zvtest::writeFile(path, golden("preferences.plist")));
    // The starting values point to another folder, so a path that the loader did not read would
    // keep its old value and fail the comparison.
    Preferences prefs = Preferences::defaults(u"/elsewhere"_qs);
    ASSERT_EQ(PreferencesFile::load(path, prefs), PreferencesFile::LoadOutcome::Loaded);
    EXPECT_EQ(prefs, goldenPreferences());
    // Spelt-out values check the golden itself. A mistake in goldenPreferences that had also gone
    // into the file would pass the comparison above.
    EXPECT_EQ(prefs.defaultProfileFolderPath, u"/srv/zv/Profiles & <more>"_qs);
    EXPECT_TRUE(prefs.automaticSaveCurrProfile);
    EXPECT_FALSE(prefs.isShowHubIcon);

    // Saves over the file just loaded, so this also covers replacing an existing file. Bytes left
    // over from the old content would show in the comparison.
    ASSERT_TRUE(PreferencesFile::save(path, prefs));
    expectSameBytes(zvtest::readFile(path), golden("preferences.plist"));
}
