#pragma once

#include <cstdint>

enum class ItemKind : std::int32_t {
    Sword = 0,   // attack
    Shield = 1,  // defence
    Portion = 2, // recovery
    Orb = 3,     // all three
};

// One of the play scene's item slots; a slot whose active flag is false is
// free and its other fields mean nothing.
struct Item {
    double x;
    double y;
    double radius;
    ItemKind kind;
    bool active;
};
