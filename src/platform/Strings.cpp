/*
 * Looks up texts by key in one table, merged from JSON resources on the first lookup and constant
 * afterwards.
 */
#include "platform/Strings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> t = [] {
        QHash<QString, QString> t;
        const QDir dir(QStringLiteral(":/strings"));
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // Files come in name order and insert() overwrites, so for a key in both a.json and b.json
        // the text from b.json wins.
        for (const QString& name : files) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QJsonParseError err;
            const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
            if (err.error != QJsonParseError::NoError || !doc.isObject()) {
                qWarning("Error in strings table : %s is not a JSON object (%s)", qPrintable(name),
                         qPrintable(err.errorString()));
                // A malformed file costs only its own keys; the rest still load.
                continue;
            }
            const QJsonObject o = doc.object();
            for (auto it = o.begin(); it != o.end(); ++it)
                t.insert(it.key(), it.value().toString());
        }
        return t;
    }();
    return t;
}

} // namespace

namespace Strings {

// A missing key comes back as itself; only has() tells that from a text equal to its key.
QString text(const QString& key)
{
    return table().value(key, key);
}

bool has(const QString& key)
{
    return table().contains(key);
}

} // namespace Strings
