/*
 * Keeps rendered texts in a least-recently-used cache: a list holds the entries with the most
 * recently used first, and a hash map from key to list iterator finds them. Find moves a hit to
 * the front by splicing, which leaves every stored iterator valid, and Insert evicts from the
 * back.
 */
#include "platform/text/TextCache.h"

#include <algorithm>
#include <functional>

namespace plat {

std::size_t CTextCache::KeyHash::operator()(const Key &key) const {
    std::size_t hash = std::hash<std::string>{}(key.text);
    // Folds the font and then the colour into the text's hash in turn, so the same values in other
    // fields give a different hash.
    hash ^= std::hash<int>{}(key.font) + 0x9E3779B9u + (hash << 6) + (hash >> 2);
    hash ^= std::hash<unsigned int>{}(key.colour) + 0x9E3779B9u + (hash << 6) + (hash >> 2);
    return hash;
}

// A cache of nothing would free each text before it could be drawn.
CTextCache::CTextCache(std::size_t capacity, DestroyFn destroy)
    : mCapacity(std::max<std::size_t>(capacity, 1)), mDestroy(destroy) {}

CTextCache::~CTextCache() { Clear(); }

const CTextCache::Entry *CTextCache::Find(const Key &key) {
    const auto found = mMap.find(key);
    if (found == mMap.end()) {
        return nullptr;
    }
    mItems.splice(mItems.begin(), mItems, found->second);
    return &found->second->second;
}

const CTextCache::Entry &CTextCache::Insert(const Key &key, const Entry &entry) {
    // Replacing a key frees its old texture first, so the old entry is not counted against the
    // capacity.
    if (const auto found = mMap.find(key); found != mMap.end()) {
        mDestroy(found->second->second.texture);
        mItems.erase(found->second);
        mMap.erase(found);
    }
    while (mMap.size() >= mCapacity) {
        mDestroy(mItems.back().second.texture);
        mMap.erase(mItems.back().first);
        mItems.pop_back();
    }
    mItems.emplace_front(key, entry);
    mMap.emplace(key, mItems.begin());
    ++mInsertions;
    return mItems.front().second;
}

void CTextCache::Clear() {
    for (const Item &item : mItems) {
        mDestroy(item.second.texture);
    }
    mItems.clear();
    mMap.clear();
}

} // namespace plat
