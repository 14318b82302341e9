/*
 * Fits renaming by audio tags into the common RenameMethod interface. prepare() takes a snapshot
 * of the audio options and pairs it with a call to renameByID3Tags(), so the per-item work reads
 * the snapshot and not the full RenameOptions. The remaining overrides check the mask, fill
 * missing texts and describe the stored rule.
 */
#include "engine/methods/audio/AudioMethod.h"

#include "engine/metadata/MaskText.h"
#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"

AudioOptions AudioOptions::from(const RenameOptions& o)
{
    AudioOptions a;
    a.id3RenamingMask = o.id3RenamingMask;
    a.isID3RenamingSeperator = o.isID3RenamingSeperator;
    a.id3RenamingSeperator = o.id3RenamingSeperator;
    a.isID3RenamingColonReplace = o.isID3RenamingColonReplace;
    a.id3RenamingColonReplace = o.id3RenamingColonReplace;
    a.tags = o.id3RenamingTagsList;
    a.allowedExtensions = o.id3Extensions;
    return a;
}

namespace {

class AudioMethod final : public RenameMethod {
public:
    int tab() const override { return TabAudio; }
    QString usageName(int) const override { return QStringLiteral("MP3 Renaming using ID3 Tags"); }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        return MethodSupport::prepared(AudioOptions::from(o),
                                       [](FileSystemItem& item, const AudioOptions& a, TransformPassState& s,
                                          QString& error) {
                                           // The cache comes from the state of the pass, not from
                                           // the options, and may be null; the tags are then read
                                           // uncached.
                                           return MetadataTransforms::renameByID3Tags(item, a, s.metadataCache, error);
                                       });
    }

    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        if (o.id3RenamingMask.isEmpty())
            return MethodSupport::failure("ID3INVALIDINPUT", "INVALIDID3RENAMINGMASK", OptionKey::id3RenamingMask,
                                          false);
        return std::nullopt;
    }
    void correctLate(RenameOptions& o) const override
    {
        // The mask is not filled here: an empty one is for check() to refuse.
        MethodSupport::fillMissing({&o.id3RenamingSeperator, &o.id3RenamingColonReplace});
    }

    QString ruleKind() const override { return RuleKind::ID3; }
    std::optional<QString> ruleType(const RenameOptions&) const override { return RuleKind::ID3Tag; }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        // Each field that AudioOptions::from() copies has its key in this list, so a new option
        // has to be added in both places.
        static const QList<RuleTypeKeys> types
            = {{RuleKind::ID3Tag,
                {OptionKey::isID3RenamingSeperator, OptionKey::isID3RenamingColonReplace,
                 OptionKey::id3RenamingSeperator, OptionKey::id3RenamingColonReplace, OptionKey::id3RenamingMask,
                 OptionKey::id3Extensions, OptionKey::id3RenamingTagsList}}};
        return types;
    }
    void loadRule(RenameOptions& o, const QString& type, RuleValueReader& read) const override
    {
        // The base class loads the values first; resetID3Mask() works on the options, so run
        // earlier it would see those from before the rule.
        RenameMethod::loadRule(o, type, read);
        MaskText::resetID3Mask(o);
    }
};

} // namespace

const RenameMethod& audioMethod()
{
    static const AudioMethod method;
    return method;
}
