/*
 * Reads and writes lyrics in song tags through one path for files and for bytes in memory. The
 * name's extension picks the format, OpenSong opens the matching tag library file over a stream,
 * and the helpers convert between its frames or fields and lyrics lines. Writing works on a copy
 * in memory: the sound is taken out first, the tags are saved into the stream, and the result is
 * opened again and its sound compared before the caller's bytes or the file on disk are replaced.
 */
#include "songtags/SongTags.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <memory>
#include <storage/Entry.h>
#include <support/Errors.h>
#include <sys/stat.h>
#include <taglib/flacfile.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include "framework/SafeFile.h"
#include "songtags/AudioPayload.h"
#include "songtags/SyncedLyrics.h"

namespace {

// Far beyond any song, small enough to hold in memory while it is tagged.
constexpr off_t kMaxSongSize = off_t(1) << 30;
// Reading tries this field first and then the next one; writing puts the lyrics here.
constexpr const char* kLyricsField = "LYRICS";
constexpr const char* kUnsyncedField = "UNSYNCEDLYRICS";
// The language of lyrics whose language is not known.
const TagLib::ByteVector kNoLanguage("XXX", 3);

// The tag library reports damaged tags on standard error; here a damaged tag is
// a result the caller gets, not a message.
class QuietDebugListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

void silence_tag_library()
{
    // Static because the tag library keeps the pointer it is given, so the listener has to outlive
    // the call.
    static QuietDebugListener siListener;
    // Set once, however many threads open songs.
    static const bool siSilenced = (TagLib::setDebugListener(&siListener), true);
    (void)siSilenced;
}

enum class Format { Unknown, Mpeg, Wav, Flac, Vorbis };

// Goes by the extension in any letter case: "Song.MP3" is Mpeg. A dot in a folder name does not
// count, so "/a.mp3/song" is Unknown because a slash follows its last dot.
Format format_of(const std::string& name)
{
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return Format::Unknown;
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return char(std::tolower(c)); });
    if (extension == "mp3")
        return Format::Mpeg;
    if (extension == "wav")
        return Format::Wav;
    if (extension == "flac")
        return Format::Flac;
    if (extension == "ogg" || extension == "oga")
        return Format::Vorbis;
    return Format::Unknown;
}

// Lyrics lines are held as UTF-8; this and from_tag are the two crossings to the tag library's
// strings.
TagLib::String utf8(const std::string& text)
{
    return TagLib::String(text, TagLib::String::UTF8);
}

std::string from_tag(const TagLib::String& text)
{
    return text.to8Bit(true);
}

// One song file opened by the tag library over a stream in memory.
class OpenSong {
public:
    // Opens at most one of the four file objects. The stream is not owned and must outlive this
    // object. The false passed to the constructors skips reading the audio properties, which are
    // not needed here.
    OpenSong(Format format, TagLib::IOStream* stream)
    {
        silence_tag_library();
        switch (format) {
        case Format::Mpeg:
            fMpeg = std::make_unique<TagLib::MPEG::File>(stream,
                TagLib::ID3v2::FrameFactory::instance(), false);
            fFile = fMpeg.get();
            break;
        case Format::Wav:
            fWav = std::make_unique<TagLib::RIFF::WAV::File>(stream, false);
            fFile = fWav.get();
            break;
        case Format::Flac:
            fFlac = std::make_unique<TagLib::FLAC::File>(stream,
                TagLib::ID3v2::FrameFactory::instance(), false);
            fFile = fFlac.get();
            break;
        case Format::Vorbis:
            fVorbis = std::make_unique<TagLib::Ogg::Vorbis::File>(stream, false);
            fFile = fVorbis.get();
            break;
        case Format::Unknown:
            break;
        }
    }

    // An Unknown format leaves fFile null and so counts as not valid.
    bool IsValid() const { return fFile != nullptr && fFile->isValid(); }

