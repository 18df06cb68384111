// The judge of a sent position: the server takes a position only when it is
// what one action of the colour to move makes of the stored one, played
// through the same move operations as the program's board.
#pragma once

#include <string>

#include "UnitType.h"

// A position as it is stored and sent: status, states, Vexar move counters,
// en-passant records, draw bits and the nine level texts.
struct TJudgedPosition {
  TGameStatus Status = 0;
  TPlayerState State[4] = {0, 0, 0, 0};
  int32_t VexarMovesLeft[4] = {0, 0, 0, 0};
  int32_t Pawn[4] = {0, 0, 0, 0};
  int32_t Draw = 0;
  std::string Level[9];
  friend bool operator==(const TJudgedPosition&, const TJudgedPosition&) = default;
};

class TGame;

// The position of a game object, as it would be stored or sent.
TJudgedPosition PositionOf(const TGame& G);

enum class TAction {
  None,        // no single action gives the sent position
  Move,        // a move, perhaps with a draw offer made before it
  Resignation, // perhaps with a draw offer made before it
  DrawAgreed,  // a draw offer that completed the draw by agreement
};

struct TJudgement {
  TAction Action = TAction::None;
  std::string MoveText;  // the text the action writes; empty for DrawAgreed
};

// Params: the game's options (TGameParams). Stored must be a running game
// (status 2..5); Sent is compared with it field by field after the action.
TJudgement JudgeSend(TGameParams Params, const TJudgedPosition& Stored, const TJudgedPosition& Sent);
