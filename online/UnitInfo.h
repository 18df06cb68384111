// The player information window: the logged-in account as the game server
// knows it. Every opening asks the server again.
#pragma once

#include <QDialog>
#include "UnitOnDemand.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFormInfo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormInfo(QWidget* Parent = nullptr);

  void FormShow();
  void LoadInfo();

  QLineEdit* EditLogin = nullptr;
  QLabel* ImageFlag = nullptr;
  QLineEdit* EditRegistered = nullptr;
  QLineEdit* EditEmail = nullptr;
  QLineEdit* EditWin = nullptr;
  QLineEdit* EditDraw = nullptr;
  QLineEdit* EditLoss = nullptr;
  QPushButton* BitBtnOk = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
  QLabel* FLabels[7] = {};
};

extern TOnDemand<TFormInfo> FormInfo;
