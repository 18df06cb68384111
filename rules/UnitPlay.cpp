/*
 * Carries out the players' actions on the single game object: selecting a piece and marking its
 * targets, making the move with its castling, en passant, Vexar and promotion cases, resigning,
 * offering a draw, and judging the position to hand on the turn or end the game. PlayMove chains
 * the steps in the order they need: IsSelectable, then SelectPiece, which sets Fig and the marks,
 * then a check of the target's mark, then MakeMove, which reads Fig, and last AfterMove, which
 * calls NextTurn. A fixed promotion kind works by swapping the game's interface hook for the life
 * of one CheckPromotion call.
 */
#include "UnitPlay.h"

#include <algorithm>
#include <iterator>

namespace Play {

namespace {

bool IsKing(TPieceCode P) { return P == kcWhite || P == kcBlack || P == kcYellow || P == kcBrown; }
// Light pawns (white, yellow) run towards row 0 and dark ones towards row 8; MakeMove uses this
// split to find the pawn taken en passant.
bool IsLightPawn(TPieceCode P) { return P == pcWhitePawn || P == pcYellowPawn; }
bool IsDarkPawn(TPieceCode P) { return P == pcBlackPawn || P == pcBrownPawn; }

// Answers the promotion question with a kind fixed in advance; any other call
// goes on to the interface it stands in for.
class TFixedPromotion : public TGameUi {
 public:
  // Keeps the hook it replaces and puts it back in the destructor, so the object must live exactly
  // across the call it answers for.
  TFixedPromotion(TGame& G, TPieceKind Kind) : FGame(G), FKind(Kind), FOuter(G.Ui) { G.Ui = this; }
  ~TFixedPromotion() override { FGame.Ui = FOuter; }
  // Error texts still reach the outer interface, when there is one.
  void ShowPieceCodeError(const char* Text) override {
    if (FOuter) FOuter->ShowPieceCodeError(Text);
  }
  void ExecuteTransform(uint8_t Level, uint8_t Col, uint8_t Row) override {
    // A code is colour index * 7 + kind: with Status cnBlack (3) and FKind pkQueen (2) it is (3 -
    // 2) * 7 + 2 = 9, the black queen.
    Promote(FGame, Level, Col, Row, (FGame.Status - cnWhite) * 7 + FKind);
  }

