#include "engine/methods/sequence/SequenceMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "engine/options/OptionDerivedState.h"
#include "platform/TextReaders.h"

using TextReaders::leadingInteger;
using TextReaders::leadingInteger64;

SequenceOptions SequenceOptions::from(const RenameOptions& o)
{
    // The start value is not copied, because the transforms receive the counter separately and
    // update it in place.
    SequenceOptions s;
    // Both directions may be set at once; the transforms test decrement first, so the counter then
    // goes down.
    s.increment = o.isAlphaNumericIncrement;
    s.decrement = o.isAlphaNumericDecrement;
    s.prefix = o.isAlphaNumericPrefix;
    s.subffix = o.isAlphaNumericSufix;
    s.seperator = o.isAlphaNumericSeperator;
    s.seperatorString = o.alphaNumericSeperator;
    s.addingMask = o.alphaNumericPaddingMask;
    // Steps are kept as text in the options and become numbers only here, so corrections must be
    // made to the text beforehand.
    s.incrementBy = leadingInteger64(o.alphaNumericIncrementBy);
    s.decrementBy = leadingInteger64(o.alphaNumericDecrementBy);
    return s;
}

namespace {

// Tests numeric first, as prepare and ruleType do, so the limit of 26 is not applied to a rule
// that will run as numeric.
bool isAlphabeticKind(const RenameOptions& o)
{
    return !o.isAlphaNumericNumeric && o.isAlphaNumericAlphabetic;
}

// Both rule types share these keys and differ only in the one holding the start value.
QStringList sequenceKeys(const QString& startKey)
{
    return {OptionKey::isAlphaNumericIncrement,
            OptionKey::isAlphaNumericDecrement,
            OptionKey::isAlphaNumericPrefix,
            OptionKey::isAlphaNumericSufix,
            OptionKey::isAlphaNumericSeperator,
            OptionKey::alphaNumericSeperator,
            OptionKey::alphaNumericPaddingMask,
            startKey,
            OptionKey::alphaNumericIncrementBy,
            OptionKey::alphaNumericDecrementBy,
            OptionKey::isAlphaNumericResetSequenceOnEachFolder};
}

class SequenceMethod final : public RenameMethod {
public:
    int tab() const override { return TabSequence; }
    QString usageName(int) const override { return QStringLiteral("Numeric And Alphabetic Sequence Renaming"); }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        if (o.isAlphaNumericNumeric)
            return MethodSupport::prepared(SequenceOptions::from(o),
                                           [](FileSystemItem& item, const SequenceOptions& q, TransformPassState& s,
                                              QString& error) {
                                               return Transforms::renameByNumeric(item, q, s.numericCounter, error);
                                           });
        if (o.isAlphaNumericAlphabetic)
            return MethodSupport::prepared(SequenceOptions::from(o),
                                           [](FileSystemItem& item, const SequenceOptions& q, TransformPassState& s,
                                              QString& error) {
                                               return Transforms::renameByAlphabetic(item, q, s.alphabeticCounter,
                                                                                     error);
                                           });
        return nullptr;
    }
    bool isPerFolder(const RenameOptions& o) const override { return o.isAlphaNumericResetSequenceOnEachFolder; }
    void startPass(TransformPassState& s, const RenameOptions& o) const override
    {
        s.numericCounter = leadingInteger64(o.alphaNumericNumericStartWith);
        s.alphabeticCounter = o.alphaNumericAlphabeticStartWith;
    }

