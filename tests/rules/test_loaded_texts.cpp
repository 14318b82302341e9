// Texts with NUL or control characters in loaded profiles and rule files are
// refused value by value, like any other wrong value.
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "engine/MetaDataFieldArchive.h"
#include "platform/ScriptedPrompter.h"
#include "rules/Preferences.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "rules/RuleLoader.h"
#include "rules/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace rulestest;

namespace {

// One row serves both the profile test and the rule file test; kind and type are used by the
// latter alone. The type held in value, QStringList or not, decides how the row is stored and
// compared.
struct TextCase {
    const char* name;
    const char* kind; // of the rule that holds the key
    const char* type;
    QString key;
    QVariant value; // a text, or a list of texts
    bool loaded;
};

// A char pointer ends at the first NUL, so a literal with one inside would be cut short. Joining
// two parts around QChar(0) keeps it: withNul("a", "b") has three characters.
QString withNul(const char* a, const char* b)
{
    return QString::fromUtf8(a) + QChar(0) + QString::fromUtf8(b);
}

// The verdict depends on the key as well as on the character: a C1 control is refused in an
// extension but kept in a searched text, while NUL and escape are refused even there. One bad
// entry refuses its whole list, including the good ".mp3" before it.
std::vector<TextCase> textCases()
{
    const QString insert = u"insertDeleteInsert"_qs;
    const QString search = u"replaceRemoveThis"_qs;
    return {
        {"NUL in an inserted text", "InsertDelete", "Insert", insert, withNul("a", "b"), false},
        {"line feed in a prefix", "PrefixSuffix", "As String", u"prefixSuffixPrefix"_qs, u"a\nb"_qs, false},

        {"DEL in a separator", "AlphaNumeric", "Numeric", u"alphaNumericSeperator"_qs, u"a\x7f"_qs, false},
        {"C1 control in an extension", "General", "General", u"generalChangeExtension"_qs, u"jp\u009bg"_qs, false},
        {"NUL in a searched text", "ReplaceRemove", "Replace", search, withNul("x", ""), false},
        {"escape in a searched text", "ReplaceRemove", "Replace", search, u"\x1b[2J"_qs, false},
        // Existing names may hold these, so a text that looks for them keeps them;
        // a tab stays in any text (apply refuses the name made with it).
        {"tab in a searched text", "ReplaceRemove", "Replace", search, u"a\tb"_qs, true},
        {"tab in a replacement", "ReplaceRemove", "Replace", u"replaceRemoveWith"_qs, u"a\tb"_qs, true},
        {"C1 control in a searched text", "ReplaceRemove", "Replace", search, u"a\u0085b"_qs, true},
        {"ordinary text", "InsertDelete", "Insert", insert, u"é – 🎉 & <x> \"q\""_qs, true},
        {"line feed in a list entry", "ID3", "ID3Tag", u"id3Extensions"_qs, QStringList{u".mp3"_qs, u".og\ng"_qs},
         false},
        {"a list of plain entries", "ID3", "ID3Tag", u"id3Extensions"_qs, QStringList{u".mp3"_qs, u".ogg"_qs}, true},
    };
}

// What the option holds before a load. No row uses these values, so finding one afterwards proves
// that the load left the option alone.
const QString keptText = u"kept"_qs;
const QStringList keptList = {u".kept"_qs};

void setKept(RenameOptions& o, const TextCase& c)
{
    // The kept value must have the same type as the row's value, since both go to the same option.
    // Call this after resetToDefaults(), which would otherwise overwrite it.
    if (c.value.typeId() == QMetaType::QStringList)
        o.setValue(c.key, keptList);
    else
        o.setValue(c.key, keptText);
}

// Ties the value to the report: a refused key must keep what setKept() stored and be listed as
// skipped, and a loaded key must hold the row's value and not be listed. Checking one alone would
// miss a silent refusal.
void expectOutcome(const RenameOptions& o, const TextCase& c, const QStringList& skippedKeys)
{
    const QVariant kept = c.value.typeId() == QMetaType::QStringList ? QVariant(keptList) : QVariant(keptText);
    EXPECT_EQ(o.value(c.key), c.loaded ? c.value : kept);
    EXPECT_EQ(skippedKeys.contains(c.key), !c.loaded) << skippedKeys.join(u',').toStdString();
}

// The stored settings are cleared on both sides of a test, so that leftovers of an earlier run
// cannot influence it and its own do not reach the next. QTemporaryDir deletes its folder when the
// fixture goes.
struct LoadedTexts : ::testing::Test {
    QTemporaryDir dir;
    UserDefaults defaults;
    void SetUp() override { defaults.settings().clear(); }
    void TearDown() override { defaults.settings().clear(); }
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// LoadedTexts stays usable for plain TEST_F tests.
struct LoadedTextsValue : LoadedTexts, ::testing::WithParamInterface<TextCase> { };

} // namespace

TEST_P(LoadedTextsValue, AProfileRefusesTextsWithControlCharactersValueByValue)
{
    const TextCase& c = GetParam();
    RenameOptions written;
    written.resetToDefaults();
    // A marker stored beside the row's value, to show that refusing one key does not stop the
    // others.
    written.prefixSuffixSuffix = u"applied"_qs;
    RenameSettings s = SettingsDictionary::getCurrentSettings(written);
    // A profile holds a list as a keyed archive, so a bad entry is found only once the archive is
    // unpacked. The rule file test stores the same list directly.
    s.insert(c.key,
             c.value.typeId() == QMetaType::QStringList ? QVariant(KeyedArchive::archiveStrings(c.value.toStringList()))
                                                        : c.value);
    const QString file = dir.filePath(u"p.zvprofile"_qs);
    ASSERT_TRUE(ProfileFile::write(file, s, nullptr));

    RenameOptions options;
    options.resetToDefaults();
    setKept(options, c);
    RuleChain rules;
    Preferences prefs;
    ScriptedPrompter prompter;
    ProfileSession session(options, rules, prefs, defaults, prompter);
    SettingsDictionary::ApplyReport report;
    // Must be set before the load, since the skipped keys reach the test only through this
    // handler; with an empty report the refused rows would fail.
    session.setOptionsReplacedHandler([&](const SettingsDictionary::ApplyReport& r) { report = r; });
    ASSERT_TRUE(session.setCurrentSettings(file));
    expectOutcome(options, c, report.skippedKeys);
    EXPECT_EQ(options.prefixSuffixSuffix, u"applied"_qs); // the other values are loaded
    EXPECT_EQ(prompter.alertCount(), 0);
}

TEST_F(LoadedTexts, AProfileRefusesAMaskFieldWithAControlCharacter)
{
    RenameOptions written;
    written.resetToDefaults();
    RenameSettings s = SettingsDictionary::getCurrentSettings(written);
    s.insert(u"photoMetaDataList"_qs, MetaDataFieldArchive::archive({MetaDataField::custom(u"a\nb"_qs)}));
    // Starting away from the defaults makes a list that was replaced or reset visible.
    // variedOptions() builds the same state on each call, so a second call supplies the expected
    // list.
    RenameOptions o = variedOptions();
    SettingsDictionary::ApplyReport report;
    SettingsDictionary::setSettings(o, s, &report);
    EXPECT_EQ(o.photoMetaDataList, variedOptions().photoMetaDataList);
    EXPECT_TRUE(report.skippedKeys.contains(u"photoMetaDataList"_qs));
}

TEST_P(LoadedTextsValue, ARuleFileRefusesTextsWithControlCharactersValueByValue)
{
    const TextCase& c = GetParam();
    RuleDictionary rule = {{RuleKey::Rule, QString::fromUtf8(c.kind)},
                           {RuleKey::Type, QString::fromUtf8(c.type)},
                           {RuleKey::IsActive, u"1"_qs},
                           {c.key, c.value}};
    const QString file = dir.filePath(u"r.zvrule"_qs);
    ASSERT_TRUE(RuleFile::write(file, RuleChain{rule}, nullptr));
    // The file must still read as one rule although it holds a refused text. The refusal is
    // expected later, in the skippedKeys of setRule(), with the rule itself still known.
    const RuleFile::ReadResult read = RuleFile::read(file);
    ASSERT_TRUE(read.chain.has_value()) << read.error.toStdString();
    ASSERT_EQ(read.chain->size(), 1);

    RenameOptions o;
    o.resetToDefaults();
    setKept(o, c);
    const RuleLoader::LoadResult r = RuleLoader::setRule(o, &read.chain->first());
    EXPECT_TRUE(r.known);
    expectOutcome(o, c, r.skippedKeys);
}

// Both TEST_P bodies of this suite run for each row, so a new row must be valid as a profile value
// and as a rule of its kind and type.
INSTANTIATE_TEST_SUITE_P(, LoadedTextsValue, ::testing::ValuesIn(textCases()), zvtest::RowName());
