/*
 * Builds a song whose voices start at known times. Each lyric line is spoken into one scratch WAV,
 * read back, cut to its first audible sample and mixed in at its tone's time over a quiet sine.
 * The clips come first because their files supply the sample rate from which the length, offsets
 * and tone are worked out. A line that cannot be spoken ends the work before either output is
 * opened.
 */
#include "host/SungDemo.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/DemoSong.h"
#include "host/WavFile.h"

extern char** environ;

namespace sung_demo {

namespace {

constexpr float kToneLevel = 0.03f;
constexpr double kToneHz = 220.0;
constexpr float kVoiceLevel = 0.8f;
// Quieter than this, a spoken clip's first samples are the silence before it.
constexpr float kVoiceStart = 0.02f;
constexpr int32 kTailMs = 1500;

// Runs espeak-ng, without a shell, to speak text into a WAV file.
bool speak(const std::string& espeak, const std::string& text, const std::string& path)
{
    std::vector<std::string> words = {espeak, "-v", "en", "-s", "150", "-p", "60", "-w", path,
        text};
    std::vector<char*> argv;
    // argv points into the strings of words, so words must stay unchanged until the spawn. Each
    // text is one argument, so quotes in a lyric need no escaping.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, espeak.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait; trying again reaps the child, so its WAV is read only after
    // it has ended.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The clip from its first sound on.
std::vector<float> voiced(const std::vector<float>& clip)
{
    // A clip that never reaches the threshold comes out empty and adds nothing to the mix.
    size_t first = 0;
    while (first < clip.size() && std::fabs(clip[first]) < kVoiceStart)
        first++;
    return std::vector<float>(clip.begin() + long(first), clip.end());
}

bool spoken_lines(const std::string& folder, const std::string& espeak, int32* rate,
    std::vector<std::vector<float>>* clips)
{
    std::string scratch = folder + "/.sung-line.wav";
    for (const std::string& line : demo_song::lines()) {
        std::vector<float> clip;
        if (!speak(espeak, line, scratch) || !wav_file::read(scratch, rate, &clip)) {
            fprintf(stderr, "sung demo: %s cannot speak \"%s\"\n", espeak.c_str(), line.c_str());
            unlink(scratch.c_str());
            return false;
        }
        clips->push_back(voiced(clip));
    }
    unlink(scratch.c_str());
    return true;
}

} // namespace

std::vector<int32> line_times()
{
    return demo_song::tone_times();
}

bool write(const std::string& folder, const std::string& espeak)
{
    int32 rate = 0;
    std::vector<std::vector<float>> clips;
    if (!spoken_lines(folder, espeak, &rate, &clips))
        return false;
    std::vector<int32> starts = line_times();
    // Widened before multiplying: 100000 ms at 22050 Hz would be 2205000000, beyond int32.
    size_t length = size_t(int64(demo_song::kLengthMs) * rate / 1000);
    for (size_t i = 0; i < clips.size(); i++) {
        size_t end = size_t(int64(starts[i]) * rate / 1000) + clips[i].size();
        // The tail after each voice also keeps every at + s of the mixing below inside song.
        length = std::max(length, end + size_t(int64(kTailMs) * rate / 1000));
    }
    std::vector<float> song(length);
    for (size_t i = 0; i < length; i++)
        song[i] = kToneLevel * float(std::sin(2 * M_PI * kToneHz * double(i) / rate));
    for (size_t i = 0; i < clips.size(); i++) {
        size_t at = size_t(int64(starts[i]) * rate / 1000);
        // A full-scale clip and the tone reach 0.83 together; overlapping clips add up, and the
        // WAV writer clips the excess.
        for (size_t s = 0; s < clips[i].size(); s++)
            song[at + s] += kVoiceLevel * clips[i][s];
    }
    std::ofstream lyrics(folder + "/" + kLyricsName, std::ios::binary | std::ios::trunc);
    for (const std::string& line : demo_song::lines())
        lyrics << line << "\n";
    return wav_file::write(folder + "/" + kFileName, rate, song) && bool(lyrics);
}

} // namespace sung_demo
