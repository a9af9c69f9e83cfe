#pragma once

#include <support/SupportDefs.h>
#include <storage/MimeType.h>
#include <storage/StorageDefs.h>

class BBitmap;
class BNode;

constexpr int32 B_MIME_TYPE_LENGTH = B_ATTR_NAME_LENGTH - 15;

// The type of a node: its MIME type, kept in the "user.mime_type" extended
// attribute as other desktop programs keep it. A node without a type answers
// B_ENTRY_NOT_FOUND; a file system without user attributes B_UNSUPPORTED.
class BNodeInfo {
public:
    BNodeInfo() = default;
    explicit BNodeInfo(BNode* node);
    ~BNodeInfo() = default;

    status_t SetTo(BNode* node);
    status_t InitCheck() const { return fStatus; }

    // type must hold B_MIME_TYPE_LENGTH bytes.
    status_t GetType(char* type) const;
    // A null or empty type removes the node's type.
    status_t SetType(const char* type);
    // The large icon of a program or add-on file, from its icon resource; see
    // BMimeType::GetIcon.
    status_t GetIcon(BBitmap* icon, icon_size size = B_LARGE_ICON) const;

private:
    BNode* fNode = nullptr;
    status_t fStatus = B_NO_INIT;
};
