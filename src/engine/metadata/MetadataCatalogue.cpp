/*
 * Holds the fixed catalogue of photo mask fields and turns coded metadata values into readable
 * names. The catalogue is built once from a table, and findByTagCode() indexes it by pointers into
 * that one list, so it must stay unchanged for the life of the process. Urgency names come from an
 * array in the code, while scene and subject names come from resource lists that CodeList loads
 * when first asked. The name functions catch exceptions, log a warning and give an empty text.
 */
#include "engine/metadata/MetadataCatalogue.h"

#include "platform/Plist.h"
#include "platform/TextReaders.h"

#include <QDebug>
#include <QHash>

#include <exception>
#include <mutex>

namespace {

// Copies a table of plain C strings into groups of MetaDataField. The order of the table is the
// order of the groups and of the fields in them.
QList<MetaDataGroup> buildCatalogue()
{
    struct Row {
        const char* label;
        // The tag code, not the label, identifies a field: "City" stands in both the contact and
        // the origin group, as <IPTC_Contact_City> and <IPTC_Origin_City>. A new row needs a tag
        // code of its own, or findByTagCode() would not reach it.
        const char* tagCode;
        const char* metadataCode;
    };
    struct Group {
        const char* name;
        // Copied into each field of the group, and not always equal to the name: "IPTC -
        // Supplemental Categories" has the prefix "IPTC - Categories". The prefix is stored with a
        // field and takes part in its comparison, so after a change here, fields saved earlier no
        // longer equal those of the catalogue. "CUSTOM" is also what isCustom() tests.
        const char* prefix;
        std::initializer_list<Row> rows;
    };
    // The names are fixed texts of the mask editor, never looked up in the strings table.
    const std::initializer_list<Group> table = {
        {"Custom", "CUSTOM", {{"<>", "<>", "CUSTOM"}}},
        {"File Details", "FILEINFO", {{"Filename", "<FILEINFO_Filename>", "Filename"}}},
        {"Numerical Sequences", "SEQUENCES", {{"Number Sequence", "<SEQUENCES_Number_Sequence>", "Number Sequence"}}},
        {"EXIF",
         "EXIF",
         {{"Date", "<EXIF_Date>", "Date"},
          {"Time", "<EXIF_Time>", "Time"},
          {"Device Make", "<EXIF_Device_Make>", "Device Make"},
          {"Device Model", "<EXIF_Device_Model>", "Device Model"},
          {"Dimensions", "<EXIF_Dimensions>", "Dimensions"},
          {"Comments", "<EXIF_Comments>", "UserComment"}}},
        {"IPTC - Description",
         "IPTC - Description",
         {{"Document Title", "<IPTC_Description_Document_Title>", "ObjectName"},
          {"Author", "<IPTC_Description_Author>", "Byline"},
          {"Author Title", "<IPTC_Description_Author_Title>", "BylineTitle"},
          {"Description", "<IPTC_Description_Description>", "Caption/Abstract"},
          {"Description Writer", "<IPTC_Description_Description_Writer>", "Writer/Editor"},
          {"Copyright Status", "<IPTC_Description_Copyright_Status>", "CopyrightStatus"},
          {"Copyright Notice", "<IPTC_Description_Copyright_Notice>", "CopyrightNotice"},
          {"Copyright Info URL", "<IPTC_Description_Copyright_Info_URL>", "CopyrightInfoURL"},
          {"Urgency", "<IPTC_Description_Urgency>", "Urgency"}}},
        {"IPTC - Keywords", "IPTC - Keywords", {{"Keywords", "<IPTC_Keywords>", "Keywords"}}},
        {"IPTC - Supplemental Categories",
         "IPTC - Categories",
         {{"Categories", "<IPTC_Categories>", "SupplementalCategory"}}},
        {"IPTC - Contact",
         "IPTC - Contact",
         {{"Address", "<IPTC_Contact_Address>", "CreatorContactInfo@CiAdrExtadr"},
          {"City", "<IPTC_Contact_City>", "CreatorContactInfo@CiAdrCity"},
          {"State/Province", "<IPTC_Contact_State>", "CreatorContactInfo@CiAdrRegion"},
          {"Postal Code", "<IPTC_Contact_Postal_Code>", "CreatorContactInfo@CiAdrPcode"},
          {"Country", "<IPTC_Contact_Country>", "CreatorContactInfo@CiAdrCtry"},
          {"Phone", "<IPTC_Contact_Phone>", "CreatorContactInfo@CiTelWork"},
          {"Email", "<IPTC_Contact_Email>", "CreatorContactInfo@CiEmailWork"},
          {"Website", "<IPTC_Contact_Website>", "CreatorContactInfo@CiUrlWork"}}},
        {"IPTC - Origin",
         "IPTC - Origin",
         {{"Date Created", "<IPTC_Origin_Date_Created>", "Date_Created"},
          {"Time Created", "<IPTC_Origin_Time_Created>", "TimeCreated"},
          {"City", "<IPTC_Origin_City>", "City"},
          {"Location", "<IPTC_Origin_Location>", "SubLocation"},
          {"State/Province", "<IPTC_Origin_State>", "Province/State"},
          {"Country", "<IPTC_Origin_Country>", "Country/PrimaryLocationName"},
          {"Country Code", "<IPTC_Origin_Country_Code>", "Country/PrimaryLocationCode"},
          {"Credit", "<IPTC_Origin_Credit>", "Credit"},
          {"Source", "<IPTC_Origin_Source>", "Source"},
          {"Headline", "<IPTC_Origin_Headline>", "Headline"},
          {"Instructions", "<IPTC_Origin_Instructions>", "SpecialInstructions"},
          {"Transmission Ref", "<IPTC_Origin_Transmission_Ref>", "OriginalTransmissionReference"}}},
        {"IPTC - Image",
         "IPTC - Image",
         {{"Rights Usage Terms", "<IPTC_Image_Rights_Usage_Terms>", "UsageTerms"},
          {"Intellectual Genre", "<IPTC_Image_Intellectual_Genre>", "ObjectAttributeReference"},
          {"Scene", "<IPTC_Image_Scene>", "Scene"},
          {"Subject Code", "<IPTC_Image_Subject_Code>", "SubjectReference"}}},
    };

    QList<MetaDataGroup> groups;
    for (const Group& g : table) {
        MetaDataGroup group;
        // The table is plain ASCII, for which Latin-1 decoding is exact; a text with other
        // characters would need a different conversion.
        group.name = QString::fromLatin1(g.name);
        for (const Row& r : g.rows)
            group.fields.append(MetaDataField::make(QString::fromLatin1(g.prefix), QString::fromLatin1(r.label),
                                                    QString::fromLatin1(r.tagCode),
                                                    QString::fromLatin1(r.metadataCode)));
        groups.append(group);
    }
    return groups;
}

// A code list (code -> name) from the resources, loaded on first use. A list
// that cannot be read is tried again at the next call.
class CodeList {
public:
    // Only notes the resource path and the name used in warnings; the resource is read by the
    // first call of names().
    CodeList(const char* resource, const char* operation)
        : m_path(QString::fromLatin1(resource)), m_operation(QString::fromLatin1(operation))
    {
    }

