#pragma once

#include <string>
#include <support/SupportDefs.h>

class BMessage;
class BView;
class TLLT;

// The fields every common-preference message carries: the application that sent
// it and the item it concerns.
constexpr const char* kIAPSrcApp = "IAP:SrcApp";
constexpr const char* kIAPSrcItem = "IAP:SrcIAPItem";
// A change notice: broadcast to every running application of the maker.
constexpr uint32 kIAPChangeNotice = '_ipc';
// A control change, from an item's editing control to the window that shows it.
constexpr uint32 kIAPControlChange = 'ictc';

namespace tovali {

// One common preference shared by every application of the maker: its value in
// memory and in a file of its own, "<name>.arc" in the maker's "Shared" settings
// folder. The base does nothing itself and answers -1; items override what their
// kind of value needs. Values may be read on one thread while a change notice is
// applied on another, so items guard them.
class TIAPItem {
public:
    explicit TIAPItem(const std::string& name);
    virtual ~TIAPItem() = default;
    TIAPItem(const TIAPItem&) = delete;
    TIAPItem& operator=(const TIAPItem&) = delete;

    // Builds an item's editing view. The windowing library installs it, so that
    // this library holds no controls.
    using ViewMaker = status_t (*)(const TIAPItem& item, BView** view, bool useDefault);
    static void SetViewMaker(ViewMaker maker);

    // The editing view for the current value or, with useDefault, the default;
    // the caller owns it. -1 while no view maker is installed.
    virtual status_t MakeConfigurationView(BView** view, bool useDefault);
    // A change notice ('_ipc') for the current or the default value.
    virtual status_t GetValue(BMessage* notice, bool useDefault) const;
    // Takes the value from a change notice, keeps it and stores it.
    virtual status_t SetValue(const BMessage& notice);
    virtual status_t GetBool(bool* value, bool useDefault) const;
    virtual status_t SetBool(bool value);
    virtual status_t GetString(std::string* value, bool useDefault) const;
    virtual status_t SetString(const std::string& value);

    std::string Name() const { return fName; }
    const char* AppSignatureRef() const { return fAppSignature; }
    void SetAppSignatureRef(const char* signature) { fAppSignature = signature; }
    TLLT* LLTRef() const { return fLLT; }
    void SetLLTRef(TLLT* table) { fLLT = table; }

    // Adds "IAP:SrcApp" (this application) and "IAP:SrcIAPItem" (the name).
    void AddDefaultInfo(BMessage* message) const;
    // True when the notice names this application as its sender.
    bool IsFromThisApp(const BMessage& notice) const;

    // The item's file into message; the status of reading and unflattening it.
    status_t Load(BMessage* message) const;
    // The value stored under the item's name, or the default (with that call's
    // result) when the file or the field is missing or damaged.
    status_t LoadBool(bool* value) const;
    status_t LoadString(std::string* value) const;
    // Writes message with "IAP:SrcApp" as the item's whole new file; a failed
    // write leaves the earlier file as it was.
    status_t Save(BMessage message) const;
    status_t SaveBool(bool value) const;
    status_t SaveString(const std::string& value) const;

private:
    const char* fAppSignature = nullptr;
    std::string fName;
    TLLT* fLLT = nullptr;
};

} // namespace tovali
