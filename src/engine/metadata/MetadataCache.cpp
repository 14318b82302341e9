/*
 * Keeps parsed metadata per path and answers from it while the file's stamp is unchanged. photo()
 * and audio() both go through lookup(), which stats the file, looks under the lock, parses without
 * it and stores under it again. The hash and the recency list hold the same paths, and both change
 * only with m_mutex held.
 */
#include "engine/metadata/MetadataCache.h"

#include "engine/metadata/AudioMetadataReader.h"
#include "engine/metadata/PhotoMetadataReader.h"
#include "platform/RegularFile.h"

namespace {

template <typename T> const std::shared_ptr<const T>& emptyMetadata()
{
    static const std::shared_ptr<const T> empty = std::make_shared<const T>();
    return empty;
}

} // namespace

// A capacity below 1 becomes 1, so the entry just stored is never the one evicted.
MetadataCache::MetadataCache(qsizetype capacity) : m_capacity(capacity < 1 ? 1 : capacity) { }

MetadataCache::~MetadataCache() = default;

template <typename T, typename Reader>
std::shared_ptr<const T> MetadataCache::lookup(const QString& path, std::shared_ptr<const T> Entry::*slot, Reader read)
{
    // The stat is done on hits too, as it is what reveals a changed file. `slot` picks the photo
    // or the audio pointer of the entry; a path that is no regular file moves neither counter.
    struct stat st;
    if (!RegularFile::statPath(path, &st) || !S_ISREG(st.st_mode))
        return emptyMetadata<T>();
    const Stamp stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                      qint64(st.st_mtim.tv_nsec)};
    {
        std::lock_guard lock(m_mutex);
        auto it = m_entries.find(path);
        // The slot can be null although the stamp fits, when only the other kind of metadata was
        // read so far.
        if (it != m_entries.end() && it->stamp == stamp && it.value().*slot) {
            ++m_hits;
            touch(*it);
            return it.value().*slot;
        }
    }

    // Parse outside the lock: two threads may read different files at once. The
    // stamp was taken before the read, so a file changed meanwhile only costs a
    // second read next time.
    std::shared_ptr<const T> value = std::make_shared<const T>(read(path));

    std::lock_guard lock(m_mutex);
    ++m_reads;
    // Looked up again because another thread may have added, changed or evicted the entry during
    // the parse. Two threads that miss on the same file both read it, and the later result stays.
    auto it = m_entries.find(path);
    if (it == m_entries.end()) {
        m_lru.push_front(path);
        Entry e;
        e.stamp = stamp;
        e.lru = m_lru.begin();
        it = m_entries.insert(path, e);
    } else if (!(it->stamp == stamp)) {
        // Both kinds go, since the other one was also read from the earlier state of the file.
        it->stamp = stamp;
        it->photo.reset();
        it->audio.reset();
        touch(*it);
    } else {
        touch(*it);
    }
    it.value().*slot = value;
    evictOverCapacity();
    return value;
}

void MetadataCache::touch(Entry& e)
{
    // splice() moves the node without invalidating iterators, so e.lru stays right. The caller
    // holds m_mutex.
    m_lru.splice(m_lru.begin(), m_lru, e.lru);
}

void MetadataCache::evictOverCapacity()
{
    while (m_entries.size() > m_capacity && !m_lru.empty()) {
        // The hash entry goes first, as its key is read from the list node that pop_back()
        // destroys. Callers that still hold the metadata keep it alive through their shared
        // pointer.
        m_entries.remove(m_lru.back());
        m_lru.pop_back();
    }
}

std::shared_ptr<const PhotoMetadata> MetadataCache::photo(const QString& path)
{
    return lookup<PhotoMetadata>(path, &Entry::photo, &PhotoMetadataReader::read);
}

std::shared_ptr<const AudioMetadata> MetadataCache::audio(const QString& path)
{
    return lookup<AudioMetadata>(path, &Entry::audio, &AudioMetadataReader::read);
}

void MetadataCache::clear()
{
    // The counters are kept. A read under way in another thread still stores its entry afterwards.
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_lru.clear();
}

qsizetype MetadataCache::size() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

qint64 MetadataCache::reads() const
{
    std::lock_guard lock(m_mutex);
    return m_reads;
}

qint64 MetadataCache::hits() const
{
    std::lock_guard lock(m_mutex);
    return m_hits;
}

std::shared_ptr<const PhotoMetadata> MetadataCache::photoOf(MetadataCache* cache, const QString& path)
{
    if (cache)
        return cache->photo(path);
    return std::make_shared<const PhotoMetadata>(PhotoMetadataReader::read(path));
}

std::shared_ptr<const AudioMetadata> MetadataCache::audioOf(MetadataCache* cache, const QString& path)
{
    if (cache)
        return cache->audio(path);
    return std::make_shared<const AudioMetadata>(AudioMetadataReader::read(path));
}
