// Reader of the binary property-list form ("bplist00"). The input is untrusted:
// every offset, count and reference is checked against the file, a reference
// back to an object that is being read is a cycle, nesting is limited, and the
// number of values made is bounded. An object referred to many times is decoded
// once and shared (Qt's values are implicitly shared), and a document whose
// values would take more than maxDecodedBytes once spelled out is refused:
// whoever walks the tree later (the writer, the option readers) would pay for
// every reference.
#include "platform/Plist.h"

#include <QDateTime>
#include <QVector>

#include <cmath>
#include <cstring>
#include <limits>

namespace Plist {

namespace {

// The trailer's last 26 bytes are read: one byte each for the offset and reference sizes, then
// three 8-byte numbers (object count, top object, offset table position). The 6 bytes before them
// are ignored.
constexpr int kTrailerSize = 32;
constexpr int kHeaderSize = 8;
// Seconds from 1970-01-01 to 2001-01-01, the binary form's epoch.
constexpr qint64 kEpoch2001 = 978307200;

// Reading starts at the top object and recurses: readObject() keeps the cache and the accounting,
// decodeObject() applies the size limit, decodeValue() picks the reader by marker, and readArray()
// and readDict() call readObject() again for each element. The reader holds a bare pointer into
// the input, so the bytes must outlive it; the values handed out are copies.
class BinaryReader {
public:
    explicit BinaryReader(const QByteArray& data)
        : m_data(reinterpret_cast<const uchar*>(data.constData())), m_size(quint64(data.size()))
    {
    }

    bool read(QVariant* out, QString* message)
    {
        // The trailer has to come first: it sets the sizes, bounds and tables that every object
        // read relies on.
        if (!readTrailer() || !readObject(m_top, 0, out)) {
            *message = QStringLiteral("binary property list: ") + m_message;
            return false;
        }
        return true;
    }

private:
    bool fail(const QString& message)
    {
        // The first message wins. Callers may fail again with a broader text while unwinding, as
        // readDict() does after readRefs(), and the more exact cause is kept.
        if (m_message.isEmpty())
            m_message = message;
        return false;
    }

    // Big-endian number of up to 8 bytes: 0x01 0x2C gives 300. It does no bounds check, so the
    // caller must have established that the range lies in the file.
    quint64 be(quint64 pos, int size) const
    {
        quint64 v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | m_data[pos + quint64(i)];
        return v;
    }

    bool readTrailer()
    {
        // The 1 leaves room for at least one object byte, so the shortest input that gets past
        // here has 41 bytes. This also keeps the subtraction below from wrapping.
        if (m_size < quint64(kHeaderSize + 1 + kTrailerSize) || std::memcmp(m_data, "bplist00", kHeaderSize) != 0)
            return fail(QStringLiteral("not a bplist00 file"));
        const quint64 t = m_size - kTrailerSize;
        m_offsetSize = m_data[t + 6];
        m_refSize = m_data[t + 7];
        m_count = be(t + 8, 8);
        m_top = be(t + 16, 8);
        m_tableOffset = be(t + 24, 8);
        // A size of 0 would divide by zero in the table check below, and more than 8 bytes would
        // not fit the 64-bit result of be().
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8)
            return fail(QStringLiteral("bad integer sizes in the trailer"));
        if (m_count == 0 || m_top >= m_count)
            return fail(QStringLiteral("bad object count or top object"));
        // Objects lie between the header and the offset table, which ends at the trailer.
        if (m_tableOffset < quint64(kHeaderSize) || m_tableOffset > t
            || m_count > (t - m_tableOffset) / quint64(m_offsetSize))
            return fail(QStringLiteral("offset table out of bounds"));
        // Only now is the count known to be bounded by the file's length, so a made-up count
        // cannot ask for a huge allocation.
        m_onPath.fill(false, qsizetype(m_count));
        m_decoded.resize(qsizetype(m_count));
        // One unit is spent per readObject() call, cached or not. Nothing stops objects from
        // overlapping in the file, so the references followed can far outnumber its bytes; this
        // keeps the work proportional to the size. A 42-byte file gets 16 * 42 + 1024 = 1696.
        m_budget = 16 * m_size + 1024;
        return true;
    }

