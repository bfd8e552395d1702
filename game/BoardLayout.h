// The board's size and place in the main window, and the scroll bars that
// follow it. Plain numbers, so that they are tested without a window.
#pragma once

#include "game/GameState.h"

#include <cstdint>
#include <vector>

namespace game {

// How much larger than the screen the board is: 1.25 from 1280 pixels wide,
// 1.5 from 1024, 2.0 below (a screen narrower than 800 pixels too).
double BoardFactor(int16_t screenW);

struct BoardRect {
    int16_t Left;
    int16_t Top;
    int16_t Width;
    int16_t Height;
};

// The board of a screen: its size, centred on a screen-sized area at the
// client origin so that it overhangs on every side.
BoardRect BoardForScreen(int16_t screenW, int16_t screenH);

// The left and top that centre a board of the given size on the screen.
int16_t CentredOffset(int16_t boardSide, int16_t screenSide);

struct ScrollRange {
    int16_t Maximum;
    int16_t Value;
    int16_t LargeChange;
    bool ValueFits;  // false: the value lies outside 0..Maximum and is not set
};

// A scroll bar over one axis: maximum = board - client, value = |offset|,
// large change = maximum / 1.5, each rounded half to even.
ScrollRange ScrollFor(int16_t boardSide, int16_t clientSide, int16_t boardOffset);

// The most pixels a board may have: its two 32-bit surfaces then take
// 512 MB. An 8K screen's board (9600 x 5400) is within it.
constexpr int64_t kMaxBoardPixels = int64_t{64} * 1024 * 1024;

// A board that holds a layout of pieces, and where each piece lies on it.
struct BoardFit {
    int16_t Width;
    int16_t Height;
    std::vector<PieceRec> Pieces;  // the layout's pieces, moved where needed
};

// The board a layout of pieces needs, never smaller than `base` (the
// screen's board) and never larger than needed: a piece whose square's
// centre lies off the board cannot be reached by scrolling or panning, and
// the solved picture (gridW x gridH, plus a piece's knobs) is laid out on it
// by the give-up.
//  - A centre left of (above) 0 moves the whole layout right (down) by the
//    least multiple of `snapStep` that brings every square to 0 or beyond:
//    joins hold, and positions stay on the snap grid.
//  - A centre beyond base's far edge, or a picture larger than base, grows
//    the board to hold every whole square and the picture.
//  - A board is at most 16 bits a side and kMaxBoardPixels in all (or
//    base's size where that is more). A layout that needs more gets the
//    board that holds the solved picture within those limits (sides in its
//    proportion but never below base), and is not moved as a whole: each
//    joined group (a turned piece is one of its own) that does not lie
//    wholly on it moves, by a multiple of `snapStep`, to the nearest place
//    where it does. A group too large for the board stays where it is.
// Where `base` already holds the layout, nothing changes.
BoardFit FitBoardToLayout(const std::vector<PieceRec>& pieces, int16_t pieceBox, int16_t pieceStep,
                          int16_t snapStep, int16_t gridW, int16_t gridH, BoardRect base);

}  // namespace game
