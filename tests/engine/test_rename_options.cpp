/*
 * Pins the default values of the option set, the uniqueness of its keys and the access to options
 * by key name. Each test works on its own RenameOptions or on the static table, so they can run in
 * any order.
 */
#include "engine/options/RenameOptions.h"

#include <gtest/gtest.h>

TEST(RenameOptions, DefaultsFollowTheTable)
{
    RenameOptions o;
    EXPECT_EQ(o.selectedTab, 0);
    EXPECT_TRUE(o.isFiles);
    EXPECT_FALSE(o.isFolders);
    EXPECT_TRUE(o.isIncludeSubFolders);
    EXPECT_TRUE(o.renameFile.isNull());
    EXPECT_EQ(o.alphaNumericNumericStartWith, u"0"_qs);
    // Empty but not null, unlike renameFile above; QString tells the two apart, and isEmpty()
    // alone would not.
    EXPECT_FALSE(o.alphaNumericSeperator.isNull());
    EXPECT_TRUE(o.alphaNumericSeperator.isEmpty());
    EXPECT_EQ(o.prefixSuffixFileDateAttribute, 1);
    EXPECT_EQ(o.pathComponentsLevelNo, 1);
    EXPECT_EQ(o.photoExtensions, (QStringList{u".JPG"_qs, u".JPEG"_qs, u".EXIF"_qs, u".TIF"_qs, u".TIFF"_qs}));
    EXPECT_EQ(o.id3Extensions, (QStringList{u".MP3"_qs, u".M4A"_qs, u".AAC"_qs, u".M4B"_qs}));
}

TEST(RenameOptions, KeyTableIsCompleteAndUnique)
{
    const auto& all = RenameOptions::allOptions();
    QSet<QString> seen;
    int pulses = 0;
    for (const auto& i : all) {
        EXPECT_FALSE(seen.contains(i.key)) << i.key.toStdString();
        seen.insert(i.key);
        pulses += i.pulsesSettingsChange ? 1 : 0;
    }
    // Adding or removing a pulse key changes this count, so it has to be updated along with the
    // table.
    EXPECT_EQ(pulses, 75); // every pulse key names a real option
    EXPECT_TRUE(RenameOptions::isPulseKey(u"pathComponentsOptionsIndex"));
    EXPECT_FALSE(RenameOptions::isPulseKey(u"prefixSuffixPrefix"));
    EXPECT_FALSE(RenameOptions::isPulseKey(u"id3RenamingSeperator"));
}

TEST(RenameOptions, GenericAccessByKey)
{
    RenameOptions o;
    EXPECT_TRUE(o.setValue(u"alphaNumericSeperator", u"-"_qs));
    EXPECT_EQ(o.alphaNumericSeperator, u"-"_qs);
    EXPECT_TRUE(o.setValue(u"generalOptionIndex", 7));
    EXPECT_EQ(o.generalOptionIndex, 7);
    EXPECT_EQ(o.value(u"generalOptionIndex").toInt(), 7);
    // An unknown key is refused through the return value.
    EXPECT_FALSE(o.setValue(u"noSuchKey", 1));
    QList<MetaDataField> fields{MetaDataField{u"EXIF"_qs, u"Date"_qs, u"<EXIF_Date>"_qs, u"DateTimeOriginal"_qs, {}}};
    // A list of structs travels inside a QVariant and must come back equal, element by element.
    EXPECT_TRUE(o.setValue(u"photoMetaDataList", QVariant::fromValue(fields)));
    EXPECT_EQ(o.photoMetaDataList, fields);
    o.resetToDefaults();
    EXPECT_TRUE(o.photoMetaDataList.isEmpty());
    // After a reset the custom date is still a usable date, not a null one.
    EXPECT_TRUE(o.dateTimeCustomDate.isValid());
}