    // The index must be below m_count, which readTrailer() checks for the top object and
    // readRefs() for all others; the table entry then lies inside the file. The offset found must
    // point between the header and the table.
    bool objectOffset(quint64 index, quint64* offset)
    {
        const quint64 off = be(m_tableOffset + index * quint64(m_offsetSize), m_offsetSize);
        if (off < quint64(kHeaderSize) || off >= m_tableOffset)
            return fail(QStringLiteral("object %1 has an offset out of bounds").arg(index));
        *offset = off;
        return true;
    }

    // True when `size` bytes from `pos` lie within the object area.
    bool have(quint64 pos, quint64 size) const { return pos <= m_tableOffset && size <= m_tableOffset - pos; }

    // Count of a data, string, array or dict object: the marker's low nibble, or
    // 0xF followed by an integer object.
    bool readCount(quint64* pos, int info, quint64* count)
    {
        // A short count sits in the marker itself. A longer one follows as an integer object: a
        // string starting 0x5F 0x10 0x14 has 20 characters, and *pos moves on by 2 to the first of
        // them.
        if (info != 0xF) {
            *count = quint64(info);
            return true;
        }
        if (!have(*pos, 1))
            return fail(QStringLiteral("truncated count"));
        const uchar marker = m_data[*pos];
        const int bytes = 1 << (marker & 0xF);
        if ((marker & 0xF0) != 0x10 || bytes > 8 || !have(*pos + 1, quint64(bytes)))
            return fail(QStringLiteral("bad count"));
        const quint64 v = be(*pos + 1, bytes);
        // Counts are later cast to the signed qsizetype, so one with the top bit set is refused
        // here.
        if (bytes == 8 && v > quint64(std::numeric_limits<qint64>::max()))
            return fail(QStringLiteral("negative count"));
        *count = v;
        *pos += 1 + quint64(bytes);
        return true;
    }

    bool readRefs(quint64 pos, quint64 count, QVector<quint64>* refs)
    {
        // The first test keeps the multiplication from overflowing: the count is then no larger
        // than the file, and a reference has at most 8 bytes.
        if (count > m_tableOffset || !have(pos, count * quint64(m_refSize)))
            return fail(QStringLiteral("object references out of bounds"));
        refs->resize(qsizetype(count));
        for (quint64 i = 0; i < count; ++i) {
            const quint64 r = be(pos + i * quint64(m_refSize), m_refSize);
            // Checked here once, so that readObject() can index its tables without a test of its
            // own.
            if (r >= m_count)
                return fail(QStringLiteral("reference to object %1 of %2").arg(r).arg(m_count));
            (*refs)[qsizetype(i)] = r;
        }
        return true;
    }

    // The low nibble is the power of two of the byte count: 0 to 4 stand for 1, 2, 4, 8 and 16
    // bytes.
    bool readInteger(quint64 pos, int info, QVariant* out)
    {
        if (info > 4)
            return fail(QStringLiteral("bad integer size"));
        const int bytes = 1 << info;
        if (!have(pos, quint64(bytes)))
            return fail(QStringLiteral("truncated integer"));
        if (bytes == 16) {
            // Written for values above the signed range: the high half is 0, or
            // all ones for a negative value.
            const quint64 high = be(pos, 8);
            const quint64 low = be(pos + 8, 8);
            if (high == 0) {
                if (low > quint64(std::numeric_limits<qint64>::max()))
                    *out = QVariant::fromValue<quint64>(low);
                else
                    *out = qint64(low);
                return true;
            }
            // The low half must have its top bit set as well, otherwise the value lies below the
            // smallest qint64 and the cast would turn it positive.
            if (high == std::numeric_limits<quint64>::max() && (low >> 63) == 1) {
                *out = qint64(low);
                return true;
            }
            return fail(QStringLiteral("integer out of the 64-bit range"));
        }
        // The one cast serves both cases: a single byte 0xFF gives 255, while eight bytes 0xFF
        // give -1.
        const quint64 v = be(pos, bytes);
        // 1, 2 and 4 bytes are unsigned; 8 bytes are signed.
        *out = qint64(v);
        return true;
    }

