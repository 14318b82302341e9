/*
 * Turns one image file into a PhotoMetadata value. The public function opens the file, lets Exiv2
 * parse it, then passes the EXIF entries to one helper and the IPTC and XMP entries to another,
 * both filling the same struct. A fixed property table ties the two IPTC sources together: a row's
 * index is the slot where values from either source are collected before one source is chosen. The
 * lookup maps derived from that table are built on first use and only read afterwards. Exceptions
 * end in the public function, which then returns an empty result.
 */
#include "engine/metadata/PhotoMetadataReader.h"

#include "engine/collect/Exiv2Source.h"
#include "engine/collect/ImageProperties.h"
#include "platform/RegularFile.h"

#include <QDebug>
#include <QFile>

#include <exiv2/exiv2.hpp>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace {

using MediaMetadata::decodeText;

// The length is passed along with the bytes, so a NUL inside the string does not cut it short
// here; decodeAscii does that cut where it is wanted.
QString decode(const std::string& s)
{
    return decodeText(s.data(), qsizetype(s.size()));
}

// EXIF ASCII texts end at their NUL terminator; what follows is padding.
QString decodeAscii(const std::string& s)
{
    // The bytes "abc\0\0" become "abc"; a text without a terminator is taken whole.
    const size_t nul = s.find('\0');
    return decode(nul == std::string::npos ? s : s.substr(0, nul));
}

// Reads the first component only. The count is tested first because an entry may hold no
// component; the result is then a null string, not "0".
QString decimal(const Exiv2::Exifdatum& d)
{
    return d.count() > 0 ? QString::number(d.toLong(0)) : QString();
}

// List properties reach the dictionary as a QStringList, Text ones as a single string joined with
// commas. PhotoMetadataValues picks its branch by that stored type.
enum class Kind { Text, List, Contact };

// An IPTC property under its conventional name, with its IIM dataset (record 2)
// and its IPTC Core XMP property. dataset 0: XMP only; xmp nullptr: IIM only.
struct IptcProperty {
    const char* name;
    uint16_t dataset;
    const char* xmp;
    Kind kind;
};

// The row index is the slot used by both lookup maps and by the arrays in readIptcAndXmp, so rows
// may be reordered but not indexed by fixed numbers. The names become dictionary keys and must
// match the first part of the metadata codes that PhotoMetadataValues looks up; some, such as
// "Urgency" and "Scene", are also compared there literally.
const IptcProperty kIptcProperties[] = {
    {"ObjectName", 5, "Xmp.dc.title", Kind::Text},
    {"Byline", 80, "Xmp.dc.creator", Kind::List},
    {"BylineTitle", 85, "Xmp.photoshop.AuthorsPosition", Kind::Text},
    {"Caption/Abstract", 120, "Xmp.dc.description", Kind::Text},
    {"Writer/Editor", 122, "Xmp.photoshop.CaptionWriter", Kind::Text},
    {"CopyrightNotice", 116, "Xmp.dc.rights", Kind::Text},
    {"Urgency", 10, "Xmp.photoshop.Urgency", Kind::Text},
    {"Keywords", 25, "Xmp.dc.subject", Kind::List},
    {"SupplementalCategory", 20, "Xmp.photoshop.SupplementalCategories", Kind::List},
    {"TimeCreated", 60, nullptr, Kind::Text},
    {"City", 90, "Xmp.photoshop.City", Kind::Text},
    {"SubLocation", 92, "Xmp.iptc.Location", Kind::Text},
    {"Province/State", 95, "Xmp.photoshop.State", Kind::Text},
    {"Country/PrimaryLocationName", 101, "Xmp.photoshop.Country", Kind::Text},
    {"Country/PrimaryLocationCode", 100, "Xmp.iptc.CountryCode", Kind::Text},
    {"Credit", 110, "Xmp.photoshop.Credit", Kind::Text},
    {"Source", 115, "Xmp.photoshop.Source", Kind::Text},
    {"Headline", 105, "Xmp.photoshop.Headline", Kind::Text},
    {"SpecialInstructions", 40, "Xmp.photoshop.Instructions", Kind::Text},
    {"OriginalTransmissionReference", 103, "Xmp.photoshop.TransmissionReference", Kind::Text},
    {"UsageTerms", 0, "Xmp.xmpRights.UsageTerms", Kind::Text},
    {"ObjectAttributeReference", 4, "Xmp.iptc.IntellectualGenre", Kind::Text},
    {"Scene", 0, "Xmp.iptc.Scene", Kind::List},
    {"SubjectReference", 12, "Xmp.iptc.SubjectCode", Kind::List},
};

