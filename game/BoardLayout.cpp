#include "game/BoardLayout.h"

#include "game/Grouping.h"
#include "game/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace game {

double BoardFactor(int16_t screenW) {
    if (screenW >= 1280) return 1.25;
    if (screenW >= 1024) return 1.5;
    return 2.0;
}

int16_t CentredOffset(int16_t boardSide, int16_t screenSide) {
    return Int16(-(static_cast<double>(boardSide) - screenSide) / 2.0);
}

BoardRect BoardForScreen(int16_t screenW, int16_t screenH) {
    const double f = BoardFactor(screenW);
    BoardRect r{};
    r.Width = Int16(screenW * f);
    r.Height = Int16(screenH * f);
    r.Left = CentredOffset(r.Width, screenW);
    r.Top = CentredOffset(r.Height, screenH);
    return r;
}

ScrollRange ScrollFor(int16_t boardSide, int16_t clientSide, int16_t boardOffset) {
    ScrollRange s{};
    s.Maximum = Add16(boardSide, -clientSide);
    s.Value = Int16(std::abs(static_cast<int>(boardOffset)));
    s.LargeChange = Int16(s.Maximum / 1.5);
    s.ValueFits = s.Value >= 0 && s.Value <= s.Maximum;
    return s;
}

namespace {

constexpr int kMaxSide = INT16_MAX;

// The least multiple of `step` that is n or more (n >= 0).
int CeilTo(int n, int step) { return (n + step - 1) / step * step; }

// One axis of a layout: positions are Left (or Top) values.
struct Axis {
    int Shift = 0;  // the whole layout's move towards the far side
    int Need = 0;   // the board side the layout needs
};

// Where a layout lies along one axis and the board side it needs there.
Axis FitAxis(const std::vector<int>& pos, int box, int snap, int picture, int base) {
    Axis a;
    int lo = INT32_MAX;
    bool nearOff = false;
    for (int v : pos) {
        lo = std::min(lo, v);
        nearOff = nearOff || 2 * v + box < 0;
    }
    if (nearOff) a.Shift = CeilTo(-lo, snap);
    int far = 0;
    bool farOff = false;
    for (int v : pos) {
        far = std::max(far, v + a.Shift + box);
        farOff = farOff || 2 * (v + a.Shift) + box >= 2 * base;
    }
    a.Need = base;
    if (farOff || picture > base) a.Need = std::max({base, far, picture});
    return a;
}

// The largest board within the limits for a layout that needs need W x H:
// each side at most 16 bits, the area shared in the layout's proportion,
// neither side below base's.
void CappedBoard(int64_t needW, int64_t needH, int baseW, int baseH, int& w, int& h) {
    const int64_t cap = std::max<int64_t>(kMaxBoardPixels, int64_t{baseW} * baseH);
    int64_t W = std::min<int64_t>(needW, kMaxSide), H = std::min<int64_t>(needH, kMaxSide);
    if (W * H > cap) {
        const double s = std::sqrt(static_cast<double>(cap) / (static_cast<double>(W) * H));
        W = std::max<int64_t>(baseW, static_cast<int64_t>(W * s));
        H = std::max<int64_t>(baseH, static_cast<int64_t>(H * s));
        if (W * H > cap) {
            if (W == baseW)
                H = std::max<int64_t>(baseH, cap / baseW);
            else
                W = std::max<int64_t>(baseW, cap / baseH);
        }
    }
    w = static_cast<int>(std::min<int64_t>(W, kMaxSide));
    h = static_cast<int>(std::min<int64_t>(H, kMaxSide));
}

// The groups of joined pieces: neighbouring home cells, both upright,
// exactly a step apart. Each piece gets the index of its group's root.
std::vector<int> JoinedGroups(const std::vector<PieceRec>& pieces, int16_t step) {
    const int n = static_cast<int>(pieces.size());
    std::vector<int> root(static_cast<size_t>(n));
    std::iota(root.begin(), root.end(), 0);
    auto find = [&](int i) {
        while (root[static_cast<size_t>(i)] != i) {
            int& up = root[static_cast<size_t>(i)];
            up = root[static_cast<size_t>(up)];  // halves the path as it goes
            i = up;
        }
        return i;
    };
    auto key = [](int col, int row) { return (int64_t{col} << 32) ^ static_cast<uint32_t>(row); };
    std::unordered_map<int64_t, int> cell;
    for (int i = 0; i < n; ++i) {
        const PieceRec& p = pieces[static_cast<size_t>(i)];
        cell.emplace(key(p.Col, p.Row), i);
    }
    for (int i = 0; i < n; ++i) {
        const PieceRec& a = pieces[static_cast<size_t>(i)];
        if (a.Rotation != 0) continue;
        for (const auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
            const auto it = cell.find(key(a.Col + dc, a.Row + dr));
            if (it == cell.end()) continue;
            if (JoinedAt(a, pieces[static_cast<size_t>(it->second)], dc, dr, step))
                root[static_cast<size_t>(find(i))] = find(it->second);
        }
    }
    for (int i = 0; i < n; ++i) root[static_cast<size_t>(i)] = find(i);
    return root;
}

// The move, a multiple of `snap`, that brings [lo, hi) nearest into
// [0, side); false where no such move exists.
bool MoveInto(int lo, int hi, int side, int snap, int& move) {
    move = 0;
    if (lo < 0)
        move = CeilTo(-lo, snap);
    else if (hi > side)
        move = -CeilTo(hi - side, snap);
    return lo + move >= 0 && hi + move <= side;
}

}  // namespace

