#pragma once
// Builds binary property lists ("bplist00") byte by byte for the reader tests:
// objects are appended one at a time and referred to by index, so a test can
// also make broken files (bad references, cycles, odd sizes, a damaged trailer).
#include "platform/Plist.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <cstring>

namespace zvtest {

class BinaryPlistBuilder {
public:
    explicit BinaryPlistBuilder(int refSize = 1, int offsetSize = 2) : m_refSize(refSize), m_offsetSize(offsetSize) { }

    // Appends one object made of raw bytes (marker first); returns its index.
    int raw(const QByteArray& bytes)
    {
        m_objects.append(bytes);
        return int(m_objects.size() - 1);
    }
    // Replaces an object's bytes (to make references that point forward or back).
    void replace(int index, const QByteArray& bytes) { m_objects[index] = bytes; }

    static QByteArray be(quint64 v, int size)
    {
        QByteArray out(size, '\0');
        for (int i = size - 1; i >= 0; --i, v >>= 8)
            out[i] = char(v & 0xFF);
        return out;
    }
    // Marker with a count: in the low nibble, or 0xF and an integer object.
    static QByteArray counted(int type, quint64 count)
    {
        if (count < 15)
            return QByteArray(1, char((type << 4) | int(count)));
        return QByteArray(1, char((type << 4) | 0xF)) + intBytes(qint64(count));
    }
    static QByteArray intBytes(qint64 v)
    {
        if (v >= 0 && v <= 0xFF)
            return QByteArray(1, '\x10') + be(quint64(v), 1);
        if (v >= 0 && v <= 0xFFFF)
            return QByteArray(1, '\x11') + be(quint64(v), 2);
        if (v >= 0 && v <= 0xFFFFFFFFLL)
            return QByteArray(1, '\x12') + be(quint64(v), 4);
        return QByteArray(1, '\x13') + be(quint64(v), 8);
    }
    static QByteArray realBytes(double d)
    {
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return QByteArray(1, '\x23') + be(bits, 8);
    }
    static QByteArray dateBytes(double secondsSince2001)
    {
        QByteArray b = realBytes(secondsSince2001);
        b[0] = '\x33';
        return b;
    }
    static QByteArray asciiBytes(const QByteArray& s) { return counted(0x5, quint64(s.size())) + s; }
    static QByteArray utf16Bytes(const QString& s)
    {
        QByteArray out = counted(0x6, quint64(s.size()));
        for (QChar c : s)
            out += be(c.unicode(), 2);
        return out;
    }
    static QByteArray dataBytes(const QByteArray& d) { return counted(0x4, quint64(d.size())) + d; }
    static QByteArray uidBytes(quint64 v, int size = 1) { return QByteArray(1, char(0x80 | (size - 1))) + be(v, size); }
    QByteArray refs(const QList<int>& r) const
    {
        QByteArray out;
        for (int i : r)
            out += be(quint64(i), m_refSize);
        return out;
    }
    QByteArray arrayBytes(const QList<int>& items) const { return counted(0xA, quint64(items.size())) + refs(items); }
    QByteArray dictBytes(const QList<int>& keys, const QList<int>& values) const
    {
        return counted(0xD, quint64(keys.size())) + refs(keys) + refs(values);
    }

    // Appends a whole value tree (Plist types, Uid included); returns its index.
    int add(const QVariant& v)
    {
        const int type = v.typeId();
        if (type == qMetaTypeId<Plist::Uid>())
            return raw(uidBytes(v.value<Plist::Uid>().value, 8));
        switch (type) {
        case QMetaType::Bool:
            return raw(QByteArray(1, v.toBool() ? '\x09' : '\x08'));
        case QMetaType::Int:
        case QMetaType::LongLong:
            return raw(intBytes(v.toLongLong()));
        case QMetaType::Double:
            return raw(realBytes(v.toDouble()));
        case QMetaType::QDateTime:
            return raw(dateBytes(double(v.toDateTime().toSecsSinceEpoch() - 978307200)));
        case QMetaType::QByteArray:
            return raw(dataBytes(v.toByteArray()));
        case QMetaType::QString: {
            const QString s = v.toString();
            bool ascii = true;
            for (QChar c : s)
                ascii = ascii && c.unicode() < 0x80;
            return raw(ascii ? asciiBytes(s.toLatin1()) : utf16Bytes(s));
        }
        case QMetaType::QVariantList: {
            const int index = raw(QByteArray());
            QList<int> items;
            for (const QVariant& e : v.toList())
                items.append(add(e));
            replace(index, arrayBytes(items));
            return index;
        }
        case QMetaType::QVariantMap: {
            const int index = raw(QByteArray());
            QList<int> keys, values;
            const QVariantMap m = v.toMap();
            for (auto it = m.cbegin(); it != m.cend(); ++it) {
                keys.append(add(it.key()));
                values.append(add(it.value()));
            }
            replace(index, dictBytes(keys, values));
            return index;
        }
        default:
            return raw(QByteArray(1, '\x00'));
        }
    }

    // The whole file; `count` and `tableOffset` override the trailer's fields
    // when not negative (to make damaged files).
    QByteArray finish(int top, qint64 count = -1, qint64 tableOffset = -1) const
    {
        QByteArray out("bplist00");
        QList<quint64> offsets;
        for (const QByteArray& o : m_objects) {
            offsets.append(quint64(out.size()));
            out += o;
        }
        const quint64 table = quint64(out.size());
        for (quint64 off : offsets)
            out += be(off, m_offsetSize);
        out += QByteArray(6, '\0');
        out += char(m_offsetSize);
        out += char(m_refSize);
        out += be(count < 0 ? quint64(m_objects.size()) : quint64(count), 8);
        out += be(quint64(top), 8);
        out += be(tableOffset < 0 ? table : quint64(tableOffset), 8);
        return out;
    }

    static QByteArray encode(const QVariant& root)
    {
        BinaryPlistBuilder b(2, 4);
        const int top = b.add(root);
        return b.finish(top);
    }

private:
    int m_refSize;
    int m_offsetSize;
    QList<QByteArray> m_objects;
};

} // namespace zvtest
