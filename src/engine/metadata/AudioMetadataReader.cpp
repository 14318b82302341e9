/*
 * Turns the tags of one audio file into plain AudioMetadata values. Control starts in read(): it
 * opens the file through RegularFile, hands the descriptor to a TagLib stream and picks the file
 * class by extension, or leaves the choice to TagLib. readTag() then copies the values, after
 * readLists() has filled the two that can hold several entries. Each text passes through
 * cleanText() on the way, so no control character reaches the result.
 */
#include "engine/metadata/AudioMetadataReader.h"

#include "platform/RegularFile.h"

#include <QDebug>

#include <taglib/fileref.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

QString text(const TagLib::String& s)
{
    // The size is passed on explicitly, so a NUL inside the text does not cut it short;
    // cleanText() takes the NUL out and keeps what follows.
    const std::string utf8 = s.to8Bit(true);
    return MediaMetadata::cleanText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

QStringList texts(const TagLib::StringList& list)
{
    QStringList out;
    for (const TagLib::String& s : list)
        out.append(text(s));
    return out;
}

// TagLib reports damaged files on stderr; they are ordinary in a music folder.
class SilentListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override { }
};

void silenceTagLib()
{
    // The debug listener is one global of TagLib, so it is set once even when several threads read
    // at the same time. The listener is static because TagLib keeps the pointer after this call
    // returns.
    static std::once_flag once;
    static SilentListener listener;
    std::call_once(once, [] { TagLib::setDebugListener(&listener); });
}

QString upperExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must come after the first character of the file name: "/a/b.mp3" has its slash at 2
    // and its dot at 4, which gives "MP3", while in "/a/.mp3" the dot at 3 is not beyond 3 and the
    // result is empty. A dot in a folder name lies before the slash and does not count.
    return dot > slash + 1 ? path.mid(dot + 1).toUpper() : QString();
}

// The file class by the name's extension, which is what decided that the file
// is renamed by this method; nullptr for the rest (content detection).
std::unique_ptr<TagLib::File> openTagFile(TagLib::IOStream* stream, const QString& extension)
{
    static const QStringList mpeg = {QStringLiteral("MP3"), QStringLiteral("MP2"), QStringLiteral("AAC")};
    static const QStringList mp4
        = {QStringLiteral("M4A"), QStringLiteral("M4B"), QStringLiteral("M4P"), QStringLiteral("MP4")};
    // The last argument, false here and below, tells TagLib to skip the audio properties (length,
    // bitrate), which nothing here uses.
    if (mpeg.contains(extension))
        return std::make_unique<TagLib::MPEG::File>(stream, TagLib::ID3v2::FrameFactory::instance(), false);
    if (mp4.contains(extension))
        return std::make_unique<TagLib::MP4::File>(stream, false);
    return nullptr;
}

// The artist and composer lists: the text frames of ID3v2 and the items of MPEG-4
// hold every value; other formats go through TagLib's property map.
void readLists(TagLib::File& file, AudioMetadata& m)
{
    const auto id3Values = [](const TagLib::ID3v2::Tag* tag, const char* frameId) {
        QStringList values;
        const TagLib::ID3v2::FrameList frames = tag->frameList(frameId);
        for (const TagLib::ID3v2::Frame* frame : frames) {
            // A text frame can hold several values; fieldList() keeps them apart, where toString()
            // would join them into one. Repeated frames of the same id add their values to the
            // same list.
            if (const auto* t = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame))
                values += texts(t->fieldList());
            else
                values.append(text(frame->toString()));
        }
        return values;
    };
    // The type is asked of the object, not of the extension, so files found by content detection
    // take these branches too. An MPEG file without an ID3v2 tag goes on to the property map.
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(&file); mpeg && mpeg->hasID3v2Tag()) {
        const TagLib::ID3v2::Tag* tag = mpeg->ID3v2Tag();
        m.artists = id3Values(tag, "TPE1");
        m.composers = id3Values(tag, "TCOM");
    } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(&file); mp4 && mp4->tag()) {
        // An octal escape ends after three digits, so the letters that follow stay letters; a
        // hexadecimal escape would swallow the A.
        m.artists = texts(mp4->tag()->item("\251ART").toStringList());
        m.composers = texts(mp4->tag()->item("\251wrt").toStringList());
    } else {
        const TagLib::PropertyMap props = file.properties();
        m.artists = texts(props.value("ARTIST"));
        m.composers = texts(props.value("COMPOSER"));
    }
    // Falls back to the plain artist of the tag when the lists gave nothing. file.tag() must not
    // be null here, which readTag() checks before the call. Composers have no fallback, as
    // TagLib's general tag has no composer.
    if (m.artists.isEmpty() && !file.tag()->artist().isEmpty())
        m.artists.append(text(file.tag()->artist()));
}

void readTag(TagLib::File& file, AudioMetadata& m)
{
    TagLib::Tag* tag = file.tag();
    if (!tag)
        return;
    readLists(file, m);
    m.title = text(tag->title());
    m.album = text(tag->album());
    m.genre = text(tag->genre());
    m.comment = text(tag->comment());
    m.year = tag->year();
    m.track = tag->track();
    // Set last: without a tag the function returns earlier and opened stays false.
    m.opened = true;
}

} // namespace

namespace AudioMetadataReader {

AudioMetadata read(const QString& path)
{
    AudioMetadata m;
    try {
        RegularFile file(path);
        if (!file.isOpen())
            return m;
        silenceTagLib();
        // The stream reads through the descriptor checked above and closes it.
        const int fd = file.release();
        TagLib::FileStream stream(fd, true);
        // A stream that did not open has not taken over the descriptor, so it is closed here.
        if (!stream.isOpen()) {
            ::close(fd);
            return m;
        }
        const QString extension = upperExtension(path);
        // The stream is declared before the tag file, which reads through it without owning it,
        // and so outlives it. A known extension is final: a file named .mp3 that is not valid as
        // MPEG stays unopened and is not tried by content.
        if (std::unique_ptr<TagLib::File> tagFile = openTagFile(&stream, extension)) {
            if (tagFile->isValid())
                readTag(*tagFile, m);
        } else {
            TagLib::FileRef ref(&stream, false);
            if (!ref.isNull() && ref.file()->isValid())
                readTag(*ref.file(), m);
        }
        return m;
    } catch (const std::exception& e) {
        qCDebug(lcMediaMetadata).noquote() << "AudioMetadataReader:" << path << e.what();
    } catch (...) {
        qCDebug(lcMediaMetadata).noquote() << "AudioMetadataReader:" << path << "unknown failure";
    }
    // Values filled in before an exception are dropped; the caller gets a fresh, unopened result.
    return AudioMetadata();
}

} // namespace AudioMetadataReader
