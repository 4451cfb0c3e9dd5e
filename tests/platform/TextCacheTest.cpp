/*
 * Tests CTextCache, a bounded map from font, colour and text to a texture and its size. The tests
 * use fake texture pointers and a destroy callback that records each texture the cache frees. They
 * check that lookups match all three key parts and that a full cache drops the entry least
 * recently inserted or found. They also check that replacing, Clear and destruction free textures,
 * and that even capacity 0 keeps the newest entry. SetUp clears gDestroyed, so each test sees only
 * its own frees.
 */
#include "platform/text/TextCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Stand-in textures: numbers the cache hands back but never looks into.
std::vector<SDL_Texture *> gDestroyed;

void RecordDestroy(SDL_Texture *texture) { gDestroyed.push_back(texture); }

// These are integers cast to pointers and never dereferenced, so any distinct value can serve as a
// texture.
SDL_Texture *FakeTexture(std::uintptr_t n) { return reinterpret_cast<SDL_Texture *>(n); }

class TextCacheTest : public testing::Test {
protected:
    void SetUp() override { gDestroyed.clear(); }
};

TEST_F(TextCacheTest, FindsOnlyTheSameFontColourAndText) {
    plat::CTextCache cache(8, RecordDestroy);
    const plat::CTextCache::Key key{1, 0xFFFFFF, "HARD"};
    cache.Insert(key, {FakeTexture(1), 40, 16});

    const plat::CTextCache::Entry *hit = cache.Find(key);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->texture, FakeTexture(1));
    EXPECT_EQ(hit->width, 40);
    EXPECT_EQ(hit->height, 16);

    // Each miss differs from the key in one part only; the text misses include a prefix and an
    // empty string.
    const plat::CTextCache::Key misses[] = {
        {2, 0xFFFFFF, "HARD"},
        {1, 0xFF0000, "HARD"},
        {1, 0xFFFFFF, "HAR"},
        {1, 0xFFFFFF, ""},
    };
    for (const plat::CTextCache::Key &miss : misses) {
        EXPECT_EQ(cache.Find(miss), nullptr) << miss.font << " " << miss.colour << " " << miss.text;
    }
    EXPECT_TRUE(gDestroyed.empty());
}

TEST_F(TextCacheTest, WhenFullLetsGoOfTheTextDrawnLongestAgo) {
    plat::CTextCache cache(3, RecordDestroy);
    cache.Insert({1, 0, "a"}, {FakeTexture(1), 1, 1});
    cache.Insert({1, 0, "b"}, {FakeTexture(2), 1, 1});
    cache.Insert({1, 0, "c"}, {FakeTexture(3), 1, 1});
    ASSERT_NE(cache.Find({1, 0, "a"}), nullptr); // "b" is now the oldest

    cache.Insert({1, 0, "d"}, {FakeTexture(4), 1, 1});

    // Only "b" is freed, because finding "a" made it recent again.
    EXPECT_EQ(gDestroyed, std::vector<SDL_Texture *>{FakeTexture(2)});
    EXPECT_EQ(cache.Size(), 3u);
    EXPECT_EQ(cache.Find({1, 0, "b"}), nullptr);
    for (const char *kept : {"a", "c", "d"}) {
        EXPECT_NE(cache.Find({1, 0, kept}), nullptr) << kept;
    }
}

TEST_F(TextCacheTest, ReplacingATextFreesItsOldTexture) {
    plat::CTextCache cache(3, RecordDestroy);
    cache.Insert({1, 0, "a"}, {FakeTexture(1), 1, 1});
    const plat::CTextCache::Entry &entry = cache.Insert({1, 0, "a"}, {FakeTexture(2), 5, 6});
    EXPECT_EQ(entry.texture, FakeTexture(2));
    EXPECT_EQ(gDestroyed, std::vector<SDL_Texture *>{FakeTexture(1)});
    EXPECT_EQ(cache.Size(), 1u);
    // Insertions counts the replacing insert as well, while Size stays at 1.
    EXPECT_EQ(cache.Insertions(), 2u);
}

TEST_F(TextCacheTest, ClearAndDestructionFreeEveryTexture) {
    {
        plat::CTextCache cache(4, RecordDestroy);
        cache.Insert({1, 0, "a"}, {FakeTexture(1), 1, 1});
        cache.Insert({1, 0, "b"}, {FakeTexture(2), 1, 1});
        cache.Clear();
        EXPECT_EQ(cache.Size(), 0u);
        EXPECT_EQ(gDestroyed.size(), 2u);
        // The texture inserted after Clear is freed by the destructor, bringing the total to three
        // frees.
        cache.Insert({1, 0, "c"}, {FakeTexture(3), 1, 1});
    }
    EXPECT_EQ(gDestroyed.size(), 3u);
    EXPECT_EQ(gDestroyed.back(), FakeTexture(3));
}

// Even a cache asked to hold nothing keeps the text just put in, so that it
// can be drawn.
TEST_F(TextCacheTest, KeepsAtLeastOneText) {
    plat::CTextCache cache(0, RecordDestroy);
    const plat::CTextCache::Entry &entry = cache.Insert({1, 0, "a"}, {FakeTexture(1), 1, 1});
    EXPECT_EQ(entry.texture, FakeTexture(1));
    EXPECT_TRUE(gDestroyed.empty());
}

} // namespace
