/*
 * Finds a section of an ELF file by name and copies its bytes out. read_elf_section checks the
 * identification bytes and picks the 32-bit or 64-bit header types, with which read_with locates
 * the name table, walks the section headers and reads the match. The reads go through
 * read_exactly, which keeps them within the file size taken at the start.
 */
#include <storage/ElfSection.h>

#include <cstring>
#include <elf.h>
#include <support/DataIO.h>

namespace kit {

namespace {

// Compares size with what is left after offset instead of adding the two, since the sum of large
// values could wrap around. In a file of 100 bytes, offset 90 allows a size of 10 but not 11. A
// short read also fails.
bool read_exactly(BPositionIO* file, uint64 offset, void* buffer, size_t size, off_t fileSize)
{
    if (offset > uint64(fileSize) || size > uint64(fileSize) - offset)
        return false;
    return file->ReadAt(off_t(offset), buffer, size) == ssize_t(size);
}

// The parts of the ELF header and section headers this reader needs, in either
// class.
struct SectionHeader {
    uint32 name;
    uint32 type;
    uint64 offset;
    uint64 size;
    uint32 link;
};

template <typename Ehdr, typename Shdr>
status_t read_with(BPositionIO* file, off_t fileSize, const char* wanted, size_t maxSize,
    std::vector<char>* bytes)
{
    Ehdr header;
    if (!read_exactly(file, 0, &header, sizeof(header), fileSize))
        return B_BAD_DATA;
    // An ELF file may have no section table at all, so this counts as a missing section and not as
    // bad data.
    if (header.e_shoff == 0)
        return B_NAME_NOT_FOUND;
    // The headers are read in steps of sizeof(Shdr), so any other entry size would misplace those
    // after the first.
    if (header.e_shentsize != sizeof(Shdr))
        return B_BAD_DATA;
    auto section = [&](uint64 index, SectionHeader* out) {
        Shdr raw;
        if (!read_exactly(file, header.e_shoff + index * sizeof(Shdr), &raw, sizeof(raw), fileSize))
            return false;
        *out = {raw.sh_name, raw.sh_type, raw.sh_offset, raw.sh_size, raw.sh_link};
        return true;
    };
    // Files with very many sections keep their count and the index of the name
    // table in the first section header.
    SectionHeader first;
    if (!section(0, &first))
        return B_BAD_DATA;
    uint64 count = header.e_shnum != 0 ? header.e_shnum : first.size;
    uint64 namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.link;
    // Limits the walk to as many headers as the file could hold: 6400 bytes have room for at most
    // 100 of the 64-byte kind.
    if (count == 0 || count > uint64(fileSize) / sizeof(Shdr) || namesIndex >= count)
        return B_BAD_DATA;
    SectionHeader names;
    if (!section(namesIndex, &names) || names.type != SHT_STRTAB)
        return B_BAD_DATA;
    // Counts the ending zero too, so that only whole names match: .text is not found in .text.hot.
    size_t wantedLength = std::strlen(wanted) + 1;
    // Header 0 is reserved and describes no real section, so the search starts at 1.
    for (uint64 index = 1; index < count; index++) {
        SectionHeader candidate;
        if (!section(index, &candidate))
            return B_BAD_DATA;
        if (candidate.name >= names.size || names.size - candidate.name < wantedLength)
            continue;
        char name[64];
        if (wantedLength > sizeof(name)
            || !read_exactly(file, names.offset + candidate.name, name, wantedLength, fileSize))
            return B_BAD_DATA;
        if (std::memcmp(name, wanted, wantedLength) != 0)
            continue;
        // A SHT_NOBITS section has no bytes in the file to read. The size is checked before the
        // resize, so the file cannot ask for more memory than maxSize.
        if (candidate.type == SHT_NOBITS || candidate.size > maxSize)
            return B_BAD_DATA;
        bytes->resize(size_t(candidate.size));
        if (!read_exactly(file, candidate.offset, bytes->data(), bytes->size(), fileSize)) {
            bytes->clear();
            return B_BAD_DATA;
        }
        return B_OK;
    }
    return B_NAME_NOT_FOUND;
}

} // namespace

status_t read_elf_section(BPositionIO* file, const char* name, size_t maxSize,
    std::vector<char>* bytes)
{
    off_t fileSize = 0;
    unsigned char ident[EI_NIDENT];
    if (file == nullptr || name == nullptr || bytes == nullptr || file->GetSize(&fileSize) != B_OK)
        return B_BAD_VALUE;
    if (!read_exactly(file, 0, ident, sizeof(ident), fileSize)
        || std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
        return B_BAD_DATA;
    if (ident[EI_CLASS] == ELFCLASS64)
        return read_with<Elf64_Ehdr, Elf64_Shdr>(file, fileSize, name, maxSize, bytes);
    if (ident[EI_CLASS] == ELFCLASS32)
        return read_with<Elf32_Ehdr, Elf32_Shdr>(file, fileSize, name, maxSize, bytes);
    return B_BAD_DATA;
}

} // namespace kit
