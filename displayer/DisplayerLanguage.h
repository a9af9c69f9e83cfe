#pragma once

#include <map>
#include <string>

class TLLT;

// The Displayer's own language texts. The language choice ("LLTF") is shared
// with the editor by file name: a file of the same name lies in the folder
// "Language" beside each add-on, and an empty choice is each add-on's built-in
// language.

// The path of the Displayer's add-on file, or empty when it is not loaded.
std::string displayer_fname();

// The folder that holds the Displayer's language files.
std::string displayer_language_folder();

// The languages a user can choose, those of the Displayer's folder and of the
// editor's: language name -> the "LLTF" value that chooses it (a file name, or
// empty for the built-in language).
std::map<std::string, std::string> displayer_languages();

// The texts of the language langFile names ("LLTF"), over the English texts, so
// that a file that is missing or lacks a key still shows English.
TLLT load_displayer_language(const std::string& langFile);

// The last component of a "LLTF" value, which is what names a language.
std::string language_file_name(const std::string& langFile);