    void correctEarly(RenameOptions& o) const override
    {
        MethodSupport::fillMissing({&o.alphaNumericPaddingMask, &o.alphaNumericSeperator});
        if (o.isAlphaNumericNumeric) {
            if (leadingInteger64(o.alphaNumericIncrementBy) <= 0)
                o.alphaNumericIncrementBy = QStringLiteral("1");
            if (leadingInteger64(o.alphaNumericDecrementBy) <= 0)
                o.alphaNumericDecrementBy = QStringLiteral("1");
        }
        // Steps below 1 are left as they are for letters; stepLetters later limits the step to 1
        // to 26, so "0" still counts by one.
        if (o.isAlphaNumericAlphabetic) {
            if (leadingInteger64(o.alphaNumericIncrementBy) > 26)
                o.alphaNumericIncrementBy = QStringLiteral("26");
            if (leadingInteger64(o.alphaNumericDecrementBy) > 26)
                o.alphaNumericDecrementBy = QStringLiteral("26");
            if (o.alphaNumericAlphabeticStartWith.isEmpty())
                o.alphaNumericAlphabeticStartWith = QStringLiteral("a");
        }
    }

    // A rule is corrected its own way: steps below 1 become 1 for both counter
    // kinds, above 26 become 26 for letters, and only an unset letter start
    // becomes "a" (an empty one stays empty). There is no check.
    std::optional<ValidationFailure> prepareRule(RenameOptions& o) const override
    {
        for (QString* step : {&o.alphaNumericIncrementBy, &o.alphaNumericDecrementBy}) {
            // For letters "0" becomes "1" and "30" becomes "26", while a numeric rule keeps "30".
            if (leadingInteger(*step) < 1)
                *step = u"1"_qs;
            else if (isAlphabeticKind(o) && leadingInteger(*step) > 26)
                *step = u"26"_qs;
        }
        for (QString* text : {&o.alphaNumericPaddingMask, &o.alphaNumericSeperator})
            if (text->isNull())
                *text = zvEmptyText();
        if (o.alphaNumericAlphabeticStartWith.isNull())
            o.alphaNumericAlphabeticStartWith = u"a"_qs;
        return std::nullopt;
    }

    QString ruleKind() const override { return RuleKind::AlphaNumeric; }
    std::optional<QString> ruleType(const RenameOptions& o) const override
    {
        if (o.isAlphaNumericNumeric)
            return RuleKind::Numeric;
        if (o.isAlphaNumericAlphabetic)
            return RuleKind::Alphabetic;
        return std::nullopt;
    }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        static const QList<RuleTypeKeys> types = {
            {RuleKind::Numeric, sequenceKeys(OptionKey::alphaNumericNumericStartWith)},
            {RuleKind::Alphabetic, sequenceKeys(OptionKey::alphaNumericAlphabeticStartWith)},
        };
        return types;
    }
    QStringList ruleExtraKeys() const override { return {RuleKey::Sequence}; }
    void addRuleExtras(const RenameOptions&, const QString& type, QVariantMap& rule) const override
    {
        rule.insert(RuleKey::Sequence, ruleSequenceStart(type));
    }
    QVariant ruleSequenceStart(const QString& type) const override
    {
        return type == RuleKind::Numeric ? QVariant(qint64(-1)) : QVariant(zvEmptyText());
    }

    void loadRule(RenameOptions& o, const QString& type, RuleValueReader& read) const override
    {
        if (type == RuleKind::Numeric)
            OptionDerivedState::chooseNumericAlphabetic(o, 0);
        else if (type == RuleKind::Alphabetic)
            OptionDerivedState::chooseNumericAlphabetic(o, 1);
        const QStringList& keys = ruleKeys(type);
        if (keys.isEmpty()) // a rule of another sub-kind: everything but the start value
            read.keys(ruleKeys(RuleKind::Numeric), {OptionKey::alphaNumericNumericStartWith});
        else
            read.keys(keys);
    }
    QString chainType(const QString& type) const override
    {
        return type == RuleKind::Numeric ? RuleKind::Numeric : RuleKind::Alphabetic;
    }
    void completeChainOptions(RenameOptions& o, const QString& type, const QVariantMap&) const override
    {
        o.isAlphaNumericNumeric = type == RuleKind::Numeric;
        o.isAlphaNumericAlphabetic = !o.isAlphaNumericNumeric;
    }
};

} // namespace

const RenameMethod& sequenceMethod()
{
    // One const instance can serve all callers because nothing about a run is stored in it.
    static const SequenceMethod method;
    return method;
}
