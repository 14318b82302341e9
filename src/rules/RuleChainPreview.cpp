#include "rules/RuleChainPreview.h"

#include "engine/FolderNameIndex.h"
#include "engine/PerFolderOrder.h"
#include "engine/ProgressSink.h"
#include "engine/StatusRule.h"
#include "engine/TabTransform.h"
#include "engine/methods/RenameMethods.h"
#include "platform/TextReaders.h"
#include "rules/RuleLoader.h"

#include <QDateTime>
#include <vector>

namespace RuleChainPreview {

namespace {

using namespace RuleKind;

// A counter value: texts through the saturating 64-bit reader, as the
// single-tab preview reads its start value.
int64_t readCounter(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return TextReaders::leadingInteger64(v.toString());
    if (v.typeId() == QMetaType::LongLong)
        return v.toLongLong();
    return TextReaders::readInteger(v);
}

bool isNumericSequence(const RuleDictionary& rule)
{
    return RuleValues::type(rule) == Numeric;
}

QVariant notStarted(const RuleDictionary& rule)
{
    return isNumericSequence(rule) ? QVariant(qint64(-1)) : QVariant(QString(u""_qs));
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
    std::shared_ptr<const PreparedTransform> transform; // made once from `options`
    QStringList unreadableKeys; // values the rule holds that its reader could not take
};

// The sub-kind whose keys the transform of this rule reads ("any other" type
// of a kind goes to that kind's other transform).
QString transformType(const QString& kind, const QString& type)
{
    if (kind == AlphaNumeric)
        return type == Numeric ? Numeric : Alphabetic;
    if (kind == InsertDelete)
        return type == Insert ? Insert : Delete;
    if (kind == ReplaceRemove)
        return type == Replace ? Replace : Remove;
    if (kind == PrefixSuffix)
        return AsString;
    if (kind == DateTime)
        return DateTimeType;
    if (kind == General)
        return GeneralType;
    if (kind == ID3)
        return ID3Tag;
    if (kind == Photo)
        return PhotoType;
    if (kind == PathComponents)
        return PathComponentsType;
    return QString();
}

std::optional<PreparedRule> prepare(const RuleDictionary& rule, int index)
{
    const QString kind = RuleValues::kind(rule);
    const auto tab = tabOfKind(kind);
    if (!tab || !RuleValues::isActive(rule))
        return std::nullopt;
    const QString type = transformType(kind, RuleValues::type(rule));

    PreparedRule p;
    p.index = index;
    p.kind = kind;
    RenameOptions& o = p.options;
    o = blankOptions();
    o.selectedTab = *tab;
    for (const QString& key : RuleKeys::optionKeys(kind, type)) {
        // A photo rule's fields are its tag codes, read below.
        if (key != OptionKey::photoMetaDataList && !RuleLoader::loadKey(o, rule, key))
            p.unreadableKeys.append(key);
    }

    if (kind == AlphaNumeric) {
        p.isSequence = true;
        p.isNumeric = type == Numeric;
        o.isAlphaNumericNumeric = p.isNumeric;
        o.isAlphaNumericAlphabetic = !p.isNumeric;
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
    } else if (kind == InsertDelete) {
        o.isInsertDeleteInsert = type == Insert;
        o.isInsertDeleteDelete = !o.isInsertDeleteInsert;
    } else if (kind == ReplaceRemove) {
        // The rule stores the occurrence range itself (1 and -1 for all
        // occurrences), so the transform gets the stored values as they are.
        o.isReplaceRemoveAllOccurrence = false;
        o.isReplaceRemoveReplace = type == Replace;
        o.isReplaceRemoveRemove = type != Replace;
        if (type == Replace)
            o.isReplaceRemoveRemoveCharacters = false;
    } else if (kind == Photo) {
        // A photo rule holds the tag codes of its mask; the transform reads nothing else of a field.
        for (const QString& code : RuleValues::textList(rule, OptionKey::photoMetaDataList).value_or(QStringList())) {
            MetaDataField field;
            field.tagCode = code;
            o.photoMetaDataList.append(field);
        }
    }
    if (const RenameMethod* method = RenameMethods::forTab(o.selectedTab))
        p.transform = method->prepare(o);
    return p;
}

bool restartsInEachFolder(const RuleDictionary& rule)
{
    if (!RuleValues::isActive(rule))
        return false;
    const QString kind = RuleValues::kind(rule);
    return (kind == AlphaNumeric && RuleValues::flag(rule, OptionKey::isAlphaNumericResetSequenceOnEachFolder))
        || (kind == Photo && RuleValues::flag(rule, OptionKey::isPhotoResetSequenceOnEachFolder));
}

std::optional<bool> applyTransform(const PreparedRule& p, FileSystemItem& item, TransformPassState& state,
                                   QString& error)
{
    if (!p.transform)
        return std::nullopt;
    return p.transform->apply(item, state, error);
}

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
        if (RuleValues::kind(rule) == AlphaNumeric)
            rule.insert(RuleKey::Sequence, notStarted(rule));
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
            rules.push_back(std::move(*p));
        }
        perFolder = perFolder || restartsInEachFolder(chain[i]);
    }
    if (perFolder)
        PerFolderOrder::sort(in.files);

    TransformPassState state;
    state.photoSequence = 1;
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
            state.photoSequence = 1;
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
        if (RuleValues::kind(chain[i]) == AlphaNumeric)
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
        if (outcome.sequences[i].isValid() && RuleValues::kind(chain[i]) == AlphaNumeric)
            chain[i].insert(RuleKey::Sequence, outcome.sequences[i]);
}

} // namespace RuleChainPreview
