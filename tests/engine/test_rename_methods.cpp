// The registry of renaming methods: one method per tab, each rule kind found
// from its text and back, and rule keys that are all option keys.
#include "engine/RenameOptions.h"
#include "engine/methods/RenameMethods.h"

#include <QSet>
#include <gtest/gtest.h>

#include <string>

namespace {

struct MethodRow {
    const char* name;
    int tab;
    const char* ruleKind; // as stored under "rule"; "" for no rule
    const char* usageName; // as reported to usage ("" for none; general: its first operation)
};

const MethodRow kMethods[] = {
    {"Sequence", TabSequence, "AlphaNumeric", "Numeric And Alphabetic Sequence Renaming"},
    {"InsertDelete", TabInsertDelete, "InsertDelete", "Insert/Delete"},
    {"ReplaceRemove", TabReplaceRemove, "ReplaceRemove", "Remove/Replace"},
    {"PrefixSuffix", TabPrefixSuffix, "PrefixSuffix", ""},
    {"DateTime", TabDateTime, "Date & Time", "Date & Time"},
    {"General", TabGeneral, "General", "General:Convert Filename to"},
    {"Audio", TabAudio, "ID3", "MP3 Renaming using ID3 Tags"},
    {"Photo", TabPhoto, "Photo", "Digital Photo Renaming using EXIF, IPTC"},
    {"PathComponents", TabPathComponents, "PathComponents", "Path Components"},
    {"RenameFromList", TabRenameFromList, "", "Rename from list"},
};

class RenameMethodsByTab : public ::testing::TestWithParam<MethodRow> { };

TEST_P(RenameMethodsByTab, TabKindAndUsageName)
{
    const MethodRow& row = GetParam();
    const RenameMethod* method = RenameMethods::forTab(row.tab);
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->tab(), row.tab);
    EXPECT_EQ(RenameMethods::all().at(size_t(row.tab)), method);
    EXPECT_EQ(method->ruleKind(), QString::fromUtf8(row.ruleKind));
    EXPECT_EQ(method->usageName(0), QString::fromUtf8(row.usageName));
    if (*row.ruleKind) {
        EXPECT_EQ(RenameMethods::forRuleKind(QString::fromUtf8(row.ruleKind)), method);
        EXPECT_FALSE(method->ruleTypes().isEmpty());
    } else {
        EXPECT_TRUE(method->ruleTypes().isEmpty());
    }
}

TEST_P(RenameMethodsByTab, EverySubKindCarriesOptionKeysOnlyAndEachOnce)
{
    const RenameMethod* method = RenameMethods::forTab(GetParam().tab);
    ASSERT_NE(method, nullptr);
    for (const RuleTypeKeys& t : method->ruleTypes()) {
        SCOPED_TRACE(t.type.toStdString());
        EXPECT_FALSE(t.keys.isEmpty());
        EXPECT_EQ(&method->ruleKeys(t.type), &t.keys);
        EXPECT_EQ(QSet<QString>(t.keys.begin(), t.keys.end()).size(), t.keys.size());
        for (const QString& key : t.keys)
            EXPECT_NE(RenameOptions::info(key), nullptr) << key.toStdString();
    }
    EXPECT_TRUE(method->ruleKeys(QStringLiteral("no such sub-kind")).isEmpty());
}

TEST_P(RenameMethodsByTab, TheSubKindChosenFromDefaultOptionsIsOneOfItsOwn)
{
    const RenameMethod* method = RenameMethods::forTab(GetParam().tab);
    ASSERT_NE(method, nullptr);
    RenameOptions o;
    o.selectedTab = GetParam().tab;
    const std::optional<QString> type = method->ruleType(o);
    ASSERT_EQ(type.has_value(), !method->ruleKind().isEmpty());
    if (type) {
        EXPECT_FALSE(method->ruleKeys(*type).isEmpty()) << type->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllTabs, RenameMethodsByTab, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<MethodRow>& info) { return std::string(info.param.name); });

} // namespace

TEST(RenameMethods, EveryTabHasOneMethodAndNothingElseIsATab)
{
    ASSERT_EQ(RenameMethods::all().size(), std::size(kMethods));
    EXPECT_EQ(RenameMethods::forTab(-1), nullptr);
    EXPECT_EQ(RenameMethods::forTab(TabRenameFromList + 1), nullptr);
}

TEST(RenameMethods, TextsThatNameNoKindFindNoMethod)
{
    for (const char* text : {"", "alphanumeric", "DateTime", "Path Components", "Rename from list"})
        EXPECT_EQ(RenameMethods::forRuleKind(QString::fromUtf8(text)), nullptr) << text;
}

TEST(RenameMethods, OnlyTheSequenceAndPhotoMethodsCanRunPerFolder)
{
    RenameOptions o;
    o.isAlphaNumericResetSequenceOnEachFolder = true;
    o.isPhotoResetSequenceOnEachFolder = true;
    for (const RenameMethod* method : RenameMethods::all())
        EXPECT_EQ(method->isPerFolder(o), method->tab() == TabSequence || method->tab() == TabPhoto) << method->tab();
}