    // Joins the codes with commas, then puts names in place of the codes, in list order. An empty
    // list of codes gives an empty text, and so does a table that could not be loaded.
    QString names(const QStringList& codes)
    {
        try {
            const QHash<QString, QString>* table = load();
            if (!table)
                return QString();
            QString text = codes.join(u',');
            for (const QString& code : codes) {
                const auto it = table->constFind(code);
                // Stops at the first code without a name and returns the text as it stands: for A,
                // B, C with B unknown that is the name of A followed by ",B,C". The empty code is
                // caught here too, because replacing an empty text would insert the name between
                // all characters.
                if (code.isEmpty() || it == table->constEnd()) {
                    warn(QStringLiteral("no name for the code \"%1\"").arg(code));
                    return text;
                }
                text.replace(code, *it);
            }
            return text;
        } catch (const std::exception& e) {
            warn(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            warn(QStringLiteral("unknown failure"));
        }
        return QString();
    }

private:
    // Returns the filled table, or null after a warning. names() reads the table through this
    // pointer after the lock is released, which works only because a loaded table is not written
    // again.
    const QHash<QString, QString>* load()
    {
        // Held during the whole load, so threads that arrive together wait for the first one and
        // then find the table ready.
        std::lock_guard lock(m_mutex);
        if (m_loaded)
            return &m_table;
        Plist::Document doc;
        Plist::Error error;
        if (!Plist::readFile(m_path, &doc, &error)) {
            warn(error.message);
            return nullptr;
        }
        if (doc.root.typeId() != QMetaType::QVariantMap) {
            warn(QStringLiteral("%1 holds no dictionary").arg(m_path));
            return nullptr;
        }
        const QVariantMap map = doc.root.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            m_table.insert(it.key(), it.value().toString());
        // Set after the last insert: if something throws before, the flag stays false and the next
        // call loads again.
        m_loaded = true;
        return &m_table;
    }

    void warn(const QString& reason) const
    {
        // Both texts go in with a single arg() call, so a "%1" inside the reason, which may quote
        // a code from an image, is not taken for a placeholder.
        qWarning().noquote() << QStringLiteral("Error in %1 : %2").arg(m_operation, reason);
    }

    const QString m_path;
    const QString m_operation;
    std::mutex m_mutex;
    bool m_loaded = false; // once set, m_table is never written again
    QHash<QString, QString> m_table;
};

} // namespace

namespace MetadataCatalogue {

const QList<MetaDataGroup>& groups()
{
    // Built at the first call, once even with several threads. The reference stays valid until the
    // process ends, which the pointers handed out by findByTagCode() rely on.
    static const QList<MetaDataGroup> catalogue = buildCatalogue();
    return catalogue;
}

void initializeMetaDataList(QList<MetaDataGroup>& metaDataList)
{
    // A list that already has groups is left alone. The assignment gives the caller its own copy;
    // Qt's lists detach on writing, so changes to it do not reach the catalogue.
    if (metaDataList.isEmpty())
        metaDataList = groups();
}

const MetaDataField* findByTagCode(const QString& tagCode)
{
    // Tag codes are unique in the catalogue; an index keeps the look-up per tag cheap.
    static const QHash<QString, const MetaDataField*> index = [] {
        QHash<QString, const MetaDataField*> h;
        // The loop runs over const references, so neither list detaches and the addresses taken
        // are those of the catalogue itself. Going over a copy here would leave dangling pointers
        // in the index.
        for (const MetaDataGroup& g : groups())
            for (const MetaDataField& f : g.fields)
                if (!h.contains(f.tagCode))
                    h.insert(f.tagCode, &f);
        return h;
    }();
    // Null for a tag code outside the catalogue, such as a custom text "<holiday>", so callers
    // have to check. The field pointed to belongs to the catalogue and must not be deleted.
    return index.value(tagCode, nullptr);
}

QString getUrgency(const QString& value)
{
    // The position in the array is the urgency number: "2" gives "Normal + 3", "5" gives "Normal"
    // and "8" gives "Low".
    static const char* const names[]
        = {"None", "High", "Normal + 3", "Normal + 2", "Normal + 1", "Normal", "Normal - 1", "Normal - 2", "Low"};
    try {
        const int64_t n = TextReaders::leadingInteger64(value);
        // The bounds match the nine names and are tested on the full 64-bit number, before it is
        // used as an index. A number outside them leaves the value as it was read: "9" stays "9".
        if (n >= 0 && n <= 8)
            return QString::fromLatin1(names[n]);
        return value;
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error in getUrgency :" << e.what();
    } catch (...) {
        qWarning().noquote() << "Error in getUrgency : unknown failure";
    }
    return QString();
}

QString getScene(const QStringList& codes)
{
    // Static, so the table loaded by one call serves the later ones; the list's own mutex covers
    // calls from several threads.
    static CodeList list(":/iptc/scene.plist", "getScene");
    return list.names(codes);
}

QString getSubjectCode(const QStringList& codes)
{
    // A separate list with its own table and lock: a failure to load it does not affect the scene
    // names, and its warnings carry this function's name.
    static CodeList list(":/iptc/subjectcode.plist", "getSubjectCode");
    return list.names(codes);
}

} // namespace MetadataCatalogue
