/*
 * The new-game dialog. Each change to a colour box, a first-colour radio, the moves list or the
 * title recomputes whether OK can be pressed. OK goes through done() to FormCloseQuery. That check
 * validates the title and then either has the server create the game or builds the local game in
 * the shared game object. CreateLocalGame writes the whole starting state, stores it and repaints
 * the main window.
 */
#include "UnitNew.h"

#include <QRandomGenerator>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitInputs.h"
#include "UnitGame.h"
#include "UnitQuorvalint.h"
#include "UnitRequests.h"
#include "ui_UnitNew.h"

TOnDemand<TFormNew> FormNew;

namespace {

constexpr int CountryCount = 244;

// Unchecks a radio of an exclusive group, which the group itself refuses.
void Uncheck(QRadioButton* Radio) {
  if (!Radio->isChecked()) return;
  // Auto-exclusive radios ignore setChecked(false); dropping the flag for this one call lets the
  // radio go, and restoring it keeps the four radios one-of-four.
  Radio->setAutoExclusive(false);
  Radio->setChecked(false);
  Radio->setAutoExclusive(true);
}

}  // namespace

TFormNew::TFormNew(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFormNew>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(size());
  // Every colour box runs CheckBoxWhiteChange, which re-syncs all four radios, not only white's.
  for (QCheckBox* box : {ui->CheckBoxWhite, ui->CheckBoxBlack, ui->CheckBoxYellow, ui->CheckBoxBrown})
    connect(box, &QCheckBox::toggled, this, &TFormNew::CheckBoxWhiteChange);
  // These toggles include those made by Uncheck and CheckBoxWhiteChange, so OK follows every radio
  // change.
  for (QRadioButton* radio : {ui->RadioButtonWhite, ui->RadioButtonBlack, ui->RadioButtonYellow, ui->RadioButtonBrown})
    connect(radio, &QRadioButton::toggled, this, &TFormNew::EditTitleChange);
  connect(ui->CheckBoxCooperative, &QCheckBox::toggled, this, &TFormNew::CheckBoxCooperativeChange);
  connect(ui->ComboBoxMoves, &QComboBox::currentIndexChanged, this, &TFormNew::EditTitleChange);
  connect(ui->EditTitle, &QLineEdit::textChanged, this, &TFormNew::EditTitleChange);
  RestrictToSingleLine(ui->EditTitle);
  // accept reaches the overridden done(), where FormCloseQuery can still keep the dialog open.
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFormNew::~TFormNew() = default;

int TFormNew::Execute(const QString& Title) {
  ui->EditTitle->setText(Title);
  return exec();
}

void TFormNew::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TFormNew::FormShow() {
  ui->EditTitle->setFocus();
  // The Vexar box is checked again at each showing, so an unchecked box from the last game does
  // not carry over.
  ui->CheckBoxVexar->setChecked(true);
  // Local play always shows the opponents' Vexar moves.
  ui->CheckBoxVexar->setEnabled(FormQuorvalint->Game->Mode != gmLocal);
  EditTitleChange();
}

void TFormNew::EditTitleChange() {
  int players = 0;
  for (QCheckBox* box : {ui->CheckBoxWhite, ui->CheckBoxBlack, ui->CheckBoxYellow, ui->CheckBoxBrown})
    players += box->isChecked();
  bool first = false;
  for (QRadioButton* radio : {ui->RadioButtonWhite, ui->RadioButtonBlack, ui->RadioButtonYellow, ui->RadioButtonBrown})
    first = first || radio->isChecked();
  // OK needs a title that is not blank after trimming, at least two playing colours, a chosen
  // moves entry and a first colour; a title of "  " alone disables it.
  ui->BitBtnOk->setEnabled(!ui->EditTitle->text().trimmed().isEmpty() && players >= 2 &&
                           ui->ComboBoxMoves->currentIndex() >= 0 && first);
}

void TFormNew::CheckBoxCooperativeChange() {
  const bool coop = ui->CheckBoxCooperative->isChecked();
  for (QCheckBox* box : {ui->CheckBoxWhite, ui->CheckBoxBlack, ui->CheckBoxYellow, ui->CheckBoxBrown}) {
    // Cooperative forces all four colours on and locks them; unchecking it clears and frees all
    // four. Each setChecked fires toggled, so the radios follow at once.
    box->setChecked(coop);
    box->setEnabled(!coop);
  }
  EditTitleChange();
}

void TFormNew::CheckBoxWhiteChange() {
  QCheckBox* const boxes[4] = {ui->CheckBoxWhite, ui->CheckBoxBlack, ui->CheckBoxYellow, ui->CheckBoxBrown};
  QRadioButton* const radios[4] = {ui->RadioButtonWhite, ui->RadioButtonBlack, ui->RadioButtonYellow,
                                   ui->RadioButtonBrown};
  bool first = false;
  for (int c = 0; c < 4; ++c) {
    radios[c]->setEnabled(boxes[c]->isChecked());
    // A colour that does not play cannot move first.
    if (!boxes[c]->isChecked()) Uncheck(radios[c]);
    first = first || radios[c]->isChecked();
  }
  // White is offered as the first colour while it plays and none is chosen.
  if (!first && boxes[ciWhite]->isChecked()) radios[ciWhite]->setChecked(true);
  EditTitleChange();
}

void TFormNew::done(int Result) {
  // Only an accept is checked; Cancel and the close box reject straight through.
  if (Result == QDialog::Accepted && !FormCloseQuery()) return;
  QDialog::done(Result);
}

bool TFormNew::FormCloseQuery() {
  // The chain ends in brown as the remaining case.
  const int first = ui->RadioButtonWhite->isChecked()    ? cnWhite
                    : ui->RadioButtonBlack->isChecked()  ? cnBlack
                    : ui->RadioButtonYellow->isChecked() ? cnYellow
                                                         : cnBrown;
  // A moves text that is not a number reads as 0.
  const int vexarMoves = ui->ComboBoxMoves->currentText().toInt();
  const QString title = ui->EditTitle->text().trimmed();
  TGame* game = FormQuorvalint->Game;
  // A local title is held to the server's length too: it is shown as long.
  if (!FieldsAccepted({{ui->EditTitle, TitleProblem(title)}})) return false;
  // In server play only the exchange's success matters: true closes the dialog and the local game
  // is left untouched.
  if (game->Mode == gmServer) {
    TGameParams params = 0;
    if (ui->CheckBoxVexar->isChecked()) params |= gpShowVexarMoves;
    if (ui->CheckBoxFreeze->isChecked()) params |= gpFreeze;
    if (ui->CheckBoxCooperative->isChecked()) params |= gpCooperative;
    TReply reply;
    return DataModuleDM->ServerExchange(
        BuildCreateGame(title, ui->CheckBoxWhite->isChecked(), ui->CheckBoxBlack->isChecked(),
                        ui->CheckBoxYellow->isChecked(), ui->CheckBoxBrown->isChecked(), params, vexarMoves, first),
        reply);
  }
  CreateLocalGame(title, first, vexarMoves);
  return true;
}

void TFormNew::CreateLocalGame(const QString& Title, int FirstMove, int VexarMoves) {
  TGame* game = FormQuorvalint->Game;
  // Status holds the colour to move, so play starts with the chosen first colour.
  game->Status = FirstMove;
  game->OptShowVexarMoves = ui->CheckBoxVexar->isChecked();
  game->OptFreeze = ui->CheckBoxFreeze->isChecked();
  game->OptCooperative = ui->CheckBoxCooperative->isChecked();
  const QCheckBox* const boxes[4] = {ui->CheckBoxWhite, ui->CheckBoxBlack, ui->CheckBoxYellow, ui->CheckBoxBrown};
  for (int c = 0; c < 4; ++c) {
    // Playing colours start with both castlings; the others are marked absent. Every colour's
    // check flag, Vexar counter and pawn field are reset.
    game->State[c] = boxes[c]->isChecked() ? psBothCastlings : psAbsent;
    game->Check[c] = false;
    game->VexarMovesLeft[c] = VexarMoves;
    game->Pawn[c] = -1;
  }
  game->Draw = 0;
  game->VexarMovesPerPlayer = VexarMoves;
  game->FirstMove = FirstMove;

  QString codes[4];
  for (QString& code : codes)
    code = DataModuleDM->CountryCodeAt(QRandomGenerator::global()->bounded(CountryCount) + 1);
  DataModuleDM->SaveGameParams(Title, codes[0], codes[1], codes[2], codes[3], VexarMoves, FirstMove);
  FormQuorvalint->SetGameInfo(Title, {}, codes[0], {}, codes[1], {}, codes[2], {}, codes[3]);
  // Places the pieces and derives the frozen cells of the new position.
  game->SetupStartPosition();
  FormQuorvalint->UpdateStatus();
  // Set before SaveLocalMove, so the stored position carries the start caption.
  game->MoveText = cap_start;
  DataModuleDM->SaveLocalMove();
}

void TFormNew::changeEvent(QEvent* Event) {
  // SelectLanguage posts LanguageChange, which brings the dialog's texts into the new language.
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
