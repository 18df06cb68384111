// The one game object: the shared state of a game and of the login, the
// 9x9x9 board of cells, and the rules that work on them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "UnitType.h"

// Raised by the level codec for an item that is not a whole number.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The two places where the rules need the user interface: the report of a
// piece code outside 0..27 and the promotion dialog. The window layer and the
// tests implement it, so the rules never depend on a GUI toolkit.
class TGameUi {
 public:
  virtual ~TGameUi() = default;
  // A modal error box with the fixed text and the caption "Error!".
  virtual void ShowPieceCodeError(const char* text) = 0;
  // The modal promotion dialog for the pawn that stands on the cell; when it
  // returns, the chosen piece stands there and MoveText carries its code.
  virtual void ExecuteTransform(uint8_t Level, uint8_t Col, uint8_t Row) = 0;
};

class TGame {
 public:
  TGame();
  TGame(const TGame&) = delete;
  TGame& operator=(const TGame&) = delete;

  // The single game object of the program, created on the first call.
  static TGame* GetGame();
  // Frees the single object; the next GetGame creates a new one.
  static void FreeGame();

  TGameMode Mode = 0;
  int32_t PlayerId = 0;
  std::string Email;
  std::string Codeword;
  TColorNumber MyColor = 0;
  TFigure Fig;
  TColorNumber ActiveColor = 0;
  bool Testing = false;
  TCoord TestTarget;
  int32_t GameId = 0;
  TColorNumber LastMover = 0;
  std::string MoveText;
  bool OptShowVexarMoves = false;
  bool OptFreeze = false;
  bool OptCooperative = false;
  TGameStatus Status = 0;
  TPlayerState State[4] = {0, 0, 0, 0};
  int32_t VexarMovesLeft[4] = {0, 0, 0, 0};
  bool Check[4] = {false, false, false, false};
  int32_t Pawn[4] = {0, 0, 0, 0};
  int32_t Draw = 0;
  int32_t VexarMovesPerPlayer = 0;
  TColorNumber FirstMove = 0;
  TCell Board[9][9][9];

  // Not part of the game state: where the rules call out to the interface.
  TGameUi* Ui = nullptr;

  // Clearing.
  void ClearPieces();
  void ClearMarks();
  void ClearFreeze();
  // No game: status 1, every colour with both castlings and no Vexar move,
  // en-passant record or check left, no draw offer, an empty board without
  // marks or freeze. Mode, account, game id and options stay.
  void ClearGame();

  // Cell access. A cell outside the board reads as empty and is never written.
  // GetPiece shows the test overlay: during a legality test the board looks as
  // if Fig had moved to TestTarget.
  TPieceCode GetPiece(int32_t Level, int32_t Col, int32_t Row) const {
    if (!OnBoard(Level, Col, Row)) return pcEmpty;
    if (Testing) {
      if (Level == Fig.Level && Col == Fig.Col && Row == Fig.Row) return pcEmpty;
      if (Level == TestTarget.Level && Col == TestTarget.Col && Row == TestTarget.Row) return Fig.Code;
    }
    return Board[Level][Col][Row].Piece;
  }
  void SetPiece(int32_t Level, int32_t Col, int32_t Row, TPieceCode Code);
  TCell GetCell(int32_t Level, int32_t Col, int32_t Row) const;
  TCellMark GetMark(int32_t Level, int32_t Col, int32_t Row) const;
  void SetMark(int32_t Level, int32_t Col, int32_t Row, TCellMark Mark);
  bool IsFrozenByWhite(int32_t Level, int32_t Col, int32_t Row) const { return IsFrozenBy(ciWhite, Level, Col, Row); }
  bool IsFrozenByBlack(int32_t Level, int32_t Col, int32_t Row) const { return IsFrozenBy(ciBlack, Level, Col, Row); }
  bool IsFrozenByYellow(int32_t Level, int32_t Col, int32_t Row) const { return IsFrozenBy(ciYellow, Level, Col, Row); }
  bool IsFrozenByBrown(int32_t Level, int32_t Col, int32_t Row) const { return IsFrozenBy(ciBrown, Level, Col, Row); }
  void SetFrozenByWhite(int32_t Level, int32_t Col, int32_t Row, bool Value) { SetFrozenBy(ciWhite, Level, Col, Row, Value); }
  void SetFrozenByBlack(int32_t Level, int32_t Col, int32_t Row, bool Value) { SetFrozenBy(ciBlack, Level, Col, Row, Value); }
  void SetFrozenByYellow(int32_t Level, int32_t Col, int32_t Row, bool Value) { SetFrozenBy(ciYellow, Level, Col, Row, Value); }
  void SetFrozenByBrown(int32_t Level, int32_t Col, int32_t Row, bool Value) { SetFrozenBy(ciBrown, Level, Col, Row, Value); }
  // The same by colour index 0..3 (white, black, yellow, brown).
  bool IsFrozenBy(int ColorIndex, int32_t Level, int32_t Col, int32_t Row) const {
    return OnBoard(Level, Col, Row) && Board[Level][Col][Row].Frozen[ColorIndex] != 0;
  }
  void SetFrozenBy(int ColorIndex, int32_t Level, int32_t Col, int32_t Row, bool Value);

