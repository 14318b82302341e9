/*
 * Prepares photo renaming from the stored options and converts its settings to and from saved
 * rules. from() reduces the mask's fields to an ordered list of tag codes and builds the date and
 * time patterns in advance, so the transform can run over many items cheaply. The pass state
 * supplies what items share: the sequence number, set to 1 by startPass(), and the metadata cache.
 * Rules store the fields twice, as an archive and as plain tag codes; loading prefers the archive,
 * while a chain uses the codes.
 */
#include "engine/methods/photo/PhotoMethod.h"

#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "platform/TextReaders.h"

#include <QDebug>

// The texts stay as typed, apart from the separators inside the two patterns, which are converted
// while those are built.
PhotoOptions PhotoOptions::from(const RenameOptions& o)
{
    PhotoOptions p;
    p.photoRenamingMask = o.photoRenamingMask;
    p.isPhotoRenamingSeperator = o.isPhotoRenamingSeperator;
    p.photoRenamingSeperator = o.photoRenamingSeperator;
    p.isPhotoRenamingColonReplace = o.isPhotoRenamingColonReplace;
    p.photoRenamingColonReplace = o.photoRenamingColonReplace;
    p.date = {o.photoDatePart1, o.photoDateSeperator1, o.photoDatePart2, o.photoDateSeperator2, o.photoDatePart3};
    p.time = {o.photoTimePart1, o.photoTimeSeperator1, o.photoTimePart2, o.photoTimeSeperator2, o.photoTimePart3};
    p.photoPaddingMask = o.photoPaddingMask;
    // The order of this list is the order of the values in the new name. The mask text itself
    // serves the acceptance test and the decision whether to read the file.
    p.tags = MetaDataField::getTagsList(o.photoMetaDataList);
    p.allowedExtensions = o.photoExtensions;
    // Has to follow the assignments of date and time, because both functions read them from p.
    p.dateFormat = MetadataTransforms::photoDateFormatOf(p);
    p.timeFormat = MetadataTransforms::photoTimeFormatOf(p);
    return p;
}

