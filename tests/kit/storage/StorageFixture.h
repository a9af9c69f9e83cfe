/*
 * Gives each test an empty folder and plain stream helpers, so file contents can be set up and
 * checked without the kit's own classes. SetUp fills fRoot, which At needs.
 */
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/TempHome.h"

// Every test works in a fresh folder of its own temporary home.
class StorageTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string root = test::temp_root() + "/work";
        ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
        // Tests compare kit paths with At's, so links in the root are resolved first. realpath
        // allocates the result, hence the free.
        char* canonical = realpath(root.c_str(), nullptr);
        ASSERT_NE(canonical, nullptr);
        fRoot = canonical;
        free(canonical);
    }

    std::string At(const std::string& relative) const { return fRoot + "/" + relative; }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        ASSERT_TRUE(out.good()) << path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string fRoot;
};