    // The sound of the file, which saving its tags must leave untouched.
    std::string Audio(std::string_view bytes) const
    {
        // The bytes must be the same ones the stream was opened over, as the frame offset counts
        // from their start. Take the sound before Save, which moves that offset.
        if (fMpeg != nullptr)
            return audio_payload::Mpeg(bytes, fMpeg->firstFrameOffset());
        if (fWav != nullptr)
            return audio_payload::Wav(bytes);
        if (fFlac != nullptr)
            return audio_payload::Flac(bytes);
        return audio_payload::Vorbis(bytes);
    }

    // An MP3 without a tag still counts as Id3v2, because one can be made for it. A WAV without an
    // ID3v2 tag gives None, so no tag is added to such a file.
    TSongTags::Kind Kind() const
    {
        if (!IsValid())
            return TSongTags::Kind::None;
        if (fMpeg != nullptr)
            return TSongTags::Kind::Id3v2;
        if (fWav != nullptr)
            return fWav->hasID3v2Tag() ? TSongTags::Kind::Id3v2 : TSongTags::Kind::None;
        return TSongTags::Kind::XiphComment;
    }

    // The ID3v2 tag, made when the file has none and create is set.
    TagLib::ID3v2::Tag* Id3v2(bool create) const
    {
        if (fMpeg != nullptr)
            return fMpeg->ID3v2Tag(create);
        // Create has no effect for WAV: a missing tag gives null either way.
        if (fWav != nullptr)
            return fWav->hasID3v2Tag() ? fWav->ID3v2Tag() : nullptr;
        return nullptr;
    }

    // Create matters for FLAC alone; a Vorbis file brings its comment with it. The returned tag
    // belongs to the file object, as in Id3v2.
    TagLib::Ogg::XiphComment* Xiph(bool create) const
    {
        if (fFlac != nullptr)
            return fFlac->xiphComment(create);
        if (fVorbis != nullptr)
            return fVorbis->tag();
        return nullptr;
    }

    // Writes the tags back, keeping every other tag of the file and the ID3v2
    // version it had.
    bool Save(TagLib::ID3v2::Version version)
    {
        // StripNone leaves other kinds of tag in place, and DoNotDuplicate stops the library from
        // copying values between the ID3v1 and ID3v2 tags.
        if (fMpeg != nullptr)
            return fMpeg->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, version,
                TagLib::File::DoNotDuplicate);
        if (fWav != nullptr)
            return fWav->save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripNone, version);
        // FLAC and Vorbis come here, where the version has no meaning and is ignored.
        return fFile->save();
    }

private:
    std::unique_ptr<TagLib::MPEG::File> fMpeg;
    std::unique_ptr<TagLib::RIFF::WAV::File> fWav;
    std::unique_ptr<TagLib::FLAC::File> fFlac;
    std::unique_ptr<TagLib::Ogg::Vorbis::File> fVorbis;
    // Points at whichever of the objects above was made, for the calls they have in common; it
    // owns nothing.
    TagLib::File* fFile = nullptr;
};

// Takes the first SYLT frame that has entries and counts in milliseconds. Frames timed in MPEG
// frames are passed over, since their stamps cannot be used as times here.
bool read_synced(TagLib::ID3v2::Tag* tag, std::vector<std::string>* lines)
{
    for (TagLib::ID3v2::Frame* frame : tag->frameList("SYLT")) {
        auto* synced = dynamic_cast<TagLib::ID3v2::SynchronizedLyricsFrame*>(frame);
        if (synced == nullptr
            || synced->timestampFormat()
                != TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds)
            continue;
        std::vector<TSyncedEntry> entries;
        for (const auto& text : synced->synchedText())
            entries.push_back({text.time, from_tag(text.text)});
        if (!entries.empty()) {
            *lines = lines_from_synced(entries);
            return true;
        }
    }
    return false;
}

// Synchronised lyrics win over plain ones. Among the USLT frames the first with text decides;
// later ones, perhaps in other languages, are not looked at.
bool read_id3v2(TagLib::ID3v2::Tag* tag, std::vector<std::string>* lines)
{
    if (tag == nullptr)
        return false;
    if (read_synced(tag, lines))
        return true;
    for (TagLib::ID3v2::Frame* frame : tag->frameList("USLT")) {
        auto* plain = dynamic_cast<TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame);
        if (plain != nullptr && !plain->text().isEmpty()) {
            *lines = split_lyrics_text(from_tag(plain->text()));
            return !lines->empty();
        }
    }
    return false;
}

