// Rendered texts kept as textures, so that a text drawn unchanged in every
// frame (a label, a score that has not moved) is rasterised only once. The
// cache holds a bounded number of texts and lets go of the one drawn longest
// ago when it is full.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

namespace plat {

class CTextCache {
public:
    struct Key {
        int font;
        unsigned int colour;
        std::string text;
        bool operator==(const Key &) const = default;
    };
    struct Entry {
        SDL_Texture *texture;
        int width;
        int height;
    };
    using DestroyFn = void (*)(SDL_Texture *);

    // The cache owns every texture put into it and frees each with destroy.
    explicit CTextCache(std::size_t capacity, DestroyFn destroy = SDL_DestroyTexture);
    ~CTextCache();
    CTextCache(const CTextCache &) = delete;
    CTextCache &operator=(const CTextCache &) = delete;

    // The text's texture, now the most recently used; null when not cached.
    const Entry *Find(const Key &key);
    // Takes the texture for the text, freeing the least recently used text
    // when full and any texture the text had before. The entry returned stays
    // valid until the next Insert or Clear.
    const Entry &Insert(const Key &key, const Entry &entry);
    // Frees every texture; needed before the renderer goes.
    void Clear();

    std::size_t Size() const { return mMap.size(); }
    // How many texts have been rasterised and put in since construction.
    std::uint64_t Insertions() const { return mInsertions; }

private:
    struct KeyHash {
        std::size_t operator()(const Key &key) const;
    };
    using Item = std::pair<Key, Entry>;

    std::size_t mCapacity;
    DestroyFn mDestroy;
    std::list<Item> mItems; // most recently used first
    std::unordered_map<Key, std::list<Item>::iterator, KeyHash> mMap;
    std::uint64_t mInsertions = 0;
};

} // namespace plat