// The rest of a key after this prefix names one contact detail. The details are gathered in a
// nested map, stored under kContactName.
const char* const kContactPrefix = "Xmp.iptc.CreatorContactInfo/Iptc4xmpCore:";
const char* const kContactName = "CreatorContactInfo";

// XMP keys we read, to their slot: >= 0 an index of kIptcProperties; negative
// for the three properties outside the IPTC dictionary.
enum XmpOther { XmpMarked = -1, XmpWebStatement = -2, XmpDateCreated = -3 };

// Maps a full XMP key to its slot. Built once, on the first call, and constant from then on; C++
// makes that initialisation safe when several threads arrive together. Rows without an XMP key are
// left out.
const std::unordered_map<std::string, int>& xmpSlots()
{
    static const std::unordered_map<std::string, int> table = [] {
        std::unordered_map<std::string, int> m;
        for (int i = 0; i < int(std::size(kIptcProperties)); ++i)
            if (kIptcProperties[i].xmp)
                m.emplace(kIptcProperties[i].xmp, i);
        // These negative slots share the map with the table's indices, which start at 0, so the
        // two ranges cannot collide.
        m.emplace("Xmp.xmpRights.Marked", XmpMarked);
        m.emplace("Xmp.xmpRights.WebStatement", XmpWebStatement);
        m.emplace("Xmp.photoshop.DateCreated", XmpDateCreated);
        return m;
    }();
    return table;
}

// Gives the table row of a record 2 dataset, or -1 when the table has none: 25 gives 7, the
// "Keywords" row. Rows with dataset 0 are skipped, as 0 there means that the property has no
// dataset.
int slotOfDataset(uint16_t dataset)
{
    static const std::unordered_map<uint16_t, int> table = [] {
        std::unordered_map<uint16_t, int> m;
        for (int i = 0; i < int(std::size(kIptcProperties)); ++i)
            if (kIptcProperties[i].dataset)
                m.emplace(kIptcProperties[i].dataset, i);
        return m;
    }();
    const auto it = table.find(dataset);
    return it == table.end() ? -1 : it->second;
}

// The items of an XMP value: every element of an array, the default language
// of a language alternative, the text of a simple property.
QStringList xmpItems(const Exiv2::Xmpdatum& d)
{
    QStringList items;
    const Exiv2::Value& v = d.value();
    switch (v.typeId()) {
    case Exiv2::langAlt: {
        const auto& alt = static_cast<const Exiv2::LangAltValue&>(v);
        auto it = alt.value_.find("x-default");
        // Without a default language the first entry of the map stands in. An alternative with no
        // entries at all leaves the list empty.
        if (it == alt.value_.end())
            it = alt.value_.begin();
        if (it != alt.value_.end())
            items.append(decode(it->second));
        break;
    }
    case Exiv2::xmpBag:
    case Exiv2::xmpSeq:
    case Exiv2::xmpAlt:
        // Elements are read one at a time to keep them separate; the text of the whole value would
        // run them together.
        for (long i = 0; i < v.count(); ++i)
            items.append(decode(v.toString(i)));
        break;
    default:
        items.append(decode(v.toString()));
        break;
    }
    return items;
}

