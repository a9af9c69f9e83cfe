#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

class TRecoveryFile;

// A recovery file that no running editor holds, held by this object until it
// goes: what an editor that ended without saving left behind.
class TLeftRecovery {
public:
    TLeftRecovery(int file, std::string path, time_t lastChange);
    ~TLeftRecovery();
    TLeftRecovery(TLeftRecovery&& other) noexcept;
    TLeftRecovery& operator=(TLeftRecovery&& other) noexcept;
    TLeftRecovery(const TLeftRecovery&) = delete;
    TLeftRecovery& operator=(const TLeftRecovery&) = delete;

    const std::string& Path() const { return fPath; }
    time_t LastChange() const { return fLastChange; }
    // False when the file cannot be read or holds no whole header.
    bool Read(TRecoveryFile* content) const;
    void Remove();

private:
    int fFile;
    std::string fPath;
    time_t fLastChange;
};

// The folder of the recovery files (0700, each file in it 0600).
class TRecoveryFolder {
public:
    explicit TRecoveryFolder(std::string path) : fPath(std::move(path)) {}

    // The program's own folder under $XDG_STATE_HOME, else under ~/.local/state.
    static std::string DefaultPath();

    // A new recovery file holding bytes, open for appending and held; the
    // folder is made first. It shows under its name only once whole.
    bool Create(std::string_view bytes, int* file, std::string* path) const;
    // Writes all of bytes to file, however many calls it takes.
    static bool WriteAll(int file, std::string_view bytes);

    // The files no running editor holds, the one changed last first.
    std::vector<TLeftRecovery> Left() const;
    // Removes the hidden files that editors ended while making a recovery file
    // left behind: those of this user that no running editor holds.
    void RemoveLeftTemporaries() const;

private:
    bool MakeFolder() const;

    std::string fPath;
};