    bool readReal(quint64 pos, int info, double* out)
    {
        if (info == 2) {
            if (!have(pos, 4))
                return fail(QStringLiteral("truncated real"));
            // be() has already put the bits in the machine's own order, so copying them gives the
            // float without breaking aliasing rules.
            const quint32 bits = quint32(be(pos, 4));
            float f;
            std::memcpy(&f, &bits, 4);
            *out = f;
            return true;
        }
        if (info == 3) {
            if (!have(pos, 8))
                return fail(QStringLiteral("truncated real"));
            const quint64 bits = be(pos, 8);
            std::memcpy(out, &bits, 8);
            return true;
        }
        return fail(QStringLiteral("bad real size"));
    }

    // A date is always an 8-byte real, hence the fixed size 3. NaN, infinities and huge values are
    // refused before the cast to qint64, which is undefined for a double that does not fit.
    bool readDate(quint64 pos, QVariant* out)
    {
        double secs = 0;
        if (!readReal(pos, 3, &secs))
            return false;
        // Years 1 to 9999 lie well within +-1e12 seconds of 2001.
        if (!std::isfinite(secs) || std::fabs(secs) > 1e12)
            return fail(QStringLiteral("date out of range"));
        // Rounding down rather than towards zero keeps times before 2001 in their own second: -0.5
        // becomes -1, which is 2000-12-31 23:59:59 UTC.
        const qint64 whole = qint64(std::floor(secs));
        const QDateTime dt = QDateTime::fromSecsSinceEpoch(whole + kEpoch2001, Qt::UTC);
        if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999)
            return fail(QStringLiteral("date out of range"));
        *out = dt;
        return true;
    }

    // What one decoded object costs: its spelled-out size in bytes (every shared
    // part counted at each of its places) and the depth of arrays and dicts in it.
    struct Decoded {
        bool done = false;
        QVariant value;
        quint64 bytes = 0;
        int height = 0;
    };

    static quint64 addSaturating(quint64 a, quint64 b)
    {
        // A sum that would wrap stays at the largest value, so it still compares as over the limit
        // instead of looking small.
        return a > std::numeric_limits<quint64>::max() - b ? std::numeric_limits<quint64>::max() : a + b;
    }

    // Reads the object once and hands out the shared value after that; *bytes
    // and *height tell what it costs at this place.
    bool readObject(quint64 index, int depth, QVariant* out, quint64* bytes = nullptr, int* height = nullptr)
    {
        if (m_budget == 0)
            return fail(QStringLiteral("too many values"));
        --m_budget;
        // This reference stays valid through the recursion below because m_decoded is not resized
        // after readTrailer().
        Decoded& done = m_decoded[qsizetype(index)];
        if (!done.done) {
            if (!decodeObject(index, depth, &done.value, &done.bytes, &done.height))
                return false;
            // Set only after decoding has succeeded. A reference back to an object still being
            // read therefore goes to decodeObject() again and meets the m_onPath check, rather
            // than receiving a half-built value.
            done.done = true;
        }
        // A shared container met deeper than where it was first read.
        if (depth + done.height > maxDepth)
            return fail(QStringLiteral("nested deeper than %1 levels").arg(maxDepth));
        *out = done.value;
        if (bytes)
            *bytes = done.bytes;
        if (height)
            *height = done.height;
        return true;
    }

    // A value's own cost besides what it holds: the variant itself.
    static constexpr quint64 kValueBytes = 16;

    bool decodeObject(quint64 index, int depth, QVariant* out, quint64* bytes, int* height)
    {
        *height = 0;
        *bytes = kValueBytes;
        if (!decodeValue(index, depth, out, bytes, height))
            return false;
        // Containers are checked as they grow in addElement(); this catches single large strings
        // and data, whose bytes are added in decodeValue().
        if (*bytes > maxDecodedBytes)
            return fail(QStringLiteral("more than %1 bytes of values").arg(maxDecodedBytes));
        return true;
    }

