/*
 * Cleans and decodes the texts that metadata readers take from files, and defines their log
 * category. decodeText() ends in cleanText() on both of its paths.
 */
#include "engine/metadata/MediaMetadata.h"

#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcMediaMetadata, "zorvane.metadata", QtInfoMsg)

namespace MediaMetadata {

QString cleanText(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].category() != QChar::Other_Control)
        ++i;
    if (i == n)
        return text; // the usual case: nothing to remove, no copy
    QString out;
    out.reserve(n);
    out.append(QStringView(text).left(i));
    for (; i < n; ++i) {
        // Removed characters leave no space behind: "a", tab, "b" becomes "ab", and the lines of a
        // comment run together.
        if (text[i].category() != QChar::Other_Control)
            out.append(text[i]);
    }
    return out;
}

QString decodeText(const char* data, qsizetype size)
{
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(data[i]) < 0x80;
    if (ascii) // most metadata texts: no decoder needed
        return cleanText(QString::fromLatin1(data, size));
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // bytes. A lone byte E9 thus falls back to Latin-1 and gives "é", as the valid pair C3 A9
    // does.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(QByteArrayView(data, size));
    if (utf8.hasError())
        s = QString::fromLatin1(data, size);
    return cleanText(s);
}

} // namespace MediaMetadata
