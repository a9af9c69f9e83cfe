/*
 * Turns the program's arguments into a CommandLine value and holds the help text. Parse goes
 * through the words once, left to right, and takes each as a flag, a song or an action that ends
 * the parsing. It prints nothing and leaves acting on the result to the caller.
 */
#include "host/CommandLine.h"

#include <cstring>

CommandLine CommandLine::Parse(int argc, const char* const* argv)
{
    CommandLine line;
    bool options = true;
    for (int i = 1; i < argc; i++) {
        const char* word = argv[i];
        // After "--" every word is a song, so "--demo -- --help" sets demo and adds a song named
        // "--help". A lone "-" and an empty word also count as songs.
        if (!options || word[0] != '-' || strcmp(word, "-") == 0) {
            line.songs.emplace_back(word);
        } else if (strcmp(word, "--") == 0) {
            options = false;
        } else if (strcmp(word, "--help") == 0 || strcmp(word, "-h") == 0) {
            // Returning at once lets the first such word decide: "--help --bad" asks for help,
            // while "--bad --help" is an error. Songs and flags read before it stay in the result.
            line.action = kHelp;
            return line;
        } else if (strcmp(word, "--version") == 0) {
            line.action = kVersion;
            return line;
        } else if (strcmp(word, "--demo") == 0) {
            line.demo = true;
        } else if (strcmp(word, "--new-instance") == 0) {
            line.newInstance = true;
        } else {
            line.action = kError;
            line.error = std::string("unknown option ") + word;
            return line;
        }
    }
    return line;
}

// This text is kept apart from the comparisons in Parse, so an option added or renamed there has
// to be changed here too.
std::string orbeat_usage()
{
    return "usage: orbeat [OPTION...] [SONG...]\n"
           "A small music player (WAV, FLAC, Ogg/Vorbis, MP3) with the Vorlane lyrics editor.\n"
           "The songs join the playlist and the first one plays. When the player already\n"
           "runs, the songs go to it and this command ends.\n"
           "\n"
           "Options:\n"
           "  --demo          play the demo song, whose lyrics the editor opens to time\n"
           "  --new-instance  start another player even when one already runs\n"
           "  -h, --help      print this help and exit\n"
           "  --version       print the version and exit\n"
           "  --              end the options: every later word is a song\n"
           "\n"
           "Environment:\n"
           "  ORBEAT_AUDIO=none      play without sound, in real time\n"
           "  ORBEAT_ADDON_PATH      folders separated by \":\" to load add-ons from, in\n"
           "                         place of the installed ones and the user's own\n"
           "  KIT_DISPLAY=headless   keep the windows in memory, without a desktop\n"
           "  KIT_X11_SHARED_MEMORY=0  send the windows' pixels over the X connection\n"
           "                         instead of through shared memory\n"
           "  DISPLAY                the X server the windows go to\n"
           "\n"
           "Add-ons are loaded from the installation's lib/orbeat/add-ons, then from\n"
           "$XDG_DATA_HOME/orbeat/add-ons (~/.local/share/orbeat/add-ons).\n";
}
