#pragma once

#include <map>
#include <string>
#include <support/SupportDefs.h>

class BResources;
class TIniFile;

// A language text table: every user-visible text looked up by key. Loading a
// language file adds its texts and replaces texts of the same key, so a table
// loaded from two files holds the second's texts over the first's.
class TLLT {
public:
    TLLT() = default;

    // The language stored as the 'CSTR' resource with that id, in the given
    // resources or, for null, in the resources of the file that holds this code.
    status_t Load(BResources* resources, int32 id);
    status_t Load(const char* path);
    status_t Load(TIniFile* ini);

    // The key's text, or "! ERROR !" when the table lacks the key. The pointer
    // stays valid until the table is next loaded into, assigned or destroyed.
    const char* Text(const char* key) const;

    // While on, Text of a missing key first shows it in an alert and waits
    // until the alert is closed.
    void SET_SHOW_DB_INFO(bool on) { fShowDebugInfo = on; }
    // Shows that alert. The windowing library installs it, so that this library
    // holds no window; without it a missing key shows nothing.
    using MissingKeyAlert = void (*)(const char* key);
    static void SetMissingKeyAlert(MissingKeyAlert alert);
    std::string LanguageName() const { return fLanguageName; }
    std::string Writer() const { return fWriter; }
    std::string SpecialThanks() const { return fSpecialThanks; }
    const std::map<std::string, std::string>* TextMap() const { return &fTextMap; }

    // Replaces every occurrence of from in text by to, searching on after each
    // inserted text. For an escape "#x" other than "##", an occurrence counts only
    // when an even number of "#" stands right before it, so "##" keeps its meaning
    // of a literal "#".
    static void Decode(std::string* text, const char* from, const char* to);

private:
    void ExpandReferences();

    bool fShowDebugInfo = false;
    std::map<std::string, std::string> fTextMap;
    std::string fLanguageName;
    std::string fSpecialThanks;
    std::string fWriter;
};

namespace tovali {

// Adds, for every language file in folder that loads and for the built-in
// language, an entry from the language name to the file's full path (the empty
// string for the built-in language).
void get_lang_files(const char* folder, std::map<std::string, std::string>* out);

} // namespace tovali
