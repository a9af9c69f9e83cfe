#pragma once

#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <support/SupportDefs.h>

// Lines of text held compactly: the bytes of every line in one block, and per
// line one word that says where its bytes lie. A million short lines cost
// their bytes and eight more each, where a string per line costs its object
// and a heap block of its own. A line changed in place keeps its bytes where
// they fit; otherwise its new bytes go to the end of the block, and the block
// is packed again once more of it lies unused than in use.
class TLineStore {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TLineStore* store, size_t index) : fStore(store), fIndex(index) {}
        std::string_view operator*() const { return (*fStore)[fIndex]; }
        std::string_view operator[](difference_type n) const { return (*fStore)[size_t(difference_type(fIndex) + n)]; }
        const_iterator& operator++() { ++fIndex; return *this; }
        const_iterator operator++(int) { const_iterator was = *this; ++fIndex; return was; }
        const_iterator& operator--() { --fIndex; return *this; }
        const_iterator operator--(int) { const_iterator was = *this; --fIndex; return was; }
        const_iterator& operator+=(difference_type n) { fIndex = size_t(difference_type(fIndex) + n); return *this; }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        const_iterator operator+(difference_type n) const { const_iterator at = *this; return at += n; }
        friend const_iterator operator+(difference_type n, const_iterator at) { return at += n; }
        const_iterator operator-(difference_type n) const { const_iterator at = *this; return at -= n; }
        difference_type operator-(const const_iterator& other) const
        {
            return difference_type(fIndex) - difference_type(other.fIndex);
        }
        bool operator==(const const_iterator& other) const { return fIndex == other.fIndex; }
        auto operator<=>(const const_iterator& other) const { return fIndex <=> other.fIndex; }

    private:
        const TLineStore* fStore = nullptr;
        size_t fIndex = 0;
    };

    TLineStore() = default;
    TLineStore(std::initializer_list<std::string_view> lines);
    explicit TLineStore(const std::vector<std::string>& lines);
    TLineStore(const TLineStore& other);
    TLineStore& operator=(const TLineStore& other);
    TLineStore(TLineStore&& other) noexcept;
    TLineStore& operator=(TLineStore&& other) noexcept;
    ~TLineStore() = default;

    size_t size() const { return fSpans.size(); }
    bool empty() const { return fSpans.empty(); }
    std::string_view operator[](size_t index) const;
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    void clear();
    // Room for this many lines and bytes more, so that a load of a known size
    // is not moved as it grows.
    void reserve(size_t lines, size_t bytes);
    void push_back(std::string_view line);
    void emplace_back(const char* from, const char* to) { push_back(std::string_view(from, size_t(to - from))); }
    void Set(size_t index, std::string_view line);
    // Lines [first, first + count) replaced by lines; the lines that stay as
    // they were are not written again.
    void Replace(size_t first, size_t count, const std::vector<std::string>& lines);
    void Erase(size_t first, size_t count);

    std::vector<std::string> ToVector() const;

    friend bool operator==(const TLineStore& a, const TLineStore& b);
    friend bool operator==(const TLineStore& a, const std::vector<std::string>& b);

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    // Where a line's bytes lie: their start and length packed in one word.
    // A line too long for the length's bits holds its length in the eight
    // bytes before its text.
    static uint64 Pack(size_t start, size_t length);
    std::pair<size_t, size_t> Unpack(uint64 span) const;
    // The bytes the line takes in the block, its length word included.
    size_t Footprint(uint64 span) const;
    uint64 Append(std::string_view line);
    void Grow(size_t needed);
    void Forget(uint64 span);
    void PackIfWasteful();

    std::unique_ptr<char, FreeBytes> fBytes;
    size_t fUsed = 0;
    size_t fCapacity = 0;
    // Bytes the lines take in the block; what else is used is waste.
    size_t fLive = 0;
    std::vector<uint64> fSpans;
};