// Only entries of IFD0 and the Exif directory are taken. The directory has to be compared as well
// as the tag, since the same tag number can occur in another one, such as the thumbnail's. Fields
// without an entry stay as they were.
void readExif(const Exiv2::ExifData& exif, PhotoMetadata& m)
{
    // One pass by tag number: looking entries up by key builds a key text per comparison.
    for (const Exiv2::Exifdatum& d : exif) {
        const char* ifd = d.ifdName();
        // strcmp must not be given a null pointer.
        if (!ifd)
            continue;
        if (std::strcmp(ifd, "IFD0") == 0) {
            switch (d.tag()) {
            case 0x010f:
                m.make = decodeAscii(d.toString());
                break;
            case 0x0110:
                m.model = decodeAscii(d.toString());
                break;
            case 0x0132:
                m.dateTime = decodeAscii(d.toString());
                break;
            default:
                break;
            }
        } else if (std::strcmp(ifd, "Exif") == 0) {
            switch (d.tag()) {
            case 0x9003:
                m.dateTimeOriginal = decodeAscii(d.toString());
                break;
            case 0xa002:
                // The dimensions are numbers, so they go through decimal instead of the text
                // decoding used for the other tags.
                m.pixelXDimension = decimal(d);
                break;
            case 0xa003:
                m.pixelYDimension = decimal(d);
                break;
            case 0x9286:
                // For a comment value, toString() can put a "charset=" prefix before the text,
                // while comment() gives the text alone. Values of another type have no comment()
                // and use their plain text.
                if (const auto* c = dynamic_cast<const Exiv2::CommentValue*>(&d.value()))
                    m.userComment = decodeAscii(c->comment());
                else
                    m.userComment = decodeAscii(d.toString());
                break;
            default:
                break;
            }
        }
    }
}

// The text between the first occurrences of an opening and a closing element,
// both found ignoring letter case; nullopt when either is missing. A closing
// element before the opening one is a malformed packet: logged, no value.
std::optional<QString> elementText(const QString& packet, QLatin1String open, QLatin1String close)
{
    const qsizetype at = packet.indexOf(open, 0, Qt::CaseInsensitive);
    const qsizetype end = packet.indexOf(close, 0, Qt::CaseInsensitive);
    if (at < 0 || end < 0)
        return std::nullopt;
    // For "<a>xy</a>" the opening element is found at 0 and the closing one at 5; the text starts
    // at 0 + 3 and is 5 - 3 = 2 characters long, "xy". With nothing between the elements the
    // result is an empty text, which still counts as present.
    const qsizetype from = at + open.size();
    if (end < from) {
        qWarning().noquote() << "Error in resetMetaDataList :" << close << "comes before" << open;
        return std::nullopt;
    }
    return packet.mid(from, end - from);
}

// A packet Exiv2 cannot parse loses its properties there; the three that no
// IPTC dictionary holds are then read from the packet's text, element by element.
void readXmpText(const std::string& packetBytes, PhotoMetadata& m)
{
    // All three fields are assigned, so one whose element is missing becomes unset.
    const QString packet = decode(packetBytes);
    m.xmpRightsMarked = elementText(packet, QLatin1String("<xmpRights:Marked>"), QLatin1String("</xmpRights:Marked>"));
    m.xmpRightsWebStatement
        = elementText(packet, QLatin1String("<xmpRights:WebStatement>"), QLatin1String("</xmpRights:WebStatement>"));
    m.xmpDateCreated
        = elementText(packet, QLatin1String("<photoshop:DateCreated>"), QLatin1String("</photoshop:DateCreated>"));
}

