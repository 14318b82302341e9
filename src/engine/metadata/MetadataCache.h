#pragma once
// Photo and audio metadata of files, read once and kept for repeated passes
// over the same list (the live preview recomputes every name at each change of
// an option). An entry is used only while the file's device, inode, size and
// modification time are those it was read with, so an edited file is read
// again. The cache is bounded (least recently used entries go first) and
// thread-safe: the live preview and a background run may share it.
//
// A path that is not a regular file gives empty metadata and is never opened.
#include "engine/metadata/MediaMetadata.h"

#include <QHash>
#include <QString>

#include <list>
#include <memory>
#include <mutex>

class MetadataCache {
public:
    explicit MetadataCache(qsizetype capacity = 4096);
    ~MetadataCache();
    MetadataCache(const MetadataCache&) = delete;
    MetadataCache& operator=(const MetadataCache&) = delete;

    std::shared_ptr<const PhotoMetadata> photo(const QString& path);
    std::shared_ptr<const AudioMetadata> audio(const QString& path);

    void clear();
    qsizetype size() const;
    qsizetype capacity() const { return m_capacity; }

    // Reads done by this cache (misses) and answers given from it (hits).
    qint64 reads() const;
    qint64 hits() const;

    // Through `cache` when it is not null, else read uncached.
    static std::shared_ptr<const PhotoMetadata> photoOf(MetadataCache* cache, const QString& path);
    static std::shared_ptr<const AudioMetadata> audioOf(MetadataCache* cache, const QString& path);

private:
    struct Stamp {
        quint64 device = 0, inode = 0;
        qint64 size = 0, mtimeSec = 0, mtimeNsec = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp stamp;
        std::shared_ptr<const PhotoMetadata> photo;
        std::shared_ptr<const AudioMetadata> audio;
        std::list<QString>::iterator lru;
    };
    template <typename T, typename Reader>
    std::shared_ptr<const T> lookup(const QString& path, std::shared_ptr<const T> Entry::*slot, Reader read);
    void touch(Entry& e);
    void evictOverCapacity();

    const qsizetype m_capacity;
    mutable std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    std::list<QString> m_lru; // most recently used first
    qint64 m_reads = 0;
    qint64 m_hits = 0;
};
