/*
 * The promotion dialog lists five piece icons for the side to move, keeps the selected piece code
 * in Chosen and promotes only as it closes. Execute stores the cell and runs the dialog modally,
 * showEvent rebuilds the list on each showing, and done lets the dialog close only once
 * FormCloseQuery has promoted.
 */
#include "UnitTransform.h"

#include <QKeyEvent>

#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitPlay.h"
#include "UnitQuorvalint.h"
#include "ui_UnitTransform.h"

TOnDemand<TFormTransform> FormTransform;

namespace {
constexpr const char* ItemCaptions[5] = {tit_queen, tit_rook, tit_boshop, tit_knight, tit_pawn};
}

TFormTransform::TFormTransform(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFormTransform>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(400, 135);
  connect(ui->ListViewTransform, &QListWidget::itemSelectionChanged, this,
          &TFormTransform::ListViewTransformSelectItem);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFormTransform::~TFormTransform() = default;

int TFormTransform::Execute(uint8_t ALevel, uint8_t ACol, uint8_t ARow) {
  Level = ALevel;
  Col = ACol;
  Row = ARow;
  if (parentWidget()) {
    const QRect main = parentWidget()->frameGeometry();
    move(main.center() - QPoint(width() / 2, height() / 2));
  }
  return exec();
}

void TFormTransform::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

void TFormTransform::FormShow() {
  QListWidget* list = ui->ListViewTransform;
  list->clear();
  // Each colour takes a block of 7 codes, and the five choices start 2 into it: with Status one
  // above cnWhite, base is 9 and the codes are 9 to 13.
  const int base = 7 * (FormQuorvalint->Game->Status - cnWhite) + 2;
  for (int i = 0; i < 5; ++i) {
    const TPieceCode code = base + i;
    auto* item = new QListWidgetItem(FormQuorvalint->ImageListFigure.Icon(code), TypeText(ItemCaptions[i]), list);
    // The code kept under UserRole is what ListViewTransformSelectItem reads back into Chosen.
    item->setData(Qt::UserRole, code);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  QListWidgetItem* queen = list->item(0);
  list->scrollToItem(queen);
  // Selecting the queen fires itemSelectionChanged, so Chosen already holds the queen code and OK
  // promotes to a queen without a click.
  list->setCurrentItem(queen);
  queen->setSelected(true);
  list->setFocus();
}

void TFormTransform::ListViewTransformSelectItem() {
  const QList<QListWidgetItem*> picked = ui->ListViewTransform->selectedItems();
  // An empty selection leaves the old Chosen, but FormCloseQuery refuses to close in that case.
  if (!picked.isEmpty()) Chosen = picked.first()->data(Qt::UserRole).toInt();
}

bool TFormTransform::FormCloseQuery() {
  if (ui->ListViewTransform->selectedItems().isEmpty()) {
    ShowMessageBox(TypeText(msg_err_transform), TypeText(cap_attention), TMsgIcon::Warning);
    return false;
  }
  TGame* game = FormQuorvalint->Game;
  Play::Promote(*game, Level, Col, Row, Chosen);
  // Promote runs first so the status shows the board after promotion.
  FormQuorvalint->UpdateStatus();
  return true;
}

// OK, Enter, Esc and the close box all end here.
void TFormTransform::done(int Result) {
  if (!FormCloseQuery()) return;
  QDialog::done(Result);
}

void TFormTransform::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    Event->accept();
    close();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TFormTransform::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
