#include "rules/RuleChainPreview.h"

#include "engine/ProgressSink.h"
#include "engine/methods/RenameMethods.h"
#include "engine/preview/FolderNameIndex.h"
#include "engine/preview/PerFolderOrder.h"
#include "engine/preview/StatusRule.h"
#include "engine/preview/TabTransform.h"
#include "platform/TextReaders.h"
#include "rules/RuleLoader.h"

#include <QDateTime>
#include <vector>

namespace RuleChainPreview {

namespace {

// A counter value: texts through the saturating 64-bit reader, as the
// single-tab preview reads its start value.
int64_t readCounter(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return TextReaders::leadingInteger64(v.toString());
    // The form in which notStarted and run store a numeric counter, so it comes back at its full
    // 64 bits.
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return TextReaders::readInteger(v);
}

// The method of an active rule; null for an inactive rule or one of no known kind.
const RenameMethod* methodOfActive(const RuleDictionary& rule)
{
    return RuleValues::isActive(rule) ? RenameMethods::forRuleKind(RuleValues::kind(rule)) : nullptr;
}

// The counter a rule stores under "sequence" before any pass counted; invalid
// for a rule whose method keeps none.
QVariant sequenceStart(const RuleDictionary& rule)
{
    const RenameMethod* method = RenameMethods::forRuleKind(RuleValues::kind(rule));
    return method ? method->ruleSequenceStart(RuleValues::type(rule)) : QVariant();
}

// Options in which every option reads as no value: what a transform gets for
// a key that the rule lacks.
RenameOptions blankOptions()
{
    RenameOptions o;
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        switch (info.kind) {
        case OptionKind::Flag:
            o.setValue(info.key, false);
            break;
        case OptionKind::Int:
            o.setValue(info.key, 0);
            break;
        case OptionKind::Text:
            o.setValue(info.key, QString());
            break;
        case OptionKind::Date:
            o.setValue(info.key, QDateTime());
            break;
        case OptionKind::StringList:
            o.setValue(info.key, QStringList());
            break;
        case OptionKind::FieldList:
            o.setValue(info.key, QVariant::fromValue(QList<MetaDataField>()));
            break;
        }
    }
    return o;
}

// One rule made ready for the pass: the options its transform is called with.
struct PreparedRule {
    int index = 0;
    QString kind;
    RenameOptions options;
    bool isSequence = false;
    bool isNumeric = false;
    int64_t numericStart = 0;
    QString alphabeticStart;
    bool started = false;
    int64_t numericCounter = 0;
    QString alphabeticCounter;
    const RenameMethod* method = nullptr;
    bool perFolder = false; // its counters start again in each folder
    std::shared_ptr<const PreparedTransform> transform; // made once from `options`
    QStringList unreadableKeys; // values the rule holds that its reader could not take
};

std::optional<PreparedRule> prepare(const RuleDictionary& rule, int index)
{
    const RenameMethod* method = methodOfActive(rule);
    if (!method)
        return std::nullopt;
    const QString type = method->chainType(RuleValues::type(rule));

    PreparedRule p;
    p.method = method;
    p.index = index;
    p.kind = RuleValues::kind(rule);
    RenameOptions& o = p.options;
    o = blankOptions();
    o.selectedTab = method->tab();
    for (const QString& key : method->ruleKeys(type))
        if (!RuleLoader::loadKey(o, rule, key))
            p.unreadableKeys.append(key);
    method->completeChainOptions(o, type, rule);

    p.perFolder = method->isPerFolder(o);
    if (method->ruleSequenceStart(type).isValid()) {
        p.isSequence = true;
        p.isNumeric = o.isAlphaNumericNumeric;
        p.numericStart = readCounter(rule.value(OptionKey::alphaNumericNumericStartWith));
        p.alphabeticStart = o.alphaNumericAlphabeticStartWith;
        const QVariant sequence = rule.value(RuleKey::Sequence);
        if (p.isNumeric) {
            p.numericCounter = readCounter(sequence);
            p.started = p.numericCounter != -1;
        } else {
            p.alphabeticCounter = sequence.typeId() == QMetaType::QString ? sequence.toString() : QString();
            p.started = !p.alphabeticCounter.isEmpty();
        }
    }
    p.transform = method->prepare(o);
    return p;
}

std::optional<bool> applyTransform(const PreparedRule& p, FileSystemItem& item, TransformPassState& state,
                                   QString& error)
{
    if (!p.transform)
        return std::nullopt;
    return p.transform->apply(item, state, error);
}

// Loads the rule's counter into the shared state, runs the transform and takes the counter back,
// so that several sequence rules in one chain count independently. With a start of 5, the first
// item is given 5; if the transform leaves 6 in the state, the next item is given 6, and a folder
// change goes back to 5.
std::optional<bool> applyRule(PreparedRule& p, FileSystemItem& item, TransformPassState& state, bool folderChanged,
                              QString& error)
{
    if (!p.isSequence)
        return applyTransform(p, item, state, error);
    const bool restart = !p.started || folderChanged;
    if (p.isNumeric)
        state.numericCounter = restart ? p.numericStart : p.numericCounter;
    else
        state.alphabeticCounter = restart ? p.alphabeticStart : p.alphabeticCounter;
    const std::optional<bool> r = applyTransform(p, item, state, error);
    // Both counters are copied though only one was loaded. The other may be left over from another
    // rule, but it is not read for this one, as isNumeric stays fixed during the pass.
    p.numericCounter = state.numericCounter;
    p.alphabeticCounter = state.alphabeticCounter;
    p.started = true;
    return r;
}

} // namespace

