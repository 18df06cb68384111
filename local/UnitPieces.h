// The editor of the piece texts: per theme one Russian and one English text
// for the piece kind chosen.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

class QDataWidgetMapper;
class TEditQuery;
class TNavigator;
namespace Ui {
class TFormPieces;
}

class TFormPieces : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPieces(QWidget* Parent = nullptr);
  ~TFormPieces() override;

  void FormShow();
  void FormClose();
  bool FormCloseQuery();
  void ComboBoxPieceChange();
  int GetPieceIndex() const;
  bool Editing() const;
  void Post();

  TEditQuery* SQLQueryPiecesEdit = nullptr;
  TNavigator* DBNavigatorPieces = nullptr;
  std::unique_ptr<Ui::TFormPieces> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void CreateQuery();
  QDataWidgetMapper* FMapper = nullptr;
  int FThemesColumn = -1;
};

extern TOnDemand<TFormPieces> FormPieces;