namespace {

class PhotoMethod final : public RenameMethod {
public:
    int tab() const override { return TabPhoto; }
    QString usageName(int) const override { return QStringLiteral("Digital Photo Renaming using EXIF, IPTC"); }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        return MethodSupport::prepared(PhotoOptions::from(o),
                                       [](FileSystemItem& item, const PhotoOptions& p, TransformPassState& s,
                                          QString& error) {
                                           // The sequence number is passed by reference, so the
                                           // transform's increment carries over to the next item
                                           // of the pass.
                                           return MetadataTransforms::renameByPhotoEXIFTags(item, p, s.photoSequence,
                                                                                            s.metadataCache, error);
                                       });
    }
    bool isPerFolder(const RenameOptions& o) const override { return o.isPhotoResetSequenceOnEachFolder; }
    // The first accepted item gets number 1, and the transform raises the number after each one.
    void startPass(TransformPassState& s, const RenameOptions&) const override { s.photoSequence = 1; }

    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        if (o.photoRenamingMask.isEmpty())
            return MethodSupport::failure("PHOTOINVALIDINPUT", "INVALIDPHOTORENAMINGMASK", OptionKey::photoRenamingMask,
                                          false);
        return std::nullopt;
    }
    void correctLate(RenameOptions& o) const override
    {
        MethodSupport::fillMissing({&o.photoRenamingSeperator, &o.photoRenamingColonReplace, &o.photoDateSeperator1,
                                    &o.photoDateSeperator2, &o.photoTimeSeperator1, &o.photoTimeSeperator2,
                                    &o.photoPaddingMask});
    }

    QString ruleKind() const override { return RuleKind::Photo; }
    std::optional<QString> ruleType(const RenameOptions&) const override { return RuleKind::PhotoType; }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        static const QList<RuleTypeKeys> types
            = {{RuleKind::PhotoType,
                {OptionKey::isPhotoRenamingSeperator, OptionKey::isPhotoRenamingColonReplace,
                 OptionKey::photoRenamingSeperator, OptionKey::photoRenamingColonReplace, OptionKey::photoRenamingMask,
                 OptionKey::photoDatePart1, OptionKey::photoDateSeperator1, OptionKey::photoDatePart2,
                 OptionKey::photoDateSeperator2, OptionKey::photoDatePart3, OptionKey::photoTimePart1,
                 OptionKey::photoTimeSeperator1, OptionKey::photoTimePart2, OptionKey::photoTimeSeperator2,
                 OptionKey::photoTimePart3, OptionKey::photoPaddingMask, OptionKey::photoExtensions,
                 OptionKey::photoMetaDataList, OptionKey::isPhotoResetSequenceOnEachFolder}}};
        return types;
    }
    QStringList ruleExtraKeys() const override { return {RuleKey::MetaDataList}; }
    void addRuleExtras(const RenameOptions& o, const QString&, QVariantMap& rule) const override
    {
        // The whole fields go in beside the tag codes of photoMetaDataList, so a load can restore
        // them without looking codes up in the catalogue.
        rule.insert(RuleKey::MetaDataList, MetaDataFieldArchive::archive(o.photoMetaDataList));
    }

    void loadRule(RenameOptions& o, const QString& type, RuleValueReader& read) const override
    {
        // A type without keys leaves the options and their field list untouched.
        if (const QStringList& keys = ruleKeys(type); !keys.isEmpty()) {
            read.keys(keys); // the mask fields are read below
            loadFields(o, read.rule());
        }
        // Runs last because loadFields() may have just replaced the field list.
        MaskText::resetPhotoMask(o);
    }
    void completeChainOptions(RenameOptions& o, const QString&, const QVariantMap& rule) const override
    {
        // A photo rule holds the tag codes of its mask; the transform reads nothing else of a field.
        const QStringList codes
            = TextReaders::textList(rule.value(OptionKey::photoMetaDataList)).value_or(QStringList());
        // Fields are appended without clearing, so any already in the list stay in front. A
        // missing or unreadable code list adds nothing.
        for (const QString& code : codes) {
            MetaDataField field;
            field.tagCode = code;
            o.photoMetaDataList.append(field);
        }
    }

private:
    // The rule's archived fields ("MetaDataList"), or else the catalogue's fields of its tag codes.
    static void loadFields(RenameOptions& o, const QVariantMap& rule)
    {
        // Cleared first, so that a rule with damaged or absent data ends with no fields instead of
        // the previous ones.
        o.photoMetaDataList.clear();
        // The presence of the archive decides, not its condition: a damaged one is logged and the
        // tag codes are not tried.
        if (rule.contains(RuleKey::MetaDataList)) {
            const QVariant data = rule.value(RuleKey::MetaDataList);
            // Decoded into a local list, so a failed decode cannot leave part of its fields in the
            // options.
            QList<MetaDataField> fields;
            QString error;
            if (data.typeId() != QMetaType::QByteArray)
                error = u"MetaDataList is not data"_qs;
            else if (MetaDataFieldArchive::unarchive(data.toByteArray(), &fields, &error))
                o.photoMetaDataList = fields;
            if (!error.isEmpty())
                qWarning().noquote() << "Error in parsing Photo rule :" << error;
            return;
        }
        const auto codes = TextReaders::textList(rule.value(OptionKey::photoMetaDataList));
        if (!codes)
            return;
        for (const QString& code : *codes) {
            if (const MetaDataField* field = MetadataCatalogue::findByTagCode(code))
                o.photoMetaDataList.append(field->copy()); // a code the catalogue lacks is dropped
        }
    }
};

} // namespace

const RenameMethod& photoMethod()
{
    static const PhotoMethod method;
    return method;
}
