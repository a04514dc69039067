// Writes the tables of the leads without a colour trump (SchieberComputerPlayer/LeadTables.cpp).
//
//   gen_leadtables [--out DIR]
//
// Every entry is the exact expectation of a small model of one colour over every way the other
// three seats can hold the colour's cards that are not the leader's: each other seat holds h
// cards in all, so a given split of the colour's cards has the probability of drawing those
// cards into h-card hands from the 3h cards the others hold. No random numbers are involved.
//
// Wall tables, by colour code (1, then one bit per card out from the top, 1 for the leader's):
// the tricks the leader takes by leading its top card as long as it is the strongest card out,
// while every other seat follows with its lowest card of the colour (keeping its guards).
// Holdings without the top card give 0, solid ones their length. First trick: h = 9; later
// (the wall is started up to the third trick): the mean over the second and third trick's leads
// (h = 8 and 7) in which the colour's played cards fit.
//
// Lead table, by H = 512 + bit r per own rank r: the chance that the partner takes the trick
// when the leader opens the colour with its lowest card (second seat low, the partner high when
// that beats the trick, the fourth seat over the leader's side whenever it can), less the
// holding's sure tricks (countSureTricks of the colour: own tops before the first other card,
// the whole colour when those are at least the others' cards). Solid holdings thus give minus
// their length.
#include "gen_leadtables.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kRanks = 9;
constexpr int kCodes = 1024;
constexpr int kHoldings = 512;
constexpr int kOtherSeats = 3; // next, partner, previous
constexpr int kPartner = 1;
constexpr int kFourth = 2;

double fallingFactorial(int n, int r) {
    double f = 1.0;
    for (int i = 0; i < r; ++i) f *= n - i;
    return f;
}

// Calls visit(seatMask, probability) for every split of the cards in `others` (bit i = card i)
// over the three other seats, each holding h cards of all colours.
template <class Visit> void forEverySplit(unsigned others, int h, Visit visit) {
    int cards[kRanks];
    int k = 0;
    for (int i = 0; i < kRanks; ++i)
        if ((others >> i) & 1u) cards[k++] = i;
    int total = 1;
    for (int i = 0; i < k; ++i) total *= kOtherSeats;
    const double all = fallingFactorial(kOtherSeats * h, k);
    for (int a = 0; a < total; ++a) {
        unsigned mask[kOtherSeats] = {0, 0, 0};
        int count[kOtherSeats] = {0, 0, 0};
        for (int i = 0, x = a; i < k; ++i, x /= kOtherSeats) {
            mask[x % kOtherSeats] |= 1u << cards[i];
            ++count[x % kOtherSeats];
        }
        double p = 1.0;
        for (int s = 0; s < kOtherSeats; ++s) p *= fallingFactorial(h, count[s]);
        if (p > 0) visit(mask, p / all);
    }
}

// Wall: bit i of own/others is the i-th card out from the top.
int cashedTricks(unsigned own, unsigned mask[kOtherSeats]) {
    int tricks = 0;
    while (own != 0) {
        const unsigned top = own & (~own + 1); // lowest index = strongest card
        const unsigned others = mask[0] | mask[1] | mask[2];
        if ((others & (top - 1)) != 0) break;
        ++tricks;
        own &= ~top;
        for (int s = 0; s < kOtherSeats; ++s)
            if (mask[s] != 0) mask[s] &= ~(1u << (31 - std::countl_zero(mask[s]))); // lowest card
    }
    return tricks;
}

double wallTricks(int code, int h) {
    const int out = std::bit_width(unsigned(code)) - 1;
    unsigned own = 0;
    unsigned others = 0;
    for (int i = 0; i < out; ++i) {
        const bool mine = (code >> (out - 1 - i)) & 1;
        (mine ? own : others) |= 1u << i;
    }
    if ((own & 1u) == 0) return 0.0; // no Bock
    double e = 0.0;
    forEverySplit(others, h,
                  [&](unsigned mask[kOtherSeats], double p) { e += p * cashedTricks(own, mask); });
    return e;
}

