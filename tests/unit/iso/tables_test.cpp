#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <string>
#include <vector>

#include "iso/tables.h"

namespace {

// Corner slots at the ends of each edge.
constexpr int EdgeEnds[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
};

// Corner offsets in lattice units (z falls from slot 0 to slot 3).
constexpr int SlotPosition[8][3] = {
    {0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1},
    {0, 1, 0}, {1, 1, 0}, {1, 1, -1}, {0, 1, -1},
};

bool Below(int Index, int Slot) { return (Index >> Slot) & 1; }

int EdgeRule(int Index)
{
    int Mask = 0;
    for (int e = 0; e < 12; e++) {
        if (Below(Index, EdgeEnds[e][0]) != Below(Index, EdgeEnds[e][1])) Mask |= 1 << e;
    }
    return Mask;
}

int TriangleCount(int Index)
{
    int t = 0;
    while (t < 15 && TriTable[Index][t] != -1) t += 3;
    return t / 3;
}

// Row as text, "a b c; d e f", to compare against the published rows.
std::string RowText(int Index)
{
    std::string Text;
    for (int t = 0; TriTable[Index][t] != -1; t += 3) {
        if (!Text.empty()) Text += "; ";
        Text += std::to_string(TriTable[Index][t]) + " " + std::to_string(TriTable[Index][t + 1]) + " " +
                std::to_string(TriTable[Index][t + 2]);
    }
    return Text;
}

}  // namespace

TEST(EdgeTable, EveryEntryFollowsTheEdgeRule)
{
    for (int c = 0; c < 256; c++) {
        EXPECT_EQ(EdgeTable[c], EdgeRule(c)) << "cube index " << c;
    }
    EXPECT_EQ(EdgeTable[0], 0);
    EXPECT_EQ(EdgeTable[255], 0);
    EXPECT_EQ(EdgeTable[1], 0x109);
    EXPECT_EQ(EdgeTable[15], 0xF00);
}

TEST(TriTable, RowsAreTriplesEndedByMinusOne)
{
    for (int c = 0; c < 256; c++) {
        int t = 0;
        while (t < 16 && TriTable[c][t] != -1) {
            EXPECT_GE(TriTable[c][t], 0) << c;
            EXPECT_LE(TriTable[c][t], 11) << c;
            t++;
        }
        EXPECT_EQ(t % 3, 0) << "cube index " << c;
        EXPECT_LE(t, 15) << "cube index " << c;
        for (; t < 16; t++) EXPECT_EQ(TriTable[c][t], -1) << "cube index " << c << " entry " << t;
    }
}

TEST(TriTable, EveryRowUsesExactlyTheCutEdges)
{
    for (int c = 0; c < 256; c++) {
        int Used = 0;
        for (int t = 0; TriTable[c][t] != -1; t++) Used |= 1 << TriTable[c][t];
        EXPECT_EQ(Used, EdgeTable[c]) << "cube index " << c;
    }
}

TEST(TriTable, CountsOfThePublishedTable)
{
    std::array<int, 6> RowsWith{};
    int Triangles = 0;
    int EdgeSum = 0;
    for (int c = 0; c < 256; c++) {
        const int n = TriangleCount(c);
        RowsWith[n]++;
        Triangles += n;
        for (int t = 0; t < 3 * n; t++) EdgeSum += TriTable[c][t];
    }
    EXPECT_EQ(RowsWith, (std::array<int, 6>{2, 16, 50, 80, 76, 32}));
    EXPECT_EQ(Triangles, 820);
    EXPECT_EQ(EdgeSum, 13470);
}

TEST(TriTable, TellingRows)
{
    struct Row {
        int Index;
        int Edges;
        const char* Triangles;
    };
    const Row Rows[] = {
        {0, 0x000, ""},
        {1, 0x109, "0 8 3"},
        {3, 0x30A, "1 8 3; 9 8 1"},
        {7, 0x70C, "2 8 3; 2 10 8; 10 9 8"},
        {15, 0xF00, "9 8 10; 10 8 11"},
        {23, 0x69C, "2 10 9; 2 9 7; 2 7 3; 7 9 4"},
        {61, 0xEA3, "5 7 0; 5 0 9; 7 11 0; 1 0 10; 11 10 0"},
        {105, 0xF55, "0 8 2; 2 8 11; 4 9 10; 4 10 6"},
        {127, 0x8C0, "7 11 6"},
        {128, 0x8C0, "7 6 11"},
        {254, 0x109, "0 3 8"},
        {255, 0x000, ""},
        // The first rows as published.
        {2, 0x203, "0 1 9"},
        {4, 0x406, "1 2 10"},
    };
    for (const Row& R : Rows) {
        EXPECT_EQ(EdgeTable[R.Index], R.Edges) << "cube index " << R.Index;
        EXPECT_EQ(RowText(R.Index), R.Triangles) << "cube index " << R.Index;
    }
}

// Every triangle must wind the same way relative to the side that is below
// the level: a row copied with one triangle's vertices swapped would pass the
// counts above but would face the wrong way.
TEST(TriTable, EveryTriangleWindsTowardTheBelowSide)
{
    auto Midpoint2 = [](int Edge, int Axis) {
        return SlotPosition[EdgeEnds[Edge][0]][Axis] + SlotPosition[EdgeEnds[Edge][1]][Axis];
    };
    int Facing = 0;
    for (int c = 0; c < 256; c++) {
        for (int t = 0; TriTable[c][t] != -1; t += 3) {
            const int* V = &TriTable[c][t];
            int U[3], W[3];
            for (int a = 0; a < 3; a++) {
                U[a] = Midpoint2(V[1], a) - Midpoint2(V[0], a);
                W[a] = Midpoint2(V[2], a) - Midpoint2(V[0], a);
            }
            const int N[3] = {U[1] * W[2] - U[2] * W[1], U[2] * W[0] - U[0] * W[2], U[0] * W[1] - U[1] * W[0]};
            // Sum over the triangle's edges of N . (not-below end - below end).
            int Along = 0;
            for (int v = 0; v < 3; v++) {
                int Low = EdgeEnds[V[v]][0], High = EdgeEnds[V[v]][1];
                if (!Below(c, Low)) std::swap(Low, High);
                for (int a = 0; a < 3; a++) Along += N[a] * (SlotPosition[High][a] - SlotPosition[Low][a]);
            }
            EXPECT_NE(Along, 0) << "cube index " << c << " triangle " << t / 3;
            if (Along < 0) Facing++;
        }
    }
    // All 820 wind with their face normal toward the below side, out of the
    // blobs (positions here are lattice space, z falling with k).
    EXPECT_EQ(Facing, 820);
}

TEST(TriTable, ComplementOfASingleCornerIsTheSameTriangleReversed)
{
    for (int Slot = 0; Slot < 8; Slot++) {
        const int c = 1 << Slot;
        ASSERT_EQ(TriangleCount(c), 1);
        ASSERT_EQ(TriangleCount(255 - c), 1);
        const int* A = TriTable[c];
        const int* B = TriTable[255 - c];
        // Same three edges, opposite winding: B is a rotation of A reversed.
        const std::vector<int> Reversed = {A[0], A[2], A[1]};
        bool Match = false;
        for (int r = 0; r < 3; r++) {
            Match |= B[0] == Reversed[r] && B[1] == Reversed[(r + 1) % 3] && B[2] == Reversed[(r + 2) % 3];
        }
        EXPECT_TRUE(Match) << "slot " << Slot;
    }
}
