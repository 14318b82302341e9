/*
 * Turns lists of strings and lists of string-field records into keyed archives and back, on top of
 * the Plist reader and writer. For writing, a Builder hands out indices into one flat object list,
 * shares equal strings and class records, and finish() wraps the list as an XML property list. For
 * reading, a Reader must first succeed in open(), which loads the object list and yields the root
 * index; later look-ups go through indices that reference() has bounds-checked. The first failure
 * message is kept in the Reader and passed to the caller, whose output is assigned only after the
 * whole archive has been read.
 */
#include "platform/KeyedArchive.h"

#include "platform/Plist.h"

#include <QHash>
#include <QVariant>
#include <QtGlobal>

namespace KeyedArchive {

namespace {

const QString kArchiver = QStringLiteral("NSKeyedArchiver");
constexpr qint64 kVersion = 100000;
const QString kNull = QStringLiteral("$null");
const QString kClass = QStringLiteral("$class");
const QString kClassName = QStringLiteral("$classname");
const QString kClasses = QStringLiteral("$classes");
const QString kArrayObjects = QStringLiteral("NS.objects");

QVariant uid(quint64 value)
{
    // Wrapped as Plist::Uid so that the writer emits a CF$UID dict; a bare number would come out
    // as a plain integer and reference() would refuse it.
    return QVariant::fromValue(Plist::Uid{value});
}

// Builds $objects in the order the platform's archiver does: an object gets its
// UID before the objects it refers to, and its class record follows them.
class Builder {
public:
    // Appends an empty placeholder and returns its index, so an object can have its number before
    // its content is known. Each reserved slot must be filled with set() before finish(), since
    // the plist writer refuses an invalid QVariant.
    quint64 reserve()
    {
        m_objects.append(QVariant());
        return quint64(m_objects.size() - 1);
    }

    void set(quint64 index, const QVariant& object) { m_objects[qsizetype(index)] = object; }

    // Equal strings share one object. The nil marker at index 0 is never shared:
    // a real "$null" text gets an object of its own.
    quint64 string(const QString& s)
    {
        // The map starts empty although slot 0 already holds "$null", so a text that reads "$null"
        // misses here and gets its own slot.
        const auto it = m_strings.constFind(s);
        if (it != m_strings.constEnd())
            return *it;
        const quint64 index = reserve();
        set(index, s);
        m_strings.insert(s, index);
        return index;
    }

    // Returns the record for the class named first in the chain, adding it on first use. The chain
    // runs from the class itself to its base and must not be empty. Look-ups use the first name
    // alone, so later calls with that name get the record stored first.
    quint64 classRecord(const QStringList& chain)
    {
        const auto it = m_classes.constFind(chain.first());
        if (it != m_classes.constEnd())
            return *it;
        QVariantMap record;
        record.insert(kClassName, chain.first());
        record.insert(kClasses, chain);
        const quint64 index = reserve();
        set(index, record);
        m_classes.insert(chain.first(), index);
        return index;
    }