double wallTricksLater(int code) {
    const int played = kRanks - (std::bit_width(unsigned(code)) - 1);
    double sum = 0.0;
    int n = 0;
    for (int trick = 1; trick <= 2; ++trick)
        if (played <= 4 * trick) {
            sum += wallTricks(code, kRanks - trick);
            ++n;
        }
    return n == 0 ? 0.0 : sum / n;
}

// Lead: bit r of own/mask is rank r (8 the strongest).
int highest(unsigned m) {
    return 31 - std::countl_zero(m);
}
int lowest(unsigned m) {
    return std::countr_zero(m);
}

bool partnerTakes(unsigned own, const unsigned mask[kOtherSeats]) {
    int best = lowest(own);
    int owner = -1; // the leader
    if (mask[0] != 0 && lowest(mask[0]) > best) {
        best = lowest(mask[0]);
        owner = 0;
    }
    if (mask[kPartner] != 0 && highest(mask[kPartner]) > best) {
        best = highest(mask[kPartner]);
        owner = kPartner;
    }
    if (owner != 0 && mask[kFourth] != 0 && highest(mask[kFourth]) > best) owner = kFourth;
    return owner == kPartner;
}

int sureTricks(unsigned own) {
    const int n = std::popcount(own);
    const int k = kRanks - n;
    int l = 0;
    for (int r = kRanks - 1; r >= 0 && ((own >> r) & 1u); --r) ++l;
    return l < k ? l : n;
}

double lowLeadValue(int index) {
    const unsigned own = unsigned(index);
    if (own == 0) return 0.0; // no own card: never led
    const unsigned others = ((1u << kRanks) - 1) & ~own;
    double p = 0.0;
    forEverySplit(others, kRanks, [&](unsigned mask[kOtherSeats], double q) {
        if (partnerTakes(own, mask)) p += q;
    });
    return p - sureTricks(own);
}

void writeArray(std::FILE* f, const char* name, int size, double (*value)(int)) {
    std::fprintf(f, "\nconst double %s[%d] = {\n", name, size);
    for (int i = 0; i < size; ++i) {
        std::fprintf(f, "%s%.4f,", i % 8 == 0 ? "    " : " ", value(i) + 0.0);
        if (i % 8 == 7) std::fprintf(f, "\n");
    }
    std::fprintf(f, "};\n");
}

double firstEntry(int code) {
    return code == 0 ? 0.0 : wallTricks(code, kRanks);
}
double laterEntry(int code) {
    return code == 0 ? 0.0 : wallTricksLater(code);
}

} // namespace

bool writeLeadTables(const char* dir) {
    const std::string path = std::string(dir) + "/LeadTables.cpp";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(f, "// Generated by: gen_leadtables --out SchieberComputerPlayer (do not edit)\n");
    std::fprintf(f, "// Tables of the leads without a colour trump: exact expectations of a "
                    "one-colour model.\n");
    std::fprintf(f, "// clang-format off\n#include \"LeadTables.h\"\n");
    writeArray(f, "wallTricksFirst", kCodes, firstEntry);
    writeArray(f, "wallTricksLater", kCodes, laterEntry);
    writeArray(f, "lowLeadValue", kHoldings, lowLeadValue);
    const bool ok = std::fclose(f) == 0;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::printf("%s: wall first 25 %.4f, later 25 %.4f, lead 641 %.4f, 768 %.4f, 1023 %.4f\n",
                path.c_str(), firstEntry(25), laterEntry(25), lowLeadValue(641 - 512),
                lowLeadValue(768 - 512), lowLeadValue(1023 - 512));
    return ok;
}

#ifdef JASS_GEN_LEADTABLES_MAIN
int main(int argc, char** argv) {
    const char* dir = "SchieberComputerPlayer";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: gen_leadtables [--out DIR]\n");
            return 2;
        }
    }
    return writeLeadTables(dir) ? 0 : 1;
}
#endif
