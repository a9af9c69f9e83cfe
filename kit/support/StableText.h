#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kit {

// A text that other threads may read while its owner changes it: every value
// it ever had stays allocated until the owner goes, so a pointer a reader got
// stays valid however often the text changes. A value set again reuses its
// earlier copy, so a text that flips between a few values stays small.
class StableText {
public:
    explicit StableText(const char* text = nullptr) { Set(text); }
    StableText(const StableText&) = delete;
    StableText& operator=(const StableText&) = delete;

    void Set(const char* text)
    {
        std::string value = text != nullptr ? text : "";
        std::lock_guard<std::mutex> lock(fLock);
        for (const auto& kept : fValues) {
            if (*kept == value) {
                fCurrent = kept.get();
                return;
            }
        }
        fValues.push_back(std::make_unique<std::string>(std::move(value)));
        fCurrent = fValues.back().get();
    }

    const char* Get() const
    {
        std::lock_guard<std::mutex> lock(fLock);
        return fCurrent->c_str();
    }

private:
    mutable std::mutex fLock;
    std::vector<std::unique_ptr<std::string>> fValues;
    const std::string* fCurrent = nullptr;
};

} // namespace kit
