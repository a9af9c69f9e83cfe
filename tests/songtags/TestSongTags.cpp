/*
 * Checks that writing lyrics into MP3, FLAC and Ogg songs changes the lyrics and nothing else.
 * Each format test encodes a song, adds foreign tags and an old lyric, takes a snapshot, calls
 * WriteLyrics, then compares the audio and the other tags with the snapshot and reads the lyrics
 * back. The audio is cut out by small parsers here that work on the raw bytes, so that check
 * doesn't lean on the tag library. A last test feeds in songs that must be refused and expects
 * their bytes unchanged.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/synchronizedlyricsframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>
#include <support/Errors.h>

#include "EncodedSong.h"
#include "songtags/SongTags.h"

namespace {

using Lines = std::vector<std::string>;

// Covers three cases: a line with word times, a line with no time, and a line with only a start
// time. The last field of a time is hundredths, so 00:01:20 is 1200 ms.
const Lines kLyrics = {
    "[00:00:50]<00:00:50>歌 <00:01:20>two words",
    "an untimed line",
    "[00:02:00]whole line",
};

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The test's own home, so that no other test program meets its songs.
std::filesystem::path test_folder()
{
    return std::filesystem::path(getenv("HOME"));
}

std::string encode(const std::string& leaf, const char* encoder)
{
    return test::encode_song((test_folder() / leaf).string(), encoder);
}

// Other tags a tagger left, so that keeping them shows.
void tag_mp3(const std::string& path, TagLib::ID3v2::Version version)
{
    TagLib::MPEG::File file(path.c_str());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(true);
    tag->setTitle("Title");
    tag->setArtist(TagLib::String("アーティスト", TagLib::String::UTF8));
    tag->setAlbum("Album");
    // addFrame hands the frame to the tag, which deletes it, so neither frame is freed here.
    auto* custom = new TagLib::ID3v2::UserTextIdentificationFrame();
    custom->setDescription("MOOD");
    custom->setText("calm");
    tag->addFrame(custom);
    auto* oldLyrics = new TagLib::ID3v2::UnsynchronizedLyricsFrame();
    oldLyrics->setText("old lyrics");
    tag->addFrame(oldLyrics);
    // StripNone leaves other kinds of tag in the file alone, and the version decides whether
    // ID3v2.3 or ID3v2.4 is written.
    ASSERT_TRUE(file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, version));
}

void tag_xiph(TagLib::File* file, TagLib::Ogg::XiphComment* comment)
{
    comment->setTitle("Title");
    comment->setArtist(TagLib::String("アーティスト", TagLib::String::UTF8));
    comment->addField("MOOD", "calm");
    comment->addField("LYRICS", "old lyrics");
    ASSERT_TRUE(file->save());
}

// Every ID3v2 frame but the lyrics ones, as the tag library renders it.
std::vector<TagLib::ByteVector> other_frames(const std::string& path)
{
    // The frames are kept in tag order, so comparing two results also catches a reordering. The
    // file must have an ID3v2 tag.
    TagLib::MPEG::File file(path.c_str());
    std::vector<TagLib::ByteVector> frames;
    for (TagLib::ID3v2::Frame* frame : file.ID3v2Tag()->frameList()) {
        if (frame->frameID() != "SYLT" && frame->frameID() != "USLT")
            frames.push_back(frame->render());
    }
    return frames;
}

TagLib::PropertyMap other_properties(TagLib::File& file)
{
    TagLib::PropertyMap properties = file.properties();
    properties.erase("LYRICS");
    return properties;
}

// The MP3 file past its ID3v2 tag: the audio frames (and any tag at the end).
std::string mp3_audio(const std::string& bytes)
{
    // A file without a whole ten-byte ID3v2 header counts as audio from its first byte.
    if (bytes.size() < 10 || bytes.compare(0, 3, "ID3") != 0)
        return bytes;
    auto at = [&](size_t i) { return size_t(uint8(bytes[i])); };
    // The tag size has seven bits in each of four bytes, highest first, and leaves out the header.
    // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257, so the audio starts at 267, or at 277 when
    // flag 0x10 announces a ten-byte footer.
    size_t size = (at(6) << 21) | (at(7) << 14) | (at(8) << 7) | at(9);
    return bytes.substr(10 + size + ((at(5) & 0x10) != 0 ? 10 : 0));
}

// The FLAC file past its metadata blocks: the audio frames.
std::string flac_audio(const std::string& bytes)
{
    // The marker is searched for rather than expected at offset 0, so bytes in front of it, such
    // as an ID3v2 tag, are skipped too.
    size_t at = bytes.find("fLaC");
    if (at == std::string::npos)
        return "";
    at += 4;
    bool last = false;
    while (!last && at + 4 <= bytes.size()) {
        last = (uint8(bytes[at]) & 0x80) != 0;
        // A block header is one byte, whose top bit marks the last block, and a 24-bit big-endian
        // length. Length bytes 0, 0, 34 move on by 4 + 34 = 38 bytes.
        size_t length = (size_t(uint8(bytes[at + 1])) << 16) | (size_t(uint8(bytes[at + 2])) << 8)
            | uint8(bytes[at + 3]);
        at += 4 + length;
    }
    // A block length can run past the end, and substr throws for a start beyond the size, so the
    // start is capped and the result is then empty.
    return bytes.substr(std::min(at, bytes.size()));
}

// The packets of an Ogg stream, from its pages.
std::vector<std::string> ogg_packets(const std::string& bytes)
{
    // The last element is the packet still being filled. It lives outside the page loop, so a
    // packet that continues on the next page is joined up.
    std::vector<std::string> packets(1);
    size_t at = 0;
    while (at + 27 <= bytes.size() && bytes.compare(at, 4, "OggS") == 0) {
        size_t segments = uint8(bytes[at + 26]);
        size_t data = at + 27 + segments;
        for (size_t i = 0; i < segments && data <= bytes.size(); i++) {
            // A segment of 255 bytes means that the packet goes on, and a shorter one ends it. A
            // 300-byte packet is laced as 255, 45, and one of exactly 255 bytes as 255, 0.
            size_t lace = uint8(bytes[at + 27 + i]);
            packets.back() += bytes.substr(data, lace);
            data += lace;
            if (lace < 255)
                packets.emplace_back();
        }
        at = data;
    }
    // Ending a packet opens the next one at once, so a complete stream leaves an empty element
    // behind.
    if (packets.back().empty())
        packets.pop_back();
    return packets;
}

Lines read_back(const std::string& path)
{
    Lines lines;
    EXPECT_TRUE(TSongTags::ReadLyrics(path, &lines)) << path;
    return lines;
}

} // namespace

TEST(SongTags, Mp3GetsSyncedAndPlainLyricsInPlaceOfItsOwnAndKeepsItsAudioAndOtherTags)
{
    // Both tag versions are run, each on its own file, because the rewritten tag must keep the
    // version it had.
    for (TagLib::ID3v2::Version version : {TagLib::ID3v2::v3, TagLib::ID3v2::v4}) {
        std::string path = encode("song" + std::to_string(int(version)) + ".mp3", "lamemp3enc");
        tag_mp3(path, version);
        ASSERT_EQ(TSongTags::KindOf(path), TSongTags::Kind::Id3v2);
        EXPECT_EQ(read_back(path), Lines{"old lyrics"});
        std::string before = read_file(path);
        std::vector<TagLib::ByteVector> frames = other_frames(path);

        ASSERT_EQ(TSongTags::WriteLyrics(path, kLyrics), B_OK);
        std::string after = read_file(path);
        EXPECT_EQ(mp3_audio(after), mp3_audio(before));
        EXPECT_EQ(other_frames(path), frames);

        TagLib::MPEG::File file(path.c_str());
        EXPECT_EQ(file.ID3v2Tag()->header()->majorVersion(), unsigned(version));
        TagLib::ID3v2::FrameList synced = file.ID3v2Tag()->frameList("SYLT");
        ASSERT_EQ(synced.size(), 1u);
        auto* sylt = dynamic_cast<TagLib::ID3v2::SynchronizedLyricsFrame*>(synced.front());
        ASSERT_NE(sylt, nullptr);
        std::vector<std::pair<unsigned, std::string>> entries;
        // Entry times are in milliseconds. A newline at the front of an entry's text starts a new
        // line, the space between words goes with the later word, and the untimed line has no
        // entry at all.
        for (const auto& entry : sylt->synchedText())
            entries.emplace_back(entry.time, entry.text.to8Bit(true));
        EXPECT_EQ(entries, (std::vector<std::pair<unsigned, std::string>>{
                               {500, "歌"}, {1200, " two words"}, {2000, "\nwhole line"}}));
        TagLib::ID3v2::FrameList plain = file.ID3v2Tag()->frameList("USLT");
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_EQ(plain.front()->toString().to8Bit(true), "歌 two words\nan untimed line\nwhole line");
        // The untimed line is missing here although the plain frame holds it, which shows that the
        // synced frame is the one read when both exist.
        EXPECT_EQ(read_back(path),
            (Lines{"[00:00:50]<00:00:50>歌 <00:01:20>two words", "[00:02:00]whole line"}));
    }
}

TEST(SongTags, FlacAndOggGetTheLrcFormInTheirLyricsCommentAndKeepTheirAudioAndOtherTags)
{
    const std::string lrc = "[00:00.50]<00:00.50>歌 <00:01.20>two words\nan untimed line\n[00:02.00]whole line";
    {
        std::string path = encode("song.flac", "flacenc");
        {
            TagLib::FLAC::File file(path.c_str());
            tag_xiph(&file, file.xiphComment(true));
        }
        ASSERT_EQ(TSongTags::KindOf(path), TSongTags::Kind::XiphComment);
        std::string before = read_file(path);
        TagLib::FLAC::File old(path.c_str());
        TagLib::PropertyMap others = other_properties(old);

        ASSERT_EQ(TSongTags::WriteLyrics(path, kLyrics), B_OK);
        EXPECT_EQ(flac_audio(read_file(path)), flac_audio(before));
        TagLib::FLAC::File file(path.c_str());
        EXPECT_EQ(other_properties(file), others);
        // Joining with a bar would expose a second LYRICS value, so this also proves that the old
        // lyric was replaced and not added to.
        EXPECT_EQ(file.xiphComment()->fieldListMap()["LYRICS"].toString("|").to8Bit(true), lrc);
        EXPECT_EQ(read_back(path), (Lines{"[00:00.50]<00:00.50>歌 <00:01.20>two words", "an untimed line", "[00:02.00]whole line"}));
    }
    {
        std::string path = encode("song.ogg", "vorbisenc ! oggmux");
        {
            TagLib::Ogg::Vorbis::File file(path.c_str());
            tag_xiph(&file, file.tag());
        }
        ASSERT_EQ(TSongTags::KindOf(path), TSongTags::Kind::XiphComment);
        std::vector<std::string> before = ogg_packets(read_file(path));
        TagLib::Ogg::Vorbis::File old(path.c_str());
        TagLib::PropertyMap others = other_properties(old);

        ASSERT_EQ(TSongTags::WriteLyrics(path, kLyrics), B_OK);
        std::vector<std::string> after = ogg_packets(read_file(path));
        // Packets are compared rather than pages, because a comment of another length can move the
        // page boundaries. Equal counts also keep the index below in range for both lists.
        ASSERT_EQ(after.size(), before.size());
        // Every packet but the comment header's is the same, byte for byte.
        for (size_t i = 0; i < before.size(); i++) {
            // Packet 1 is the Vorbis comment header, the second of the three headers before the
            // audio.
            if (i != 1) {
                EXPECT_EQ(after[i], before[i]) << "packet " << i;
            }
        }
        TagLib::Ogg::Vorbis::File file(path.c_str());
        EXPECT_EQ(other_properties(file), others);
        EXPECT_EQ(file.tag()->fieldListMap()["LYRICS"].toString("|").to8Bit(true), lrc);
    }
}

TEST(SongTags, ASongThatCannotHoldTagsOrHasDamagedOnesIsLeftAsItWas)
{
    std::string wav = encode("song.wav", "wavenc");
    std::string mp3 = encode("damaged.mp3", "lamemp3enc");
    tag_mp3(mp3, TagLib::ID3v2::v4);
    std::string bytes = read_file(mp3);
    // A tag whose size runs far past the file's end, and then one cut short.
    std::string damaged = bytes;
    // This is the highest size byte, so the tag now claims at least 127 * 2097152 = 266338304
    // bytes.
    damaged[6] = 0x7f;
    // What stays is the ten-byte header and the first 30 bytes of the tag.
    std::string cut = bytes.substr(0, 40);
    // The RIFF case passes its length of 20 because the literal holds zero bytes that would
    // otherwise end the string early. Its data chunk claims far more bytes than follow.
    const struct {
        std::string path;
        std::string bytes;
    } kCases[] = {
        {wav, read_file(wav)},
        {mp3, damaged},
        {wav, std::string("RIFF\x10\0\0\0WAVEdata\xff\xff\xff\x7f", 20)},
        {mp3, cut},
        {(test_folder() / "text.ogg").string(), "not an Ogg file"},
    };
    for (const auto& c : kCases) {
        write_file(c.path, c.bytes);
        Lines lines;
        // The result is ignored, since a damaged song may or may not yield lines. The byte
        // comparison below covers this read as well as the write.
        TSongTags::ReadLyrics(c.path, &lines);
        EXPECT_NE(TSongTags::WriteLyrics(c.path, kLyrics), B_OK) << c.path;
        EXPECT_EQ(read_file(c.path), c.bytes) << c.path;
    }
    EXPECT_EQ(TSongTags::KindOf(wav), TSongTags::Kind::None);
    EXPECT_EQ(TSongTags::WriteLyrics(wav, kLyrics), B_BAD_TYPE);
    EXPECT_EQ(TSongTags::KindOf("/no/such/song.mp3"), TSongTags::Kind::None);
    EXPECT_NE(TSongTags::WriteLyrics("/no/such/song.mp3", kLyrics), B_OK);
}