// Works in three stages: collect the IPTC record's values by slot, collect the XMP values by slot,
// then choose one source per property and build the dictionary. The three properties outside the
// table go straight into their own fields.
void readIptcAndXmp(const Exiv2::IptcData& iim, const Exiv2::XmpData& xmp, const std::string& xmpPacket,
                    PhotoMetadata& m)
{
    constexpr int n = int(std::size(kIptcProperties));
    QStringList fromIim[n];
    QStringList fromXmp[n];
    // Presence is kept apart from the lists because a property can be present with no items, for
    // example an empty language alternative, and must still get its dictionary entry.
    bool inIim[n] = {};
    bool inXmp[n] = {};
    QVariantMap contact;

    for (const Exiv2::Iptcdatum& d : iim) {
        // The table's dataset numbers are valid for record 2 only; the same number in another
        // record means something else.
        if (d.record() != 2)
            continue;
        const int slot = slotOfDataset(d.tag());
        if (slot < 0)
            continue;
        inIim[slot] = true;
        // A dataset may repeat, so values are appended in file order: two Keywords entries give a
        // list of two.
        fromIim[slot].append(decode(d.value().toString()));
    }

    const auto& table = xmpSlots();
    const size_t contactPrefixLength = std::strlen(kContactPrefix);
    for (const Exiv2::Xmpdatum& d : xmp) {
        const std::string key = d.key();
        // A contact detail is recognised by its prefix because its full key is not in the slot
        // map; looked up there, it would be dropped.
        if (key.compare(0, contactPrefixLength, kContactPrefix) == 0) {
            const QStringList items = xmpItems(d);
            contact.insert(QString::fromStdString(key.substr(contactPrefixLength)), items.join(u','));
            continue;
        }
        const auto it = table.find(key);
        if (it == table.end())
            continue;
        const QStringList items = xmpItems(d);
        // The negative slots need their own cases: falling through to the default branch, they
        // would index the arrays before their start.
        switch (it->second) {
        case XmpMarked:
            m.xmpRightsMarked = items.join(u',');
            break;
        case XmpWebStatement:
            m.xmpRightsWebStatement = items.join(u',');
            break;
        case XmpDateCreated:
            m.xmpDateCreated = items.join(u',');
            break;
        default:
            inXmp[it->second] = true;
            fromXmp[it->second] = items;
            break;
        }
    }

    // The text search runs only if Exiv2 delivered no XMP property at all. Run after a successful
    // parse, it would overwrite the three parsed fields.
    if (xmp.empty() && !xmpPacket.empty())
        readXmpText(xmpPacket, m);

    QVariantMap dict;
    for (int i = 0; i < n; ++i) {
        // The choice is made per property and the sources are not merged: with Keywords "a" in the
        // record and "a", "b" in XMP, the result is "a" alone. A property in neither source gets
        // no entry, so absent and empty stay distinct.
        const bool fromRecord = inIim[i];
        if (!fromRecord && !inXmp[i])
            continue;
        const QStringList& items = fromRecord ? fromIim[i] : fromXmp[i];
        const QString name = QString::fromLatin1(kIptcProperties[i].name);
        if (kIptcProperties[i].kind == Kind::List)
            dict.insert(name, items);
        else
            dict.insert(name, items.join(u','));
    }
    if (!contact.isEmpty())
        dict.insert(QString::fromLatin1(kContactName), contact);

    // An image has IPTC data when its record or its XMP holds any IPTC property.
    if (!dict.isEmpty() || m.xmpRightsMarked || m.xmpRightsWebStatement || m.xmpDateCreated)
        m.iptc = dict;
}

} // namespace

namespace PhotoMetadataReader {

// Returns the empty value when the file or the image cannot be opened, and also when parsing
// throws.
PhotoMetadata read(const QString& path)
{
    PhotoMetadata m;
    try {
        RegularFile file(path);
        if (!file.isOpen())
            return m;
        // Comes before the image is opened, so that Exiv2 is prepared by the time it is first used
        // here.
        ImageProperties::prepareExiv2();

        Exiv2::DataBuf whole; // outlives the image that reads from it
        Exiv2::Image::AutoPtr image = Exiv2Source::open(file.fd(), file.status(), whole);
        if (image.get() == nullptr)
            return m;
        image->readMetadata();

        // A separate value is filled and returned only once every step has succeeded. If a later
        // step throws, the handlers return a fresh PhotoMetadata, so a half-read image is not
        // taken for an opened one.
        PhotoMetadata read;
        read.opened = true;
        // A size of 0 is left as no text, so it does not show up as "0".
        if (image->pixelWidth() > 0)
            read.pixelWidth = QString::number(image->pixelWidth());
        if (image->pixelHeight() > 0)
            read.pixelHeight = QString::number(image->pixelHeight());
        readExif(image->exifData(), read);
        readIptcAndXmp(image->iptcData(), image->xmpData(), image->xmpPacket(), read);
        // Copies of the result share this memo through the pointer, so the date parsed for one
        // copy serves the others.
        read.dateMemo = std::make_shared<PhotoMetadata::DateMemo>();
        return read;
    } catch (const std::exception& e) {
        qCDebug(lcMediaMetadata).noquote() << "PhotoMetadataReader:" << path << e.what();
    } catch (...) {
        qCDebug(lcMediaMetadata).noquote() << "PhotoMetadataReader:" << path << "unknown failure";
    }
    return PhotoMetadata();
}

} // namespace PhotoMetadataReader
