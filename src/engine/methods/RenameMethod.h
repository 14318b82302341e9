#pragma once
// One renaming method (one tab of the options panel): what its transform reads,
// how its options are checked and corrected, the rule it makes and the name it
// reports to usage. Each method lives in its own folder next to this file;
// RenameMethods finds them by tab and by rule kind.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/options/ValidationFailure.h"
#include "engine/preview/TabTransform.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

// A sub-kind of a method's rules with the option keys such a rule carries, in
// the order they are written.
struct RuleTypeKeys {
    QString type;
    QStringList keys;
};

// What loading a rule into the options reads the rule's values with: a key
// the rule lacks reads as no value, and a value that cannot be taken leaves
// the option as it was and is noted for the user.
class RuleValueReader {
public:
    virtual ~RuleValueReader() = default;
    virtual const QVariantMap& rule() const = 0;
    virtual void key(const QString& key) = 0;
    void keys(const QStringList& keys, const QStringList& except = {});
};

class RenameMethod {
public:
    virtual ~RenameMethod() = default;

    virtual int tab() const = 0;
    // The usage-feature name ("" when the method reports none); general names its operation.
    virtual QString usageName(int generalOptionIndex) const = 0;
    // Every usage name the method can report, in the order the usage store is seeded.
    virtual QStringList usageNames() const;

    // Calls the transform for the item: nullopt when there is nothing to call
    // (no mode chosen, or no transform at all).
    std::optional<bool> apply(FileSystemItem& item, const RenameOptions& options, TransformPassState& state,
                              QString& error) const;
    // The transform with these options read once, for every item of a pass;
    // null when there is nothing to call.
    virtual std::shared_ptr<const PreparedTransform> prepare(const RenameOptions&) const { return nullptr; }
    // Whether a pass goes through the list folder by folder.
    virtual bool isPerFolder(const RenameOptions&) const { return false; }
    // Sets what a pass of this method keeps from item to item (its counters) to
    // its start: at the start of a pass, and at each new folder of a
    // per-folder pass.
    virtual void startPass(TransformPassState&, const RenameOptions&) const { }

    // The checks, in order; the first failing one. Pure.
    virtual std::optional<ValidationFailure> check(const RenameOptions&) const { return std::nullopt; }
    // Corrections that always come before the checks.
    virtual void correctEarly(RenameOptions&) const { }
    // Corrections after the checks for a preview, before them for the live preview.
    virtual void correctLate(RenameOptions&) const { }
    // Corrections made only once the checks passed, in both passes.
    virtual void correctAfterCheck(RenameOptions&) const { }

    // Before a preview run: corrections and checks; the later corrections only when the checks pass.
    std::optional<ValidationFailure> validate(RenameOptions& options) const;
    // Before a live-preview pass: where a check fails, the empty option is set to
    // the empty text and true is returned.
    bool prepareQuietly(RenameOptions& options) const;
    // Before a rule is built: as a preview run, unless the method corrects its own way.
    virtual std::optional<ValidationFailure> prepareRule(RenameOptions& options) const { return validate(options); }

    // The kind stored under "rule"; "" for a method that makes no rule.
    virtual QString ruleKind() const { return QString(); }
    // The sub-kind of a rule made from these options; nullopt when no mode is chosen.
    virtual std::optional<QString> ruleType(const RenameOptions&) const { return std::nullopt; }
    // Every sub-kind, with its keys.
    virtual const QList<RuleTypeKeys>& ruleTypes() const;
    // The keys of a sub-kind; empty for one the method does not know.
    const QStringList& ruleKeys(const QString& type) const;
    // Keys other than option keys that the method's rules carry ("sequence", "MetaDataList").
    virtual QStringList ruleExtraKeys() const { return {}; }
    // Writes those keys, and anything a rule stores otherwise than as the options hold it.
    virtual void addRuleExtras(const RenameOptions&, const QString& /*type*/, QVariantMap& /*rule*/) const { }
    // The running counter a rule of this sub-kind stores under "sequence" before
    // any pass counted; invalid for a method whose rules keep none.
    virtual QVariant ruleSequenceStart(const QString& /*type*/) const { return QVariant(); }

    // Loads a rule of this method into the options, for the window to show on
    // the tab: the values of the sub-kind, and the mode it stands for. By
    // default every key of the sub-kind.
    virtual void loadRule(RenameOptions& options, const QString& type, RuleValueReader& read) const;
    // The sub-kind whose keys the rule-chain preview reads for a rule of
    // `type`; by default the method's first.
    virtual QString chainType(const QString& type) const;
    // Completes the options the chain preview calls the transform with, beyond
    // the keys of the chain sub-kind (the mode flags, a photo rule's tag codes).
    virtual void completeChainOptions(RenameOptions&, const QString& /*chainType*/, const QVariantMap& /*rule*/) const
    {
    }
};

namespace MethodSupport {

// A prepared transform that calls `call(item, options, state, error)` with the
// method's options made once.
template <typename Options, typename Call> std::shared_ptr<const PreparedTransform> prepared(Options options, Call call)
{
    class Prepared final : public PreparedTransform {
    public:
        Prepared(Options o, Call c) : m_options(std::move(o)), m_call(std::move(c)) { }
        std::optional<bool> apply(FileSystemItem& item, TransformPassState& state, QString& error) const override
        {
            return m_call(item, m_options, state, error);
        }

    private:
        Options m_options;
        Call m_call;
    };
    return std::make_shared<const Prepared>(std::move(options), std::move(call));
}

// Unset texts become `value` (an empty but set text by default).
void fillMissing(std::initializer_list<QString*> texts, const QString& value = zvEmptyText());

// A failed check of `optionKey`; its field takes the focus unless `focusField` is false.
ValidationFailure failure(const char* title, const char* message, const QString& optionKey, bool focusField = true);

} // namespace MethodSupport
