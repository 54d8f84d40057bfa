#pragma once
// The settings store's file: where it lives, reading it, its lock, moving a damaged one aside and
// clearing the copies a killed write left. What the user is told is the store's business.

#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>
#include <string>

// $XDG_CONFIG_HOME when absolute, else ~/.config; empty when there is no home folder.
std::string config_home();
// Makes the folder and those above it (rights 0700). False when it is not a folder in the end.
bool make_folders(const std::string& path);

// What tells one version of the file from another: a replacement gets a new identity, an edit in
// place a new size or time.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const FileStamp& o) const;
};
FileStamp stamp_of(const struct stat& st);

// NotRegular: a FIFO, a device, a folder; Failed: a file that cannot be read (errno says why).
enum class ReadResult { Ok, Missing, NotRegular, Failed };
// Only a regular file is read. It is opened without waiting, so a FIFO with no writer, or a
// device, cannot hold up the program; its type is looked at before anything is read from it.
ReadResult read_whole(const std::string& path, std::string& out, FileStamp* stamp = nullptr);

// A file with no write permission is the user's way of pinning their settings. Root may write it
// anyway, so the mode bits are looked at too. False for a file that is not there.
bool read_only(const std::string& path);

// How long a change waits for another program's lock (1 s); returns the old figure.
int set_lock_wait_ms(int ms);

// The store's lock: an exclusive flock on "<store>.lock", held for one read-modify-write. It waits
// the lock wait at most (wait false: not at all), so a program that holds it never freezes this one.
class StoreLock {
public:
    StoreLock(const std::string& store, bool wait);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    bool held() const { return fd_ >= 0; }
    // Another program held it for the whole wait.
    bool wait_ran_out() const { return wait_ran_out_; }

private:
    int fd_ = -1;
    bool wait_ran_out_ = false;
};

// Moves a file that is no settings file aside to "<file>.bad", or "<file>.bad.2" and on when that
// is taken, so no earlier copy is ever replaced. moved_to: the name it took, or the last one tried
// (errno says why not).
bool move_aside(const std::string& file, std::string& moved_to);

// Only a writer holding the lock makes replacement copies beside the store, so one found while the
// lock is held is left from a write that was killed: it goes. Only regular files of the name
// replace_file gives its copies.
void remove_leftover_copies(const std::string& store_file);