// Uses the first value of a field and goes on to the second field when the first is missing or
// yields no lines.
bool read_xiph(TagLib::Ogg::XiphComment* comment, std::vector<std::string>* lines)
{
    if (comment == nullptr)
        return false;
    for (const char* field : {kLyricsField, kUnsyncedField}) {
        const auto& fields = comment->fieldListMap();
        auto found = fields.find(field);
        if (found != fields.end() && !found->second.isEmpty()) {
            *lines = split_lyrics_text(from_tag(found->second.front()));
            if (!lines->empty())
                return true;
        }
    }
    return false;
}

void put_id3v2(TagLib::ID3v2::Tag* tag, TagLib::ID3v2::Version version,
    const std::vector<std::string>& lines)
{
    // ID3v2.3 knows no UTF-8: its text goes in UTF-16 there.
    TagLib::String::Type encoding
        = version == TagLib::ID3v2::v3 ? TagLib::String::UTF16 : TagLib::String::UTF8;
    // Frames of both kinds go first, whatever their language, so lyrics without times do not leave
    // the old synchronised ones behind for read_synced to prefer.
    tag->removeFrames("SYLT");
    tag->removeFrames("USLT");
    auto synced = std::make_unique<TagLib::ID3v2::SynchronizedLyricsFrame>(encoding);
    synced->setLanguage(kNoLanguage);
    synced->setTimestampFormat(TagLib::ID3v2::SynchronizedLyricsFrame::AbsoluteMilliseconds);
    synced->setType(TagLib::ID3v2::SynchronizedLyricsFrame::Lyrics);
    TagLib::ID3v2::SynchronizedLyricsFrame::SynchedTextList list;
    for (const TSyncedEntry& entry : synced_entries(lines))
        list.append({entry.time, utf8(entry.text)});
    // Without a timed line there is no SYLT frame at all, and the unique_ptr frees the unused one.
    // When added, the frame is released because the tag takes ownership.
    if (!list.isEmpty()) {
        synced->setSynchedText(list);
        tag->addFrame(synced.release());
    }
    // The plain text is written in both cases, so players that cannot read SYLT still find the
    // words.
    auto plain = std::make_unique<TagLib::ID3v2::UnsynchronizedLyricsFrame>(encoding);
    plain->setLanguage(kNoLanguage);
    plain->setText(utf8(plain_lyrics(lines)));
    tag->addFrame(plain.release());
}

// Only a 2.3 tag stays at 2.3; a missing tag or one of another version, such as 2.2, is written as
// 2.4.
TagLib::ID3v2::Version version_of(TagLib::ID3v2::Tag* tag)
{
    return tag != nullptr && tag->header()->majorVersion() == 3 ? TagLib::ID3v2::v3
                                                               : TagLib::ID3v2::v4;
}

// Reads the whole file. The checks are made on the open descriptor, so they concern the very file
// that is read: anything but a regular file gives B_BAD_VALUE, and one over 1 GiB gives
// B_NO_MEMORY.
status_t read_song(const std::string& path, std::string* bytes)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? B_ENTRY_NOT_FOUND : B_IO_ERROR;
    struct stat info {};
    status_t status = fstat(fd, &info) == 0 ? B_OK : B_IO_ERROR;
    if (status == B_OK && !S_ISREG(info.st_mode))
        status = B_BAD_VALUE;
    if (status == B_OK && info.st_size > kMaxSongSize)
        status = B_NO_MEMORY;
    if (status == B_OK) {
        bytes->resize(size_t(info.st_size));
        size_t done = 0;
        // One read may return less than asked for. Getting nothing before the expected size means
        // the file has shrunk, which is an error here, as a cut copy must not replace the song.
        while (done < bytes->size()) {
            ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got <= 0) {
                status = B_IO_ERROR;
                break;
            }
            done += size_t(got);
        }
    }
    close(fd);
    return status;
}

