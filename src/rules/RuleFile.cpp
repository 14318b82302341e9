/*
 * Converts a rule chain to and from a property list whose root is an array of rule dictionaries,
 * with the application version as a root attribute. Reading from bytes or from a path ends in the
 * same checks, and both ways of writing build the same document. Reading is all or nothing: the
 * first bad rule ends it with an error.
 */
#include "rules/RuleFile.h"

#include "engine/Constants.h"
#include "platform/Plist.h"
#include "rules/DocumentIO.h"

namespace RuleFile {

namespace {

const QString legacyKindPrefix = QStringLiteral("Rule - ");

Plist::Document documentOf(const RuleChain& chain)
{
    QVariantList array;
    array.reserve(chain.size());
    for (const RuleDictionary& rule : chain)
        array.append(rule);
    Plist::Document doc;
    doc.root = array;
    doc.rootAttributes.append({VersionAttribute, Constants::appVersion()});
    return doc;
}

ReadResult fromDocument(const Plist::Document& doc)
{
    ReadResult r;
    const QString version = doc.rootAttribute(VersionAttribute);
    // A file without the version attribute is still accepted.
    if (!version.isNull())
        r.appVersion = version;
    if (doc.root.typeId() != QMetaType::QVariantList) {
        r.error = u"the file does not hold a list of rules"_qs;
        return r;
    }
    const QVariantList array = doc.root.toList();
    RuleChain chain;
    chain.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QVariant& element = array[i];
        if (element.typeId() != QMetaType::QVariantMap) {
            // Messages count rules from 1, so array[0] is reported as "rule 1".
            r.error = QStringLiteral("rule %1 is not a dictionary").arg(i + 1);
            return r;
        }
        RuleDictionary rule = element.toMap();
        const QVariant kind = rule.value(RuleKey::Rule);
        const QVariant type = rule.value(RuleKey::Type);
        // Both must be texts, but an empty text passes.
        if (kind.typeId() != QMetaType::QString || type.typeId() != QMetaType::QString) {
            r.error = QStringLiteral("rule %1 has no kind").arg(i + 1);
            return r;
        }
        // "Rule - X" is held as "X"; a kind without the prefix stays unchanged, and writing does
        // not add it back.
        rule.insert(RuleKey::Rule, kind.toString().remove(legacyKindPrefix, Qt::CaseSensitive));
        chain.append(rule);
    }
    // Set only once every element has passed; an empty array gives an empty chain, not an error.
    r.chain = std::move(chain);
    return r;
}

} // namespace

ReadResult parse(const QByteArray& data)
{
    Plist::Document doc;
    ReadResult r;
    if (!DocumentIO::parse(data, &doc, &r.error))
        return r;
    return fromDocument(doc);
}

ReadResult read(const QString& path)
{
    Plist::Document doc;
    ReadResult r;
    if (!DocumentIO::read(path, &doc, &r.error))
        return r;
    return fromDocument(doc);
}

bool serialize(const RuleChain& chain, QByteArray* out, QString* error)
{
    Plist::Error e;
    if (Plist::writeXml(documentOf(chain), out, &e))
        return true;
    if (error)
        *error = e.message;
    return false;
}

bool write(const QString& path, const RuleChain& chain, QString* error)
{
    return DocumentIO::write(path, documentOf(chain), error);
}

} // namespace RuleFile
