// The game's texts arrive as Shift-JIS bytes (code page 932). The tests write
// those bytes in hex, one character to a group, with the text beside them.
#include "platform/core/Core.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Spaces only separate characters; every two hex digits make one byte, so "8E63 41" gives 0x8E,
// 0x63, 0x41. A lone digit left at the end never reaches a pair and is dropped.
std::string FromHex(const char *hex) {
    std::string bytes;
    std::string pair;
    for (const char *p = hex; *p != '\0'; ++p) {
        if (*p == ' ') {
            continue;
        }
        pair += *p;
        if (pair.size() == 2) {
            // std::stoi reads the pair in base 16; casting to char keeps the byte, 0x82 included,
            // even where char is signed.
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    return bytes;
}

// One case: a label printed on failure, the Shift-JIS input in hex, and the UTF-8 it must become.
struct Conversion {
    const char *what;
    const char *shiftJisHex;
    const char *utf8;
};

void ExpectConversions(const Conversion *begin, const Conversion *end) {
    for (const Conversion *c = begin; c != end; ++c) {
        // The string FromHex returns lives until the end of this full expression, so its c_str()
        // stays valid for the whole call.
        EXPECT_EQ(plat::ShiftJisToUtf8(FromHex(c->shiftJisHex).c_str()), c->utf8) << c->what;
    }
}

TEST(ShiftJisToUtf8, ConvertsTheGameTexts) {
    const Conversion cases[] = {
        {"timer after formatting", "8E63 82E8 33 30 9562", "残り30秒"},
        {"scores line after formatting",
         "8D55 8C82 3A 31 32 20 9668 8CE4 3A 30 20 89F1 959C 3A 2D 33", "攻撃:12 防御:0 回復:-3"},
        {"shortfall advice", "8D55 8C82 82AA 91AB 82E8 82C8 82A2 82DD 82BD 82A2",
         "攻撃が足りないみたい"},
        {"praise ending in a full-width exclamation mark",
         "82C6 82C4 82E0 836E 815B 8368 82C8 82A2 82A2 9745 8ED2 82C9 82C8 82EA 82DC 82B5 82BD "
         "8149",
         "とてもハードないい勇者になれました！"},
        {"ASCII label", "48 41 52 44", "HARD"},
    };
    ExpectConversions(std::begin(cases), std::end(cases));
}

// Where code page 932 and the JIS standard part ways, the game means the
// Windows reading.
TEST(ShiftJisToUtf8, ReadsTheWindowsCodePage) {
    const Conversion cases[] = {
        {"0x5C is a backslash, not a yen sign", "61 5C 62", "a\\b"},
        {"0x8160 is a full-width tilde, not a wave dash", "8160", "～"},
        {"0x817C is a full-width hyphen-minus, not a minus sign", "817C", "－"},
        {"NEC row 13: circled one", "8740", "①"},
        {"half-width katakana", "B1", "ｱ"},
    };
    ExpectConversions(std::begin(cases), std::end(cases));
}

// Each bad byte becomes a single '?' and reading goes on from the next byte: in "81 20 78" the
// lead byte 0x81 cannot take 0x20, so it gives '?' and the 0x20 is still read as a space.
TEST(ShiftJisToUtf8, MarksUndecodableBytesAndReadsOn) {
    const Conversion cases[] = {
        {"byte that starts nothing", "41 80 42", "A?B"},
        {"unassigned single bytes", "A0 FD FF", "???"},
        {"lead byte whose trail cannot follow it", "81 20 78", "? x"},
        {"lead byte cut off at the end", "4F 4B 82", "OK?"},
        {"bad byte between two good characters", "8E63 FF 9562", "残?秒"},
    };
    ExpectConversions(std::begin(cases), std::end(cases));
}

TEST(ShiftJisToUtf8, EmptyAndNullGiveEmpty) {
    EXPECT_EQ(plat::ShiftJisToUtf8(""), "");
    // A null pointer is taken like an empty text rather than being read.
    EXPECT_EQ(plat::ShiftJisToUtf8(nullptr), "");
}

// Longer than one pass of the converter's output buffer.
TEST(ShiftJisToUtf8, ConvertsLongTextsWhole) {
    std::string shiftJis;
    std::string utf8;
    // Each round adds 3 bytes of Shift-JIS and 4 of UTF-8, as "残" takes three UTF-8 bytes, so 500
    // rounds are 1500 bytes in and 2000 out.
    for (int i = 0; i < 500; ++i) {
        shiftJis += FromHex("8E63 41");
        utf8 += "残A";
    }
    EXPECT_EQ(plat::ShiftJisToUtf8(shiftJis.c_str()), utf8);
}

} // namespace