TagLib::ByteVector vector_of(std::string_view bytes)
{
    return TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

// At most one of the two tags is non-null for a format, so one reader does the work and the other
// returns false at once. The caller's lines change only on success.
bool Read(Format format, TagLib::IOStream* stream, std::vector<std::string>* lines)
{
    OpenSong song(format, stream);
    if (!song.IsValid())
        return false;
    std::vector<std::string> found;
    if (!read_id3v2(song.Id3v2(false), &found) && !read_xiph(song.Xiph(false), &found))
        return false;
    *lines = std::move(found);
    return true;
}

} // namespace

TSongTags::Kind TSongTags::KindOf(const std::string& path)
{
    // Links are followed, and anything that is not a file is turned away before it is opened.
    if (format_of(path) == Format::Unknown || !BEntry(path.c_str(), true).IsFile())
        return Kind::None;
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen())
        return Kind::None;
    // The stream is open for reading only; the temporary OpenSong is gone before the stream is
    // destroyed.
    return OpenSong(format_of(path), &stream).Kind();
}

bool TSongTags::ReadLyrics(const std::string& path, std::vector<std::string>* lines)
{
    if (format_of(path) == Format::Unknown || !BEntry(path.c_str(), true).IsFile())
        return false;
    TagLib::FileStream stream(path.c_str(), true);
    return stream.isOpen() && Read(format_of(path), &stream, lines);
}

bool TSongTags::ReadLyrics(const std::string& name, std::string_view bytes,
    std::vector<std::string>* lines)
{
    // The same limit as for files on disk, checked before the bytes are copied into the stream.
    if (bytes.size() > size_t(kMaxSongSize))
        return false;
    TagLib::ByteVectorStream stream(vector_of(bytes));
    return Read(format_of(name), &stream, lines);
}

// Does all the tagging in memory and touches the disk last, so an error from the first two steps
// returns with the song unchanged.
status_t TSongTags::WriteLyrics(const std::string& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    status_t status = read_song(path, &bytes);
    if (status != B_OK)
        return status;
    status = WriteLyrics(path, &bytes, lines);
    if (status != B_OK)
        return status;
    return tovali::replace_file(path.c_str(), bytes);
}

status_t TSongTags::WriteLyrics(const std::string& name, std::string* bytes,
    const std::vector<std::string>& lines)
{
    // The stream works on its own copy, so the caller's bytes stay intact until the final
    // assignment.
    TagLib::ByteVectorStream stream(vector_of(*bytes));
    std::string audio;
    {
        // The inner scope closes the song before the stream's data is taken for the check.
        OpenSong song(format_of(name), &stream);
        // Must come before Save: this is the sound that the tagged result is compared with.
        audio = song.Kind() == Kind::None ? "" : song.Audio(*bytes);
        // A tag that claims more of the file than it holds would take the
        // sound with it when it is written again.
        if (song.Kind() != Kind::None && audio.empty())
            return B_BAD_DATA;
        switch (song.Kind()) {
        case Kind::None:
            return B_BAD_TYPE;
        case Kind::Id3v2: {
            // The version is settled before the frames are put in, because it decides both their
            // text encoding and the form they are saved in.
            TagLib::ID3v2::Version version = version_of(song.Id3v2(false));
            put_id3v2(song.Id3v2(true), version, lines);
            if (!song.Save(version))
                return B_IO_ERROR;
            break;
        }
        case Kind::XiphComment:
            // The last argument replaces the values already under this field instead of adding
            // another.
            song.Xiph(true)->addField(kLyricsField, utf8(lrc_lyrics(lines)), true);
            if (!song.Save(TagLib::ID3v2::v4))
                return B_IO_ERROR;
            break;
        }
    }
    // What is put in place must read back as the same kind of song with the
    // same sound.
    TagLib::ByteVector* written = stream.data();
    std::string result(written->data(), written->size());
    TagLib::ByteVectorStream check(vector_of(result));
    // Opened afresh because a longer tag shifts the sound: Audio has to find its new start before
    // the two can be compared.
    OpenSong reread(format_of(name), &check);
    // The kind is checked first, as Audio relies on a song that opened properly.
    if (reread.Kind() == Kind::None || reread.Audio(result) != audio)
        return B_BAD_DATA;
    *bytes = std::move(result);
    return B_OK;
}