    // Wraps the collected objects in the outer archive dict. If the plist writer refuses the
    // document, the reason is logged and the result is an empty byte array, so callers see a
    // failure only as empty output.
    QByteArray finish(quint64 root) const
    {
        QVariantMap top;
        top.insert(QStringLiteral("root"), uid(root));
        QVariantMap archive;
        archive.insert(QStringLiteral("$archiver"), kArchiver);
        archive.insert(QStringLiteral("$version"), kVersion);
        archive.insert(QStringLiteral("$objects"), m_objects);
        archive.insert(QStringLiteral("$top"), top);
        Plist::Document doc;
        doc.root = archive;
        QByteArray out;
        Plist::Error error;
        if (!Plist::writeXml(doc, &out, &error))
            qWarning("Error in KeyedArchive : %s", qUtf8Printable(error.message));
        return out;
    }

private:
    // Slot 0 is the nil marker from the start, so the first reserved index is 1 and a reference to
    // 0 can mean nil.
    QVariantList m_objects{kNull};
    QHash<QString, quint64> m_strings;
    QHash<QString, quint64> m_classes;
};

// Archives an NSMutableArray whose elements `addElement` adds to the builder.
template <typename Elements, typename AddElement>
QByteArray archiveArray(const Elements& elements, AddElement addElement)
{
    Builder b;
    // Reserved before the elements, which makes the root index 1. The strings "a", "b", "a" then
    // give "a" at 2, "b" at 3 and the class record at 4, with the references 2, 3, 2.
    const quint64 root = b.reserve();
    QVariantList refs;
    for (const auto& e : elements)
        refs.append(uid(addElement(b, e)));
    QVariantMap array;
    array.insert(kArrayObjects, refs);
    array.insert(kClass,
                 uid(b.classRecord(
                     {QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")})));
    // The root slot is filled last, because its references are known only after the elements and
    // the class record have been added.
    b.set(root, array);
    return b.finish(root);
}

// Read side: the archive's $objects and checked look-ups into it.
class Reader {
public:
    // Checks the outer layout step by step, stores the object list and resolves the root
    // reference. It must succeed before the other look-ups, as they read m_objects.
    bool open(const QByteArray& data, quint64* root)
    {
        Plist::Document doc;
        Plist::Error plistError;
        if (!Plist::read(data, &doc, &plistError))
            return fail(QStringLiteral("not a property list (%1)").arg(plistError.message));
        if (doc.root.typeId() != QMetaType::QVariantMap)
            return fail(QStringLiteral("not a keyed archive"));
        const QVariantMap archive = doc.root.toMap();
        // Types are checked before values throughout, because QVariant's conversions would accept
        // a number or another type where a string is required.
        const QVariant archiver = archive.value(QStringLiteral("$archiver"));
        if (archiver.typeId() != QMetaType::QString || archiver.toString() != kArchiver)
            return fail(QStringLiteral("not a keyed archive ($archiver)"));
        const QVariant version = archive.value(QStringLiteral("$version"));
        if (version.typeId() != QMetaType::LongLong || version.toLongLong() != kVersion)
            return fail(QStringLiteral("unsupported archive version"));
        const QVariant objects = archive.value(QStringLiteral("$objects"));
        if (objects.typeId() != QMetaType::QVariantList)
            return fail(QStringLiteral("archive without $objects"));
        m_objects = objects.toList();
        // Index 0 stands for nil everywhere else in this class, so a list that starts with
        // anything else cannot be interpreted.
        if (m_objects.isEmpty() || m_objects.first().typeId() != QMetaType::QString
            || m_objects.first().toString() != kNull)
            return fail(QStringLiteral("archive objects do not start with $null"));
        const QVariant top = archive.value(QStringLiteral("$top"));
        if (top.typeId() != QMetaType::QVariantMap)
            return fail(QStringLiteral("archive without $top"));
        // A missing "root" key yields an invalid QVariant, which reference() reports as a missing
        // object reference.
        return reference(top.toMap().value(QStringLiteral("root")), root);
    }

    // A UID (binary form or CF$UID dict) that lies within $objects.
    bool reference(const QVariant& v, quint64* index)
    {
        Plist::Uid u;
        if (!Plist::uidFromValue(v, &u))
            return fail(QStringLiteral("object reference expected"));
        // With five objects the valid indices are 0 to 4. Index 0 passes here; whether nil is
        // acceptable is left to the caller.
        if (u.value >= quint64(m_objects.size()))
            return fail(QStringLiteral("object reference %1 out of range").arg(u.value));
        *index = u.value;
        return true;
    }

    // No bounds check of its own: the index must come from reference(). The returned reference
    // stays valid because m_objects does not change after open().
    const QVariant& object(quint64 index) const { return m_objects[qsizetype(index)]; }

    // The $classname of an object dict, through its $class reference.
    bool className(const QVariantMap& obj, QString* name)
    {
        quint64 index = 0;
        // If reference() fails it has already recorded its own reason, and fail() keeps that one
        // over the text given here.
        if (!obj.contains(kClass) || !reference(obj.value(kClass), &index))
            return fail(QStringLiteral("object without a class"));
        const QVariant record = object(index);
        if (record.typeId() != QMetaType::QVariantMap)
            return fail(QStringLiteral("bad class record"));
        const QVariant n = record.toMap().value(kClassName);
        if (n.typeId() != QMetaType::QString)
            return fail(QStringLiteral("bad class record"));
        *name = n.toString();
        return true;
    }

    // Accepts the object only if its own class name is in `classes`; the base classes listed in
    // the record are not consulted. `classes` must not be empty, since its first entry names the
    // expected class in messages.
    bool objectOfClass(quint64 index, const QStringList& classes, QVariantMap* out)
    {
        const QVariant& v = object(index);
        if (v.typeId() != QMetaType::QVariantMap)
            return fail(QStringLiteral("object %1 is not a %2").arg(index).arg(classes.first()));
        const QVariantMap map = v.toMap();
        QString name;
        if (!className(map, &name))
            return false;
        if (!classes.contains(name))
            return fail(QStringLiteral("object %1 is a %2, not a %3").arg(index).arg(name, classes.first()));
        *out = map;
        return true;
    }

    // The element references of the NSArray or NSMutableArray at `index`.
    bool array(quint64 index, QList<quint64>* elements)
    {
        QVariantMap map;
        if (!objectOfClass(index, {QStringLiteral("NSArray"), QStringLiteral("NSMutableArray")}, &map))
            return false;
        const QVariant objects = map.value(kArrayObjects);
        if (objects.typeId() != QMetaType::QVariantList)
            return fail(QStringLiteral("array without NS.objects"));
        // Collected locally so that *elements is set only when each reference is good. Repeated
        // indices are kept, since equal strings share one object.
        QList<quint64> result;
        for (const QVariant& e : objects.toList()) {
            quint64 element = 0;
            if (!reference(e, &element))
                return false;
            if (element == 0)
                return fail(QStringLiteral("array holds nil"));
            result.append(element);
        }
        *elements = std::move(result);
        return true;
    }

    // A string object: a plain string in $objects, or an NSString object dict.
    // Index 0 (nil) is the empty string where `nilAllowed`.
    bool string(quint64 index, bool nilAllowed, QString* out)
    {
        // Nil is recognised by its index, not by its text, so a "$null" string stored at another
        // index reads back as that text.
        if (index == 0) {
            if (!nilAllowed)
                return fail(QStringLiteral("string expected, found nil"));
            out->clear();
            return true;
        }
        const QVariant& v = object(index);
        if (v.typeId() == QMetaType::QString) {
            *out = v.toString();
            return true;
        }
        QVariantMap map;
        // A dict must carry one of the string classes. An array that lists itself as an element
        // therefore ends here with a class error instead of being followed in a loop.
        if (!objectOfClass(index, {QStringLiteral("NSString"), QStringLiteral("NSMutableString")}, &map))
            return false;
        const QVariant s = map.value(QStringLiteral("NS.string"));
        if (s.typeId() != QMetaType::QString)
            return fail(QStringLiteral("string object without text"));
        *out = s.toString();
        return true;
    }

    bool fail(const QString& message)
    {
        // The first message wins: it comes from the innermost check, while callers further out add
        // broader ones.
        if (m_message.isEmpty())
            m_message = message;
        return false;
    }

    const QString& message() const { return m_message; }

private:
    QVariantList m_objects;
    QString m_message;
};

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

} // namespace

QByteArray archiveStrings(const QStringList& strings)
{
    // Empty input still gives a complete archive, whose array holds no references.
    return archiveArray(strings, [](Builder& b, const QString& s) { return b.string(s); });
}

QByteArray archiveRecords(const QList<Record>& records, const QString& className)
{
    return archiveArray(records, [&className](Builder& b, const Record& r) {
        // Reserved before the fields, so the record's index precedes those of its new strings.
        // QMap iterates in key order, which makes the numbering the same for equal input.
        const quint64 index = b.reserve();
        QVariantMap object;
        for (auto it = r.fields.cbegin(); it != r.fields.cend(); ++it) {
            if (it.key().startsWith(u'$')) {
                qWarning("Error in KeyedArchive : field name %s is reserved", qUtf8Printable(it.key()));
                continue;
            }
            object.insert(it.key(), uid(b.string(it.value())));
        }
        // Set after the loop, and the same for all records: the first one creates the class record
        // and the others refer to it.
        object.insert(kClass, uid(b.classRecord({className, QStringLiteral("NSObject")})));
        b.set(index, object);
        return index;
    });
}

bool unarchiveStrings(const QByteArray& data, QStringList* out, QString* error)
{
    Reader reader;
    quint64 root = 0;
    QList<quint64> elements;
    QStringList result;
    // array() runs only if open() succeeded, because it needs both the root index and the object
    // list.
    bool ok = reader.open(data, &root) && reader.array(root, &elements);
    for (qsizetype i = 0; ok && i < elements.size(); ++i) {
        QString s;
        // Nil is refused for list elements, while record fields accept it as an empty string.
        ok = reader.string(elements[i], false, &s);
        result.append(s);
    }
    if (!ok) {
        setError(error, reader.message());
        return false;
    }
    *out = std::move(result);
    setError(error, QString());
    return true;
}

// Reads the elements of the root array as records of exactly `className`. One bad element or field
// fails the whole call, and records already read are dropped.
bool unarchiveRecords(const QByteArray& data, const QString& className, QList<Record>* out, QString* error)
{
    Reader reader;
    quint64 root = 0;
    QList<quint64> elements;
    QList<Record> result;
    bool ok = reader.open(data, &root) && reader.array(root, &elements);
    for (qsizetype i = 0; ok && i < elements.size(); ++i) {
        QVariantMap object;
        ok = reader.objectOfClass(elements[i], {className}, &object);
        Record record;
        for (auto it = object.cbegin(); ok && it != object.cend(); ++it) {
            // $class refers to a class record and not to a string, so it is the one key that does
            // not become a field. Each other key must refer to a string or nil.
            if (it.key() == kClass)
                continue;
            quint64 index = 0;
            QString value;
            ok = reader.reference(it.value(), &index) && reader.string(index, true, &value);
            record.fields.insert(it.key(), value);
        }
        // After a failure this may append a partial record, which does no harm: the loop ends and
        // `result` is discarded below.
        result.append(record);
    }
    if (!ok) {
        setError(error, reader.message());
        return false;
    }
    *out = std::move(result);
    setError(error, QString());
    return true;
}

} // namespace KeyedArchive
