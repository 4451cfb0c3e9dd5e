// Writes the hostile Ogg files of the tests, small forms of them, into a
// folder as seeds for the sound fuzzers: the fixtures and the seeds come
// from one source.
//
//   make_ogg_seeds FOLDER
#include "tests/platform/HostileOgg.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ogg_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    hostile::VorbisSetup playable;
    hostile::VorbisSetup hugeBook;
    hugeBook.entries = 1 << 20;
    hostile::VorbisSetup manyBooks;
    manyBooks.books = 237;
    manyBooks.entries = 1 << 19;
    manyBooks.audioPackets = 2;
    hostile::VorbisSetup wideResidues;
    wideResidues.entries = 65536;
    wideResidues.dimensions = 8;
    wideResidues.residues = 64;
    wideResidues.classifications = 4;
    hostile::VorbisSetup tags;
    tags.emptyTags = 1000;
    const struct {
        const char *name;
        hostile::Bytes bytes;
    } seeds[] = {
        {"playable.ogg", hostile::VorbisStream(playable, 1)},
        {"huge-codebook.ogg", hostile::VorbisStream(hugeBook, 1)},
        {"many-codebooks-8-links.ogg", hostile::Chained(manyBooks, 8)},
        {"wide-residues.ogg", hostile::VorbisStream(wideResidues, 1)},
        {"empty-tags.ogg", hostile::VorbisStream(tags, 1)},
        {"chained-4.ogg", hostile::Chained(playable, 4)},
        {"empty-streams.ogg", hostile::EmptyStreamsFirst(100)},
        {"broken-page-starts.ogg", hostile::BrokenPageStarts(8192, 1)},
        {"hole.ogg", hostile::WithZeros(hostile::VorbisStream(playable, 1), 16384)},
    };
    for (const auto &seed : seeds) {
        fixture::WriteBytes(folder + "/" + seed.name, seed.bytes);
    }
    return 0;
}
