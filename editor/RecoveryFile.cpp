#include "editor/RecoveryFile.h"

#include <algorithm>

#include "editor/LyricsDocument.h"

namespace {

// A header: the magic, then the origin's path (4-byte length and bytes), line
// ends and encoding (4 bytes each), the base's line count (4 bytes) and its
// lines joined with LF (8-byte length and bytes), then a checksum of all
// before it. A record: its event (1 byte), the step record's length (4 bytes),
// the step record, and a checksum of the three. All little-endian.
constexpr std::string_view kMagic = "LYRJRNL1";
constexpr size_t kChecksumBytes = 4;
constexpr size_t kRecordLead = 1 + 4;
constexpr uint8 kEventCount = 3;

template <typename Integer>
void put(std::string* out, Integer value)
{
    for (size_t i = 0; i < sizeof(Integer); i++)
        out->push_back(char(uint8(uint64(value) >> (8 * i))));
}

// Reads bytes from the front of a view, refusing to go past its end.
class TReader {
public:
    explicit TReader(std::string_view bytes) : fBytes(bytes) {}

    template <typename Integer>
    bool Get(Integer* value)
    {
        if (fBytes.size() - fAt < sizeof(Integer))
            return false;
        uint64 read = 0;
        for (size_t i = 0; i < sizeof(Integer); i++)
            read |= uint64(uint8(fBytes[fAt + i])) << (8 * i);
        fAt += sizeof(Integer);
        *value = Integer(read);
        return true;
    }

    bool Take(uint64 length, std::string_view* taken)
    {
        if (length > fBytes.size() - fAt)
            return false;
        *taken = fBytes.substr(fAt, size_t(length));
        fAt += size_t(length);
        return true;
    }

    size_t At() const { return fAt; }

private:
    std::string_view fBytes;
    size_t fAt = 0;
};

// FNV-1a over the bytes: enough to tell a torn or garbled record from a whole one.
uint32 checksum(std::string_view bytes)
{
    uint32 hash = 2166136261u;
    for (char byte : bytes)
        hash = (hash ^ uint8(byte)) * 16777619u;
    return hash;
}

void seal(std::string* out, size_t start)
{
    put(out, checksum(std::string_view(*out).substr(start)));
}

bool sealed(std::string_view bytes, TReader* reader, size_t start)
{
    uint32 expected = checksum(bytes.substr(start, reader->At() - start));
    uint32 stored = 0;
    return reader->Get(&stored) && stored == expected;
}

// The step that takes back step, read from lines that hold it done.
bool inverse_of(const TJournalStep& step, const TLineStore& lines, TJournalStep* inverse)
{
    TLineVector removed, inserted;
    if (!step.Expand(lines, true, &removed, &inserted))
        return false;
    *inverse = TJournalStep(step.Kind(), step.Line(), step.First(), inserted, removed);
    return true;
}

bool undo(TLyricsDocument* document, const TJournalStep& step)
{
    TJournalStep done;
    if (document->CanUndo() && document->Journal().NextUndo() == step)
        return document->Undo(&done);
    // The step was done before the document was last saved, which began this
    // file: it is taken back as a change of its own.
    TJournalStep inverse;
    return inverse_of(step, document->Lines(), &inverse) && document->ApplyStep(inverse);
}

bool redo(TLyricsDocument* document, const TJournalStep& step)
{
    TJournalStep done;
    if (document->CanRedo() && document->Journal().NextRedo() == step)
        return document->Redo(&done);
    return document->ApplyStep(step);
}

} // namespace

void TRecoveryFile::AppendHeader(std::string* out, const TRecoveryOrigin& origin,
    const TLineVector& base)
{
    AppendHeaderOf(out, origin, base);
}

void TRecoveryFile::AppendHeader(std::string* out, const TRecoveryOrigin& origin,
    const TLineStore& base)
{
    AppendHeaderOf(out, origin, base);
}

template <typename Lines>
void TRecoveryFile::AppendHeaderOf(std::string* out, const TRecoveryOrigin& origin,
    const Lines& base)
{
    size_t start = out->size();
    out->append(kMagic);
    put(out, uint32(origin.path.size()));
    out->append(origin.path);
    put(out, origin.crType);
    put(out, origin.encoding);
    put(out, uint32(base.size()));
    std::string joined = join_lines(base.begin(), base.end());
    put(out, uint64(joined.size()));
    out->append(joined);
    seal(out, start);
}

void TRecoveryFile::AppendRecord(std::string* out, TJournalListener::Event kind,
    const TJournalStep& step)
{
    size_t start = out->size();
    out->push_back(char(kind));
    put(out, uint32(0));
    step.Serialise(out);
    uint32 length = uint32(out->size() - start - kRecordLead);
    for (size_t i = 0; i < 4; i++)
        (*out)[start + 1 + i] = char(uint8(length >> (8 * i)));
    seal(out, start);
}

bool TRecoveryFile::Read(std::string_view bytes)
{
    *this = TRecoveryFile();
    TReader reader(bytes);
    std::string_view magic, path, joined;
    uint32 pathLength = 0, lineCount = 0;
    uint64 joinedLength = 0;
    if (!reader.Take(kMagic.size(), &magic) || magic != kMagic || !reader.Get(&pathLength)
        || !reader.Take(pathLength, &path) || !reader.Get(&fOrigin.crType)
        || !reader.Get(&fOrigin.encoding) || !reader.Get(&lineCount)
        || !reader.Get(&joinedLength) || !reader.Take(joinedLength, &joined)
        || !sealed(bytes, &reader, 0) || int32(lineCount) < 0
        || !split_lines(joined, int32(lineCount), &fBase)) {
        fBase.clear();
        return false;
    }
    fOrigin.path = path;
    size_t recordsStart = reader.At();
    size_t recordsEnd = recordsStart;
    for (;;) {
        size_t start = reader.At();
        uint8 kind = 0;
        uint32 length = 0;
        std::string_view record;
        TJournalStep step;
        size_t used = 0;
        if (!reader.Get(&kind) || kind >= kEventCount || !reader.Get(&length)
            || !reader.Take(length, &record) || !sealed(bytes, &reader, start)
            || !TJournalStep::Deserialise(record, &step, &used) || used != record.size())
            break;
        fEvents.push_back({TJournalListener::Event(kind), std::move(step)});
        recordsEnd = reader.At();
        fRecordEnds.push_back(recordsEnd - recordsStart);
    }
    fRecords = bytes.substr(recordsStart, recordsEnd - recordsStart);
    return true;
}

std::string_view TRecoveryFile::Records(size_t count) const
{
    if (count == 0)
        return {};
    return std::string_view(fRecords).substr(0, fRecordEnds[std::min(count, fRecordEnds.size()) - 1]);
}

size_t TRecoveryFile::Replay(TLyricsDocument* document) const
{
    document->Load(TLineVector(fBase));
    size_t done = 0;
    for (const Event& event : fEvents) {
        bool fits = false;
        switch (event.kind) {
        case TJournalListener::Event::Applied:
            fits = document->ApplyStep(event.step);
            break;
        case TJournalListener::Event::Undone:
            fits = undo(document, event.step);
            break;
        case TJournalListener::Event::Redone:
            fits = redo(document, event.step);
            break;
        }
        if (!fits)
            break;
        done++;
    }
    return done;
}