    bool decodeValue(quint64 index, int depth, QVariant* out, quint64* bytes, int* height)
    {
        quint64 pos = 0;
        if (!objectOffset(index, &pos))
            return false;
        const uchar marker = m_data[pos++];
        const int type = marker >> 4;
        const int info = marker & 0xF;
        switch (type) {
        case 0x0:
            if (info == 0x0) {
                *out = QVariant();
                return true;
            }
            // 0x08 is false and 0x09 is true.
            if (info == 0x8 || info == 0x9) {
                *out = info == 0x9;
                return true;
            }
            return fail(QStringLiteral("unknown marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        case 0x1:
            return readInteger(pos, info, out);
        case 0x2: {
            double d = 0;
            if (!readReal(pos, info, &d))
                return false;
            *out = d;
            return true;
        }
        case 0x3:
            if (info != 0x3)
                return fail(QStringLiteral("bad date marker"));
            return readDate(pos, out);
        case 0x4: {
            quint64 count = 0;
            if (!readCount(&pos, info, &count))
                return false;
            if (!have(pos, count))
                return fail(QStringLiteral("data out of bounds"));
            *bytes += count;
            *out = QByteArray(reinterpret_cast<const char*>(m_data + pos), qsizetype(count));
            return true;
        }
        case 0x5: {
            quint64 count = 0;
            if (!readCount(&pos, info, &count))
                return false;
            if (!have(pos, count))
                return fail(QStringLiteral("string out of bounds"));
            // fromLatin1() would quietly turn bytes above 0x7F into accented letters and the like,
            // so they are refused first. Cost is 2 bytes per character because QString holds
            // UTF-16.
            for (quint64 i = 0; i < count; ++i) {
                if (m_data[pos + i] > 0x7F)
                    return fail(QStringLiteral("non-ASCII byte in an ASCII string"));
            }
            *bytes += 2 * count;
            *out = QString::fromLatin1(reinterpret_cast<const char*>(m_data + pos), qsizetype(count));
            return true;
        }
        case 0x6: {
            quint64 count = 0;
            if (!readCount(&pos, info, &count))
                return false;
            // The count is of UTF-16 units, not bytes. Comparing it with the table offset first
            // keeps count * 2 from overflowing. Unpaired surrogates are kept as they are.
            if (count > m_tableOffset || !have(pos, count * 2))
                return fail(QStringLiteral("string out of bounds"));
            *bytes += 2 * count;
            QString s(qsizetype(count), Qt::Uninitialized);
            for (quint64 i = 0; i < count; ++i)
                s[qsizetype(i)] = QChar(char16_t(be(pos + 2 * i, 2)));
            *out = s;
            return true;
        }
        case 0x8: {
            // Unlike for integers, the nibble is the byte count less one: 0x80 0x05 is Uid 5, and
            // 0x81 is followed by two bytes.
            const int bytes = info + 1;
            if (bytes > 8)
                return fail(QStringLiteral("UID wider than 64 bits"));
            if (!have(pos, quint64(bytes)))
                return fail(QStringLiteral("truncated UID"));
            *out = QVariant::fromValue(Uid{be(pos, bytes)});
            return true;
        }
        case 0xA:
        case 0xD:
            return readContainer(index, pos, type, info, depth, out, bytes, height);
        default:
            return fail(QStringLiteral("unknown marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        }
    }

    bool readContainer(quint64 index, quint64 pos, int type, int info, int depth, QVariant* out, quint64* bytes,
                       int* height)
    {
        // This stops the recursion itself before the stack can run out; the height test in
        // readObject() comes only after decoding. With the top object at depth 0, a container at
        // depth 511 is accepted and one at 512 is not.
        if (depth >= maxDepth)
            return fail(QStringLiteral("nested deeper than %1 levels").arg(maxDepth));
        if (m_onPath[qsizetype(index)])
            return fail(QStringLiteral("object %1 contains itself").arg(index));
        quint64 count = 0;
        if (!readCount(&pos, info, &count))
            return false;
        // Marked only while its elements are read. Cleared afterwards, so the same container may
        // appear again beside this one, which is sharing and not a cycle.
        m_onPath[qsizetype(index)] = true;
        *height = 1;
        Cost cost{bytes, height};
        const bool ok = type == 0xA ? readArray(pos, count, depth, out, cost) : readDict(pos, count, depth, out, cost);
        m_onPath[qsizetype(index)] = false;
        return ok;
    }

    // The running cost of a container as its elements are read.
    struct Cost {
        quint64* bytes;
        int* height;
    };

    // Shared parts count at each place, so doubling shows up quickly. A boolean costs 16, an array
    // of two references to it 16 + 2 * 16 = 48, an array of two references to that 112; the 22nd
    // such level passes 64 MB and is refused, although the file is tiny.
    bool addElement(const Cost& cost, quint64 bytes, int height)
    {
        *cost.bytes = addSaturating(*cost.bytes, bytes);
        *cost.height = std::max(*cost.height, height + 1);
        if (*cost.bytes > maxDecodedBytes)
            return fail(QStringLiteral("more than %1 bytes of values").arg(maxDecodedBytes));
        return true;
    }

    bool readArray(quint64 pos, quint64 count, int depth, QVariant* out, const Cost& cost)
    {
        QVector<quint64> refs;
        if (!readRefs(pos, count, &refs))
            return false;
        QVariantList list;
        list.reserve(refs.size());
        for (quint64 r : refs) {
            QVariant v;
            quint64 bytes = 0;
            int height = 0;
            // Elements are one level deeper than their array. The cost is added before the value
            // is stored, so the list stops growing at the limit.
            if (!readObject(r, depth + 1, &v, &bytes, &height) || !addElement(cost, bytes, height))
                return false;
            list.append(std::move(v));
        }
        *out = std::move(list);
        return true;
    }

    bool readDict(quint64 pos, quint64 count, int depth, QVariant* out, const Cost& cost)
    {
        QVector<quint64> keys, values;
        // All key references come first, then all value references: with 2 entries and 1-byte
        // references, keys are at pos and pos + 1, values at pos + 2 and pos + 3. The count test
        // runs before the multiplication, so that cannot overflow.
        if (count > m_tableOffset || !readRefs(pos, count, &keys)
            || !readRefs(pos + count * quint64(m_refSize), count, &values))
            return fail(QStringLiteral("dict out of bounds"));
        QVariantMap map;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            QVariant key, value;
            quint64 keyBytes = 0, valueBytes = 0;
            int keyHeight = 0, valueHeight = 0;
            if (!readObject(keys[i], depth + 1, &key, &keyBytes, &keyHeight) || !addElement(cost, keyBytes, keyHeight))
                return false;
            // A null object gives an invalid QVariant and is refused here too.
            if (key.typeId() != QMetaType::QString)
                return fail(QStringLiteral("dict key that is not a string"));
            if (!readObject(values[i], depth + 1, &value, &valueBytes, &valueHeight)
                || !addElement(cost, valueBytes, valueHeight))
                return false;
            // When a key occurs twice the later value replaces the earlier one, though both have
            // been counted in the cost.
            map.insert(key.toString(), std::move(value));
        }
        *out = std::move(map);
        return true;
    }

    const uchar* m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_count = 0;
    quint64 m_top = 0;
    // Also the end of the object area: have() measures against it, so no object's content can run
    // into the table or the trailer.
    quint64 m_tableOffset = 0;
    quint64 m_budget = 0;
    // By object index: whether the container is being read somewhere up the current call chain.
    QVector<bool> m_onPath;
    // By object index: the decoded value and its cost, filled at the first reference.
    QVector<Decoded> m_decoded;
    QString m_message;
};

} // namespace

bool readBinary(const QByteArray& data, Document* doc, Error* error)
{
    BinaryReader reader(data);
    QVariant root;
    QString message;
    if (!reader.read(&root, &message)) {
        if (error)
            error->message = message;
        return false;
    }
    // The document is touched only after the whole tree has been read. The binary form has no root
    // attributes, so those left from an earlier use of the document are removed.
    doc->root = std::move(root);
    doc->rootAttributes.clear();
    if (error)
        error->message.clear();
    return true;
}

} // namespace Plist
