#include "engine/methods/prefixsuffix/PrefixSuffixMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"

PrefixSuffixOptions PrefixSuffixOptions::from(const RenameOptions& o)
{
    PrefixSuffixOptions p;
    // The texts are copied as typed; the transform brings them into name form when it uses them.
    p.prefix = o.prefixSuffixPrefix;
    p.suffix = o.prefixSuffixSuffix;
    p.isString = o.isPrefixSuffixString;
    p.isDate = o.isPrefixSuffixDate;
    p.fileDateAttribute = o.prefixSuffixFileDateAttribute;
    p.isDatePrefix = o.isPrefixSuffixDatePrefix;
    p.isDateSuffix = o.isPrefixSuffixDateSuffix;
    p.date = {o.prefixSuffixDatePart1, o.prefixSuffixDateSeperator1, o.prefixSuffixDatePart2,
              o.prefixSuffixDateSeperator2, o.prefixSuffixDatePart3};
    p.time = {o.prefixSuffixTimePart1, o.prefixSuffixTimeSeperator1, o.prefixSuffixTimePart2,
              o.prefixSuffixTimeSeperator2, o.prefixSuffixTimePart3};
    p.datePrefix = o.prefixSuffixDatePrefix;
    p.dateSuffix = o.prefixSuffixDateSuffix;
    // Built from p.date and p.time, so it has to come after both. An empty result would do no harm
    // to the output: the transform would then build the pattern again for each item.
    p.pattern = Transforms::prefixSuffixPattern(p);
    return p;
}

namespace {

class PrefixSuffixMethod final : public RenameMethod {
public:
    int tab() const override { return TabPrefixSuffix; }
    QString usageName(int) const override { return QString(); } // reports nothing

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        return MethodSupport::prepared(PrefixSuffixOptions::from(o),
                                       [](FileSystemItem& item, const PrefixSuffixOptions& p, TransformPassState& s,
                                          QString& error) {
                                           // With the time of the pass, all items dated "now" get
                                           // the same moment, even when the pass runs across a
                                           // change of second. Only without a valid one is the
                                           // clock read, and then anew for each item, so the
                                           // stamps can differ.
                                           return Transforms::renameByPrefixSuffix(item, p,
                                                                                   s.now.isValid()
                                                                                       ? s.now
                                                                                       : QDateTime::currentDateTime(),
                                                                                   error);
                                       });
    }

    void correctEarly(RenameOptions& o) const override
    {
        // The texts of both modes are listed, whichever mode is on. The pointers lead into the
        // caller's options, which are changed in place.
        MethodSupport::fillMissing({&o.prefixSuffixPrefix, &o.prefixSuffixSuffix, &o.prefixSuffixDateSeperator1,
                                    &o.prefixSuffixDateSeperator2, &o.prefixSuffixTimeSeperator1,
                                    &o.prefixSuffixTimeSeperator2, &o.prefixSuffixDatePrefix,
                                    &o.prefixSuffixDateSuffix});
    }

    QString ruleKind() const override { return RuleKind::PrefixSuffix; }
    std::optional<QString> ruleType(const RenameOptions& o) const override
    {
        return o.isPrefixSuffixString ? RuleKind::AsString : RuleKind::AsDate;
    }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        static const QStringList keys = {OptionKey::isPrefixSuffixString,
                                         OptionKey::isPrefixSuffixDate,
                                         OptionKey::prefixSuffixPrefix,
                                         OptionKey::prefixSuffixSuffix,
                                         OptionKey::isPrefixSuffixDatePrefix,
                                         OptionKey::isPrefixSuffixDateSuffix,
                                         OptionKey::prefixSuffixFileDateAttribute,
                                         OptionKey::prefixSuffixDatePart1,
                                         OptionKey::prefixSuffixDateSeperator1,
                                         OptionKey::prefixSuffixDatePart2,
                                         OptionKey::prefixSuffixDateSeperator2,
                                         OptionKey::prefixSuffixDatePart3,
                                         OptionKey::prefixSuffixTimePart1,
                                         OptionKey::prefixSuffixTimeSeperator1,
                                         OptionKey::prefixSuffixTimePart2,
                                         OptionKey::prefixSuffixTimeSeperator2,
                                         OptionKey::prefixSuffixTimePart3,
                                         OptionKey::prefixSuffixDatePrefix,
                                         OptionKey::prefixSuffixDateSuffix};
        static const QList<RuleTypeKeys> types = {{RuleKind::AsString, keys}, {RuleKind::AsDate, keys}};
        return types;
    }
    void loadRule(RenameOptions& o, const QString&, RuleValueReader& read) const override
    {
        RenameMethod::loadRule(o, RuleKind::AsString, read); // whatever its sub-kind
    }
};

} // namespace

const RenameMethod& prefixSuffixMethod()
{
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const PrefixSuffixMethod method;
    return method;
}