std::optional<UnreadableRule> unreadableRule(const RuleChain& chain)
{
    for (int i = 0; i < chain.size(); ++i)
        if (const auto p = prepare(chain[i], i); p && !p->unreadableKeys.isEmpty())
            return UnreadableRule{i, p->kind, p->unreadableKeys};
    return std::nullopt;
}

void resetSequences(RuleChain& chain)
{
    for (RuleDictionary& rule : chain)
        if (const QVariant start = sequenceStart(rule); start.isValid())
            rule.insert(RuleKey::Sequence, start);
}

Outcome run(PreviewInput in, const RuleChain& chain, QString& error, ProgressSink& sink)
{
    Outcome outcome;
    in.isCancelProcess = false;
    in.isHasFilesForRenaming = false;

    std::vector<PreparedRule> rules;
    bool perFolder = false;
    for (int i = 0; i < chain.size(); ++i) {
        if (auto p = prepare(chain[i], i)) {
            // A rule run with a blank in place of a value would make names the
            // user never asked for: the chain does not run at all.
            if (!p->unreadableKeys.isEmpty()) {
                outcome.unreadable = UnreadableRule{i, p->kind, p->unreadableKeys};
                return outcome;
            }
            perFolder = perFolder || p->perFolder;
            rules.push_back(std::move(*p));
        }
    }
    if (perFolder)
        PerFolderOrder::sort(in.files);

    // The rules share one pass state: photo rules one number counter. A
    // sequence rule keeps its own counter and puts it in place before each call.
    TransformPassState state;
    const auto startRules = [&rules, &state] {
        for (const PreparedRule& p : rules)
            p.method->startPass(state, p.options);
    };
    startRules();
    state.now = QDateTime::currentDateTime();
    state.metadataCache = in.metadataCache;
    QString lastFolder;
    bool firstItem = true;
    FolderNameIndex names(in.files);

    for (const FileSystemItemPtr& itemPtr : std::as_const(in.files)) {
        if (in.isCancelProcess)
            break;
        FileSystemItem& item = *itemPtr;
        bool folderChanged = false;
        if (perFolder && (firstItem || item.fileLocation() != lastFolder)) {
            lastFolder = item.fileLocation();
            startRules();
            folderChanged = true;
        }
        firstItem = false;
        item.setNewFilename(u""_qs);
        sink.progressPath(FileSystemItem::getDisplayFilePath(item.fullPath()));

        if (!names.itemExists(item)) {
            item.setNewFilename(StatusRule::notFoundStatus(item));
            names.done(item);
            continue; // the cancel flag is looked at before the next item
        }
        for (PreparedRule& p : rules)
            if (const std::optional<bool> r = applyRule(p, item, state, folderChanged, error))
                outcome.result = *r;
        if (StatusRule::apply(item, &names))
            in.isHasFilesForRenaming = true;
        names.done(item);
    }

    outcome.sequences.resize(chain.size());
    for (int i = 0; i < chain.size(); ++i)
        if (sequenceStart(chain[i]).isValid())
            outcome.sequences[i] = chain[i].value(RuleKey::Sequence);
    for (const PreparedRule& p : rules)
        if (p.isSequence && p.started)
            outcome.sequences[p.index]
                = p.isNumeric ? QVariant(qint64(p.numericCounter)) : QVariant(p.alphabeticCounter);
    return outcome;
}

void writeBackSequences(RuleChain& chain, const Outcome& outcome)
{
    if (outcome.sequences.size() != chain.size())
        return;
    for (int i = 0; i < chain.size(); ++i)
        if (outcome.sequences[i].isValid() && sequenceStart(chain[i]).isValid())
            chain[i].insert(RuleKey::Sequence, outcome.sequences[i]);
}

} // namespace RuleChainPreview
