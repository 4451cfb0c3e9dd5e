#include "platform/Platform.h"
#include "platform/Testing.h"
#include "platform/core/Core.h"

#include <random>

namespace plat {
namespace {

std::mt19937_64 &Generator() {
    static std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

} // namespace

void RandomStart() {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    Generator().seed(seed);
}

void SeedRandom(std::uint64_t seed) { Generator().seed(seed); }

} // namespace plat

using namespace plat;

// Needs no window: it works before the start as after it.
int RandomUpTo(int n) {
    if (n <= 0) {
        return 0;
    }
    // The distribution rejects the generator's uneven remainder, so every
    // value is equally likely.
    std::uniform_int_distribution<int> distribution(0, n);
    return distribution(Generator());
}