BoardFit FitBoardToLayout(const std::vector<PieceRec>& pieces, int16_t pieceBox, int16_t pieceStep,
                          int16_t snapStep, int16_t gridW, int16_t gridH, BoardRect base) {
    const int box = std::max<int>(0, pieceBox);
    const int snap = std::max<int>(1, snapStep);
    const int baseW = std::max<int>(0, base.Width), baseH = std::max<int>(0, base.Height);
    std::vector<int> xs, ys;
    xs.reserve(pieces.size());
    ys.reserve(pieces.size());
    for (const PieceRec& p : pieces) {
        xs.push_back(p.Left);
        ys.push_back(p.Top);
    }
    const Axis x = FitAxis(xs, box, snap, gridW + box, baseW);
    const Axis y = FitAxis(ys, box, snap, gridH + box, baseH);

    BoardFit fit{static_cast<int16_t>(baseW), static_cast<int16_t>(baseH), pieces};
    const int64_t cap = std::max<int64_t>(kMaxBoardPixels, int64_t{baseW} * baseH);
    if (x.Need <= kMaxSide && y.Need <= kMaxSide && int64_t{x.Need} * y.Need <= cap) {
        fit.Width = static_cast<int16_t>(x.Need);
        fit.Height = static_cast<int16_t>(y.Need);
        for (PieceRec& p : fit.Pieces) {
            p.Left = static_cast<int16_t>(p.Left + x.Shift);
            p.Top = static_cast<int16_t>(p.Top + y.Shift);
        }
        return fit;
    }

    // Such a layout is no game's own (a hand-edited file, or a picture
    // thousands of pieces long): the board holds the solved picture, as
    // much of it as the limits allow, and the groups come onto it.
    int w = 0, h = 0;
    CappedBoard(std::max(baseW, gridW + box), std::max(baseH, gridH + box), baseW, baseH, w, h);
    fit.Width = static_cast<int16_t>(w);
    fit.Height = static_cast<int16_t>(h);
    const std::vector<int> group = JoinedGroups(pieces, pieceStep);
    struct Extent {
        int Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
    };
    std::unordered_map<int, Extent> extents;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Extent& e = extents[group[i]];
        e.Left = std::min<int>(e.Left, pieces[i].Left);
        e.Top = std::min<int>(e.Top, pieces[i].Top);
        e.Right = std::max(e.Right, pieces[i].Left + box);
        e.Bottom = std::max(e.Bottom, pieces[i].Top + box);
    }
    std::unordered_map<int, std::pair<int, int>> moves;
    for (const auto& [g, e] : extents) {
        int dx = 0, dy = 0;
        if (MoveInto(e.Left, e.Right, w, snap, dx) && MoveInto(e.Top, e.Bottom, h, snap, dy)) moves[g] = {dx, dy};
    }
    for (size_t i = 0; i < fit.Pieces.size(); ++i) {
        const auto m = moves.find(group[i]);
        if (m == moves.end()) continue;
        fit.Pieces[i].Left = static_cast<int16_t>(fit.Pieces[i].Left + m->second.first);
        fit.Pieces[i].Top = static_cast<int16_t>(fit.Pieces[i].Top + m->second.second);
    }
    return fit;
}

}  // namespace game
