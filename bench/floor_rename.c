/* The floor the whole job is measured against: what a C programmer would write
 * to rename a camera folder by hand, with nothing of Qt. Each folder is held
 * open and its entries are read once (readdir), looked at (fstatat) and
 * renamed by the folder's descriptor with renameat2(RENAME_NOREPLACE), so an
 * existing name is never replaced; subfolders are entered the same way.
 *
 *   floor_rename [--back] [--log FILE] DIR
 *
 * Renames "IMG" to "photo" in every file name below DIR (--back: "photo" to
 * "IMG"). With --log, one line per rename ("old<TAB>new") goes to FILE with
 * one write(2) before its rename is made, the file synced when created, at
 * most once a second and at the end, as a rename log written ahead is.
 * Prints how many files were renamed; the exit status is 1 when none was. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char* g_from = "IMG";
static const char* g_to = "photo";
static int g_log = -1;
static long g_lastSyncMs;

static long monotonicMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

/* One write per entry; a short write is finished, as a log writer must. */
static int logRename(const char* folder, const char* from, const char* to)
{
    char line[3 * PATH_MAX];
    const int n = snprintf(line, sizeof line, "%s/%s\t%s\n", folder, from, to);
    if (n < 0 || (size_t)n >= sizeof line)
        return -1;
    for (int done = 0; done < n;) {
        const ssize_t w = write(g_log, line + done, (size_t)(n - done));
        if (w < 0)
            return -1;
        done += (int)w;
    }
    const long now = monotonicMs();
    if (now - g_lastSyncMs >= 1000) {
        fdatasync(g_log);
        g_lastSyncMs = now;
    }
    return 0;
}

/* The new name of `name`, or 0 when the job leaves it alone. */
static int newName(const char* name, char* out, size_t size)
{
    const char* at = strstr(name, g_from);
    if (!at)
        return 0;
    const int n = snprintf(out, size, "%.*s%s%s", (int)(at - name), name, g_to, at + strlen(g_from));
    return n > 0 && (size_t)n < size;
}

struct Names {
    char** items;
    size_t count, capacity;
};

static void push(struct Names* names, const char* name)
{
    if (names->count == names->capacity) {
        names->capacity = names->capacity ? 2 * names->capacity : 256;
        names->items = realloc(names->items, names->capacity * sizeof *names->items);
        if (!names->items) {
            perror("realloc");
            exit(2);
        }
    }
    names->items[names->count++] = strdup(name);
}

static void clear(struct Names* names)
{
    for (size_t i = 0; i < names->count; ++i)
        free(names->items[i]);
    free(names->items);
}

/* Renames below the folder open as `fd` (`path` names it in the log); takes the descriptor. */
static long renameBelow(int fd, const char* path)
{
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return 0;
    }
    struct Names files = {0}, folders = {0};
    const struct dirent* e;
    /* The names are read to the end before any is renamed: a folder read while
     * it changes may show an entry twice or not at all. */
    while ((e = readdir(dir))) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        push(S_ISDIR(st.st_mode) ? &folders : &files, e->d_name);
    }
    long renamed = 0;
    char to[NAME_MAX + 1];
    for (size_t i = 0; i < files.count; ++i) {
        if (!newName(files.items[i], to, sizeof to))
            continue;
        if (g_log >= 0 && logRename(path, files.items[i], to) != 0) {
            perror("log");
            exit(2);
        }
        if (renameat2(dirfd(dir), files.items[i], dirfd(dir), to, RENAME_NOREPLACE) == 0)
            ++renamed;
    }
    for (size_t i = 0; i < folders.count; ++i) {
        const int child = openat(dirfd(dir), folders.items[i], O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0)
            continue;
        char childPath[PATH_MAX];
        snprintf(childPath, sizeof childPath, "%s/%s", path, folders.items[i]);
        renamed += renameBelow(child, childPath);
    }
    clear(&files);
    clear(&folders);
    closedir(dir);
    return renamed;
}

int main(int argc, char** argv)
{
    const char* logPath = NULL;
    const char* root = NULL;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--back") == 0) {
            g_from = "photo";
            g_to = "IMG";
        } else if (strcmp(argv[i], "--log") == 0 && i + 1 < argc) {
            logPath = argv[++i];
        } else if (argv[i][0] != '-' && !root) {
            root = argv[i];
        } else {
            fputs("usage: floor_rename [--back] [--log FILE] DIR\n", stderr);
            return 2;
        }
    }
    if (!root) {
        fputs("usage: floor_rename [--back] [--log FILE] DIR\n", stderr);
        return 2;
    }
    if (logPath) {
        g_log = open(logPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (g_log < 0) {
            perror(logPath);
            return 2;
        }
        fdatasync(g_log);
        g_lastSyncMs = monotonicMs();
    }
    const int fd = open(root, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        perror(root);
        return 2;
    }
    const long renamed = renameBelow(fd, root);
    if (g_log >= 0) {
        fdatasync(g_log);
        close(g_log);
    }
    printf("%ld\n", renamed);
    return renamed > 0 ? 0 : 1;
}
