// The judge of a sent position: the server takes a position only when it is
// what one action of the colour to move makes of the stored one, played
// through the same move operations as the program's board.
#pragma once

#include <string>

#include "UnitPosition.h"
#include "UnitType.h"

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
TJudgement JudgeSend(TGameParams Params, const TPositionRecord& Stored, const TPositionRecord& Sent);
