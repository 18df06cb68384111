// Making moves: the operations that turn one position of the game object into
// the next, as the players make them. The main window, the demonstration
// builder and the game server's judge all play through these, so that a move
// means the same everywhere.
#pragma once

#include <bitset>
#include <string>

#include "UnitGame.h"

namespace Play {

// A colour is in play while its state is 2..5; it keeps receiving its turns
// while its state is 2..6.
inline bool InPlay(TPlayerState State) { return State >= psBothCastlings && State <= psNoCastling; }
inline bool TakesTurns(TPlayerState State) { return State >= psBothCastlings && State <= psStalemated; }

// Index 0..3 of the colour to move; any status but 2..4 counts as brown.
inline int MoverIndex(const TGame& G) { return G.Status >= cnWhite && G.Status <= cnYellow ? G.Status - cnWhite : ciBrown; }

// The game object cannot be copied as a whole (there is one per program); a
// trial works on a scratch object that takes over the position, the options
// and the move in progress. The interface hook stays the scratch object's.
void CopyGame(const TGame& From, TGame& To);

// The cell as the move text and the hint line write it, such as I:d3.
std::string CellText(int32_t Level, int32_t Col, int32_t Row);

// A set of cells, for narrowing a selection to some targets.
class TCellSet {
 public:
  void Add(int32_t Level, int32_t Col, int32_t Row) { FBits.set(Index(Level, Col, Row)); }
  bool Has(int32_t Level, int32_t Col, int32_t Row) const {
    return TGame::OnBoard(Level, Col, Row) && FBits.test(Index(Level, Col, Row));
  }
  bool Has(const TCoord& C) const { return Has(C.Level, C.Col, C.Row); }

 private:
  static size_t Index(int32_t Level, int32_t Col, int32_t Row) { return static_cast<size_t>((Level * 9 + Col) * 9 + Row); }
  std::bitset<729> FBits;
};

// The cell carries a freeze flag of a colour other than that of its piece; an
// empty cell belongs to no colour, so any flag counts. The board takes no
// click on such a cell unless it is a marked target.
bool IsFrozenAgainst(const TGame& G, int32_t Level, int32_t Col, int32_t Row);

// A player can pick the piece on this cell: there is one, and its cell is not
// frozen by another colour.
bool IsSelectable(const TGame& G, int32_t Level, int32_t Col, int32_t Row);

enum class TSelection {
  None,         // no legal target; castling corners may still be marked
  VexarsSpent,  // a Vexar piece of a colour without Vexar moves left: nothing done
  Selected,     // the piece is selected and its legal targets marked
};

// Selection of the piece on the cell: it becomes Fig; with a legal target (for
// ActiveColor, which the caller sets) the cell gets mark 1, its legal targets
// mark 2, LastMover the colour to move and MoveText the piece's code and cell;
// a king also gets mark 2 on the corners it may castle with. With Only, the
// targets outside it are dropped before the legality test.
TSelection SelectPiece(TGame& G, int32_t Level, int32_t Col, int32_t Row, const TCellSet* Only = nullptr);

// The promotion argument of MakeMove: let the game's interface ask the player.
inline constexpr TPieceKind AskPromotion = -1;

// The selected piece Fig moves to the cell (a marked target): castling, en
// passant, captures of and by Vexar pieces, the Vexar move counter, promotion
// to Promotion (a kind, queen to pawn, of the colour to move) or to the
// interface's choice, the castling rights, the en-passant records and the
// move text. The evaluation and the turn are AfterMove's.
void MakeMove(TGame& G, int32_t Level, int32_t Col, int32_t Row, TPieceKind Promotion = AskPromotion);

// Writes the chosen piece onto the promotion cell and names it in the move text.
void Promote(TGame& G, int32_t Level, int32_t Col, int32_t Row, TPieceCode Chosen);

// The colour to move gives up; its move text is "RESING".
void Resign(TGame& G);

// The colour to move offers a draw; its bit travels with its next position,
// and it becomes the last mover.
void OfferDraw(TGame& G);

// The rules judge the position: check, mate and stalemate, a draw by agreement
// or by stalemate with two left, a single colour left, the turn passed (when
// Pass) and the winners. False when the game ended in a draw, which leaves
// the marks and the turn alone; true when NextTurn ran.
bool AfterMove(TGame& G, bool Pass);

// Marks cleared, frozen cells recomputed and, when Pass, the turn handed to
// the next colour whose state is 2..6 (in local play it is also the colour
// played here).
void NextTurn(TGame& G, bool Pass);

// The local game from the start again, white first, absent colours staying
// out; its move text is "START".
void RepeatGame(TGame& G);

// The whole move of the piece on From to To as a player makes it: the piece
// must be selectable, of the colour to move and have a legal target, and To
// must be marked for it; then the move, the evaluation and the turn. The marks
// end cleared; false changes nothing else but Fig, ActiveColor, LastMover and
// MoveText.
bool PlayMove(TGame& G, const TCoord& From, const TCoord& To, TPieceKind Promotion = pkQueen);

}  // namespace Play
