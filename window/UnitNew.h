// The new-game dialog: title, colours in the game, the first colour, the
// options and the Vexar moves. In server play it asks the server to create
// the game; in local play it sets up, stores and shows the new game.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

namespace Ui {
class TFormNew;
}

class TFormNew : public QDialog {
  Q_OBJECT

 public:
  explicit TFormNew(QWidget* Parent = nullptr);
  ~TFormNew() override;

  // Shows the dialog with the proposed title; Accepted when a game was made.
  int Execute(const QString& Title);

  void FormShow();
  void EditTitleChange();
  void CheckBoxCooperativeChange();
  void CheckBoxWhiteChange();
  // Creates the game when the dialog closes with OK; false keeps it open.
  bool FormCloseQuery();

  std::unique_ptr<Ui::TFormNew> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void CreateLocalGame(const QString& Title, int FirstMove, int VexarMoves);
};

extern TOnDemand<TFormNew> FormNew;