  // Predicates on piece codes; -1 and every code outside 0..27 have no colour.
  static bool IsVexar(TPieceCode Code) { return Code == 0 || Code == 7 || Code == 14 || Code == 21; }
  // Codes come from level strings and replies, so any 32-bit value reaches
  // them: the arithmetic is unsigned and cannot overflow.
  static bool IsWhite(TPieceCode Code) { return static_cast<uint32_t>(Code) <= 6; }
  static bool IsBlack(TPieceCode Code) { return static_cast<uint32_t>(Code) - 7u <= 6; }
  static bool IsYellow(TPieceCode Code) { return static_cast<uint32_t>(Code) - 14u <= 6; }
  static bool IsBrown(TPieceCode Code) { return static_cast<uint32_t>(Code) - 21u <= 6; }
  static bool IsOfColor(TColorNumber Color, TPieceCode Code) {
    const uint32_t ci = static_cast<uint32_t>(Color) - 2u;
    return ci <= 3 && static_cast<uint32_t>(Code) - ci * 7u <= 6;
  }

  // The king code of a colour number 2..5 (1, 8, 15, 22); wraps instead of
  // overflowing for any other value.
  static int32_t KingOf(TColorNumber Color) {
    return static_cast<int32_t>((static_cast<uint32_t>(Color) - 2u) * 7u + 1u);
  }

  // The first cell, level outermost and row innermost, whose piece (read
  // through the overlay) is Code; Coord keeps its value when there is none.
  void FindPiece(TPieceCode Code, TCoord& Coord) const;

  void SetupStartPosition();
  // One level as text: 81 codes, row outermost, each followed by "|".
  std::string EncodeLevel(int32_t Level) const;
  // Writes the items of Text into the level in order; an item that is not a
  // whole number raises EConvertError naming it, after the cells before it
  // have been written. Items past the 81st are ignored.
  void DecodeLevel(int32_t Level, std::string_view Text);

  // Freezing: every cell's flags derived anew from the Vexar pieces.
  void ComputeFreeze();

  // Legality, check, mate and stalemate.
  void GetPieceMoves(const TFigure& Figure, TFigCoord& Moves);
  bool FilterLegalMoves(const TFigCoord& Moves, bool Mark);
  void EvaluatePlayers();
  void RemovePlayerPieces(int32_t KingCode);

  // Castling, en passant and promotion.
  void AddCastlingMoves(int32_t Level, int32_t Col, int32_t Row);
  void UpdateCastlingRights();
  void UpdateEnPassant(int32_t TargetRow, bool KeepOthers);
  void CheckPromotion(int32_t Level, int32_t Col, int32_t Row);

  static bool OnBoard(int32_t Level, int32_t Col, int32_t Row) {
    return static_cast<uint32_t>(Level) <= 8 && static_cast<uint32_t>(Col) <= 8 && static_cast<uint32_t>(Row) <= 8;
  }

 private:
  bool CanFreeze(int VexarColorIndex, int32_t Level, int32_t Col, int32_t Row) const;
  // The new state of one colour in play, named by its king code.
  TPlayerState EvaluatePlayer(TPlayerState PlayerState, int32_t KingCode);
  // The stored cell carries the flag of a colour other than the king's.
  bool IsKingFrozen(int32_t KingCode, const TCoord& KingCell) const;
  // Marks the rook's corner unless a piece not of ActiveColor reaches the
  // cells between it and the king.
  void CheckCastlingPath(int32_t Level, int32_t RookCol, int32_t Row, bool Left);

  // The scans below visit the pieces in scan order, as the full scans of the
  // rules do, but ask a piece only whether it reaches the cells in question,
  // and only when it may: the results, the pieces reported for a bad code and
  // what is left in Fig, TestTarget and the marks are the same.
  struct TPieceList;
  void CollectPieces(TPieceList& Pieces) const;
  // FilterLegalMoves on the pieces of the unchanged board.
  bool FilterLegal(const TPieceList& Pieces, const TFigCoord& Moves, bool Mark);
  // A piece not of ActiveColor met by a scan: whether it reaches one of the
  // cells. A code outside 0..27 is reported as the factory reports it.
  bool OpposingReaches(const TFigure& Figure, const TCoord* Cells, int Count);
  // Runs Action on the piece object of the figure's kind (code 0..27).
  template <typename Fn>
  decltype(auto) WithPiece(const TFigure& Figure, Fn Action);
};
