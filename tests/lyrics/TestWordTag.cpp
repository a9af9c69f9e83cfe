#include "lyrics/WordTag.h"

#include <gtest/gtest.h>

namespace {

// The words of a line as text, a timed word led by its time in milliseconds.
std::vector<std::string> shown(const std::string& line)
{
    std::vector<std::string> words;
    for (const TLineWord& word : line_words(line)) {
        std::string text = line.substr(word.from, word.to - word.from);
        words.push_back(word.timed ? std::to_string(word.tag.time) + ":" + text : text);
    }
    return words;
}

// The timed words of a text, each as (time)text|.
std::string described(const std::string& text)
{
    std::string result;
    for (const TTimedWord& word : read_timed_words(text))
        result += "(" + std::to_string(word.time) + ")" + word.text + "|";
    return result;
}

} // namespace

TEST(WordTag, WordsPartAtSpacesAndAtEveryCharacterOfTextWithoutThem)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } const cases[] = {
        {"[00:12:34]Twinkle twinkle  little star", {"Twinkle", "twinkle", "little", "star"}},
        {"  Hello,\tworld!  ", {"Hello,", "world!"}},
        // Japanese and Chinese without spaces: one word a character, closing
        // punctuation and small kana staying with the one before.
        {"きらきら光る", {"き", "ら", "き", "ら", "光", "る"}},
        {"しゃしん、「夢」。", {"しゃ", "し", "ん、", "「夢」。"}},
        {"一闪一闪亮晶晶", {"一", "闪", "一", "闪", "亮", "晶", "晶"}},
        {"お空の　星よ", {"お", "空", "の", "星", "よ"}},
        // Mixed: a Latin word stays whole beside the characters around it.
        {"I love 東京 Tower", {"I", "love", "東", "京", "Tower"}},
        {"愛してるbaby", {"愛", "し", "て", "る", "baby"}},
        // The head is no word; a bracketed head that is no tag is.
        {"[ti:Title]", {}},
        {"[ab] x", {"[ab]", "x"}},
        {"", {}},
        // Bytes that are no UTF-8 are characters of a word like any other.
        {"\xff\xfe ok", {"\xff", "\xfe", "ok"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.line), c.words) << c.line;
}

TEST(WordTag, TagsTimeTheWordAfterThemAndStartAWordOfTheirOwn)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    } const cases[] = {
        {"[00:12.34]<00:12.34>first <00:13.00>second third",
            {"12340:first", "13000:second", "third"}},
        // Either separator, two or three fraction digits.
        {"<01:02:03>a <01:02.345>b <01:02:345>c", {"62030:a", "62345:b", "62345:c"}},
        // A tag before the space still times the word after it.
        {"<00:01.00> word", {"1000:word"}},
        // Syllables timed one by one inside a word are words of their own.
        {"<00:01.00>twin<00:01.50>kle", {"1000:twin", "1500:kle"}},
        {"<00:01.00>き<00:01.20>ら", {"1000:き", "1200:ら"}},
        // What only looks like a tag is text.
        {"<3 <0:01.00>x <00:01.0>y <00:01.00 z", {"<3", "<0:01.00>x", "<00:01.0>y", "<00:01.00", "z"}},
        // An end time after the last word times no word.
        {"<00:01.00>end <00:02.00>", {"1000:end"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.line), c.words) << c.line;
    EXPECT_EQ(word_tags("<00:01.00>end <00:02.00>").size(), 2u);
}

TEST(WordTag, TimedWordsCutTheTextAtItsTagsAndKeepEveryOtherByte)
{
    const struct {
        const char* text;
        const char* words;
        bool tagged;
    } kCases[] = {
        {"<00:01.00>first <00:02.50>second", "(1000)first |(2500)second|", true},
        {"<00:01:00>a<00:01:20>b", "(1000)a|(1200)b|", true},
        {"<01:02.345>x", "(62345)x|", true},
        {"lead <00:01.00>word", "(-1)lead |(1000)word|", true},
        {"<00:01.00>end <00:02.00>", "(1000)end |(2000)|", true},
        // What only looks like a tag is text of the word before it.
        {"a < b <0:01.00>c <00:01.0>d <00:07>e <00:01.00",
            "(-1)a < b <0:01.00>c <00:01.0>d <00:07>e <00:01.00|", false},
        {"", "", false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(described(c.text), c.words) << c.text;
        EXPECT_EQ(has_word_tags(c.text), c.tagged) << c.text;
    }
}

TEST(WordTag, NewTagsHaveADotAndHundredthsAndMovedOnesKeepTheirForm)
{
    EXPECT_EQ(word_tag_text(83456), "<01:23.45>");
    EXPECT_EQ(word_tag_text(-5), "<00:00.00>");
    EXPECT_EQ(word_tag_text(7200000), "<99:59.99>");
    EXPECT_EQ(word_tag_text(83456, ':'), "<01:23:45>");

    std::string line = "[00:01:00]<00:01:00>a <00:02.345>b <99:59.99>c";
    EXPECT_TRUE(shift_word_tags(&line, 1230));
    EXPECT_EQ(line, "[00:01:00]<00:02:23>a <00:03.575>b <99:59.99>c");
    EXPECT_TRUE(shift_word_tags(&line, -3000));
    EXPECT_EQ(line, "[00:01:00]<00:00:00>a <00:00.575>b <99:56.99>c");

    EXPECT_TRUE(remove_word_tags(&line));
    EXPECT_EQ(line, "[00:01:00]a b c");
    EXPECT_FALSE(remove_word_tags(&line));
}

TEST(WordTag, TheLineHeadIsWhatCountsAsItsTag)
{
    EXPECT_EQ(line_head_length("[01:23:45]x"), 10u);
    EXPECT_EQ(line_head_length("[01:23]x"), 7u);
    EXPECT_EQ(line_head_length("[ti:Title]"), 10u);
    EXPECT_EQ(line_head_length("[ab] x"), 0u);
    EXPECT_EQ(line_head_length("x [01:23]"), 0u);
    // A word tag inside a head is part of the head, not a word's.
    EXPECT_TRUE(word_tags("[<00:01.00>]x").empty());
}