 private:
  TGame& FGame;
  TPieceKind FKind;
  // May be null; it is the hook restored on destruction.
  TGameUi* FOuter;
};

}  // namespace

void CopyGame(const TGame& From, TGame& To) {
  To.Mode = From.Mode;
  To.PlayerId = From.PlayerId;
  To.MyColor = From.MyColor;
  To.Fig = From.Fig;
  To.ActiveColor = From.ActiveColor;
  To.Testing = false;
  To.GameId = From.GameId;
  To.LastMover = From.LastMover;
  To.MoveText = From.MoveText;
  To.OptShowVexarMoves = From.OptShowVexarMoves;
  To.OptFreeze = From.OptFreeze;
  To.OptCooperative = From.OptCooperative;
  To.Status = From.Status;
  std::copy(std::begin(From.State), std::end(From.State), std::begin(To.State));
  std::copy(std::begin(From.VexarMovesLeft), std::end(From.VexarMovesLeft), std::begin(To.VexarMovesLeft));
  std::copy(std::begin(From.Check), std::end(From.Check), std::begin(To.Check));
  std::copy(std::begin(From.Pawn), std::end(From.Pawn), std::begin(To.Pawn));
  To.Draw = From.Draw;
  To.VexarMovesPerPlayer = From.VexarMovesPerPlayer;
  To.FirstMove = From.FirstMove;
  // The board is copied as one flat run of 9 * 9 * 9 = 729 cells.
  std::copy(&From.Board[0][0][0], &From.Board[0][0][0] + 9 * 9 * 9, &To.Board[0][0][0]);
}

std::string CellText(int32_t Level, int32_t Col, int32_t Row) {
  if (!TGame::OnBoard(Level, Col, Row)) return {};
  // Rows are written from the far end: level 2, column 3, row 6 gives III:d3. A cell off the board
  // gives an empty string.
  return std::string(LevelNames[Level]) + ':' + ColumnLetters[Col] + std::to_string(9 - Row);
}

bool IsFrozenAgainst(const TGame& G, int32_t Level, int32_t Col, int32_t Row) {
  const TPieceCode p = G.GetPiece(Level, Col, Row);
  // IsOfColor takes a colour number, so the index is shifted by cnWhite: index 1, black, is number
  // 3.
  for (int ci = ciWhite; ci <= ciBrown; ++ci)
    if (G.IsFrozenBy(ci, Level, Col, Row) && !TGame::IsOfColor(ci + cnWhite, p)) return true;
  return false;
}

bool IsSelectable(const TGame& G, int32_t Level, int32_t Col, int32_t Row) {
  const TPieceCode p = G.GetPiece(Level, Col, Row);
  // Codes 0..27 are the 28 pieces; the freeze test runs only for them.
  return p >= 0 && p <= 27 && !IsFrozenAgainst(G, Level, Col, Row);
}

TSelection SelectPiece(TGame& G, int32_t Level, int32_t Col, int32_t Row, const TCellSet* Only) {
  const TPieceCode p = G.GetPiece(Level, Col, Row);
  // Fig is set before the early return, so the caller sees the clicked piece either way.
  G.Fig = TFigure{p, Level, Col, Row};
  // p / 7 is the colour index; a spent Vexar stops here, before any mark is set.
  if (TGame::IsVexar(p) && G.VexarMovesLeft[p / 7] == 0) return TSelection::VexarsSpent;
  TFigCoord moves;
  G.GetPieceMoves(G.Fig, moves);
  // Narrowing comes before FilterLegalMoves, so a target outside Only is neither tested nor
  // marked.
  if (Only) {
    TFigCoord kept;
    for (const TCoord& t : moves)
      if (Only->Has(t)) kept.Add(t);
    moves = kept;
  }
  TSelection result = TSelection::None;
  if (G.FilterLegalMoves(moves, true)) {
    G.SetMark(Level, Col, Row, cmSelected);
    G.LastMover = G.Status;
    // The bounds check keeps PieceCodes, 28 entries, from being read with another code.
    if (p >= 0 && p <= 27) G.MoveText = std::string(PieceCodes[p]) + ' ' + CellText(Level, Col, Row);
    result = TSelection::Selected;
  }
  // The castling corners are columns 0 and 8 of the piece's level and row; this runs whatever the
  // selection result, so a king can have corners marked with result None.
  if (!Only || Only->Has(Level, 0, Row) || Only->Has(Level, 8, Row)) G.AddCastlingMoves(Level, Col, Row);
  return result;
}

void MakeMove(TGame& G, int32_t Level, int32_t Col, int32_t Row, TPieceKind Promotion) {
  const TFigure fig = G.Fig;
  G.UpdateEnPassant(Row, true);
  TPieceCode captured = G.GetPiece(Level, Col, Row);
  std::string text = G.MoveText + " - " + CellText(Level, Col, Row);

  // A king landing on its own rook: king kind 1 + 2 is rook kind 3, so white king 1 meets white
  // rook 3.
  if (IsKing(fig.Code) && captured == fig.Code + 2) {
    // Castling: the target is the own rook's corner; the king's row decides.
    const int32_t row = fig.Row;
    // Column 0: king to column 2, rook to 3; otherwise the rook stood at 8 and they go to 7 and 6.
    const bool queenSide = Col == 0;
    G.SetPiece(Level, queenSide ? 2 : 7, row, fig.Code);
    G.SetPiece(Level, queenSide ? 3 : 6, row, captured);
    G.SetPiece(Level, queenSide ? 0 : 8, row, pcEmpty);
    text = (queenSide ? "0-0-0 " : "0-0 ") + text;
    // Cleared so the own rook is not counted as a capture at the end.
    captured = pcEmpty;
  } else {
    const bool light = IsLightPawn(fig.Code);
    // A pawn on its passant row (3 light, 5 dark) moving to another column onto an empty cell.
    if (((light && fig.Row == 3) || (IsDarkPawn(fig.Code) && fig.Row == 5)) && Col != fig.Col && captured == pcEmpty) {
      // En passant: the passed pawn stands beside the target, in the row left.
      const int32_t passedRow = light ? Row + 1 : Row - 1;
      // A light pawn from row 3 lands on row 2, so the passed pawn is looked for at 2 + 1 = 3.
      const TPieceCode passed = G.GetPiece(Level, Col, passedRow);
      if (light ? IsDarkPawn(passed) : IsLightPawn(passed)) {
        G.SetPiece(Level, Col, passedRow, pcEmpty);
        // captured stays pcEmpty here, so the prefix below is not added a second time.
        text = "x " + text;
      }
    }
    // A piece landing on a Vexar is taken off with it.
    G.SetPiece(Level, Col, Row, TGame::IsVexar(captured) ? pcEmpty : fig.Code);
    // A counter from a reply may be any 32-bit value: the lowest stays put.
    if (TGame::IsVexar(fig.Code) && G.VexarMovesLeft[fig.Code / 7] > INT32_MIN) --G.VexarMovesLeft[fig.Code / 7];
  }
  if (captured != pcEmpty) text = "x " + text;
  G.MoveText = text;
  G.SetPiece(fig.Level, fig.Col, fig.Row, pcEmpty);
  // With a fixed kind, the TFixedPromotion object lives only for this call, so a promotion
  // question raised through G.Ui is answered with Promotion and the old hook returns at the brace.
  if (Promotion == AskPromotion) {
    G.CheckPromotion(Level, Col, Row);
  } else {
    TFixedPromotion choice(G, Promotion);
    G.CheckPromotion(Level, Col, Row);
  }
  G.UpdateCastlingRights();
  G.UpdateEnPassant(Row, false);
}

void Promote(TGame& G, int32_t Level, int32_t Col, int32_t Row, TPieceCode Chosen) {
  G.SetPiece(Level, Col, Row, Chosen);
  // Only a code in 0..27 is named: 9 appends " Qb".
  if (Chosen >= 0 && Chosen <= 27) G.MoveText += std::string(" ") + PieceCodes[Chosen];
}

void Resign(TGame& G) {
  G.State[MoverIndex(G)] = psResigned;
  G.LastMover = G.Status;
  G.MoveText = cap_resign;
}

void OfferDraw(TGame& G) {
  // Bits are ORed, so offers gather until RepeatGame clears Draw; a repeated offer changes
  // nothing.
  G.Draw |= DrawBits[MoverIndex(G)];
  // An offer that completes the draw is stored or sent on its own, as this
  // colour's, under its own text rather than again under the last move's.
  // An offer that does not travels with the colour's next move and its text.
  G.LastMover = G.Status;
  G.MoveText = capt_draw_player;
}

bool AfterMove(TGame& G, bool Pass) {
  G.EvaluatePlayers();
  int inPlay = 0;
  bool agreed = true;
  bool stalemated = false;
  for (int c = ciWhite; c <= ciBrown; ++c) {
    const TPlayerState s = G.State[c];
    // Colours already out (absent, stalemated, mated, resigned) need no bit for an agreement; any
    // other colour without its bit blocks it.
    inPlay += InPlay(s);
    if (!(G.Draw & DrawBits[c]) && s != psAbsent && s != psStalemated && s != psMated && s != psResigned)
      agreed = false;
    stalemated = stalemated || s == psStalemated;
  }
  // Each colour still in states 2..5 gets psDraw.
  if (agreed || (stalemated && inPlay == 2)) {
    for (TPlayerState& s : G.State)
      if (InPlay(s)) s = psDraw;
    G.Status = gsOver;
    return false;
  }
  // NextTurn still runs, clearing marks and freezes, and passes no turn once the game is over.
  if (inPlay == 1) G.Status = gsOver;
  NextTurn(G, Pass);
  // The first colour in index order still in play wins; in cooperative play c ^ 2 names its
  // partner, as 1 ^ 2 = 3.
  if (G.Status == gsOver)
    for (int c = ciWhite; c <= ciBrown; ++c) {
      if (!InPlay(G.State[c])) continue;
      G.State[c] = psWinner;
      // Partners: white with yellow, black with brown.
      if (G.OptCooperative) G.State[c ^ 2] = psWinner;
      break;
    }
  return true;
}

void NextTurn(TGame& G, bool Pass) {
  G.ClearMarks();
  G.ComputeFreeze();
  // Marks and freezes are renewed even without a pass or after the end.
  if (!Pass || G.Status == gsOver) return;
  auto inTurn = [&G](int c) { return TakesTurns(G.State[c]); };
  // Cooperative play ends when both partners of one side have stopped taking turns.
  if (G.OptCooperative && ((!inTurn(ciWhite) && !inTurn(ciYellow)) || (!inTurn(ciBlack) && !inTurn(ciBrown)))) {
    G.Status = gsOver;
    return;
  }
  if (G.Status < cnWhite || G.Status > cnBrown) return;
  for (int step = 1; step <= 3; ++step) {
    // From yellow (status 4, index 2), step 1 gives brown (3) and step 2 wraps to white (0).
    const int c = (G.Status - cnWhite + step) % 4;
    if (inTurn(c)) {
      G.Status = c + cnWhite;
      if (G.Mode == gmLocal) G.MyColor = G.Status;
      return;
    }
  }
  // No other colour takes turns, so the game ends.
  G.Status = gsOver;
}

void RepeatGame(TGame& G) {
  G.Status = cnWhite;
  // White comes back even if it was absent; the others keep psAbsent.
  G.State[ciWhite] = psBothCastlings;
  for (int c = ciBlack; c <= ciBrown; ++c)
    if (G.State[c] != psAbsent) G.State[c] = psBothCastlings;
  for (int c = ciWhite; c <= ciBrown; ++c) {
    G.VexarMovesLeft[c] = G.VexarMovesPerPlayer;
    // -1 is the value TPawn::AddEnPassant treats as no record.
    G.Pawn[c] = -1;
  }
  G.Draw = 0;
  G.SetupStartPosition();
  G.MoveText = cap_start;
}

bool PlayMove(TGame& G, const TCoord& From, const TCoord& To, TPieceKind Promotion) {
  if (!IsSelectable(G, From.Level, From.Col, From.Row)) return false;
  const TPieceCode p = G.GetPiece(From.Level, From.Col, From.Row);
  // Colour index plus cnWhite: code 9, the black queen, gives 1 + 2 = 3, cnBlack.
  G.ActiveColor = p / 7 + cnWhite;
  if (G.ActiveColor != G.Status) return false;
  // Cleared first, so a target mark can only come from this selection.
  G.ClearMarks();
  const bool marked = SelectPiece(G, From.Level, From.Col, From.Row) == TSelection::Selected &&
                      G.GetMark(To.Level, To.Col, To.Row) == cmTarget;
  if (marked) {
    MakeMove(G, To.Level, To.Col, To.Row, Promotion);
    // The move counts as played even when AfterMove ends the game in a draw.
    AfterMove(G, true);
  }
  G.ClearMarks();
  return marked;
}

}  // namespace Play
