// The position record: what a game stores with each move and what the server
// sends and takes. Status, the four player states, Vexar move counters and
// en-passant records, the draw bits and the nine level texts.
#pragma once

#include <string>

#include "UnitType.h"

class TGame;

struct TPositionRecord {
  TGameStatus Status = 0;
  TPlayerState State[4] = {0, 0, 0, 0};
  int32_t VexarMovesLeft[4] = {0, 0, 0, 0};
  int32_t Pawn[4] = {0, 0, 0, 0};
  int32_t Draw = 0;
  std::string Level[9];
  // A level that is not present leaves the board's level alone.
  bool HasLevel[9] = {true, true, true, true, true, true, true, true, true};
  friend bool operator==(const TPositionRecord&, const TPositionRecord&) = default;
};

// The position of a game object, as it would be stored or sent.
TPositionRecord PositionOf(const TGame& G);

// True when the game's fields other than the levels are those of the record.
bool SameFields(const TGame& G, const TPositionRecord& P);

// Decodes the present level texts on a scratch board and throws the codec's
// EConvertError for the first that does not decode; no game is touched.
void CheckLevels(const TPositionRecord& P);

// Writes the record into the game. The levels are checked first, so that a
// bad text throws with nothing of the game changed. A level text of fewer
// than 81 cells leaves the cells after it as they were.
void ApplyPosition(TGame& G, const TPositionRecord& P);
