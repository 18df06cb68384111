// The editor of the themes: their Russian and English names.
#pragma once

#include <QDialog>
#include <memory>
#include "UnitOnDemand.h"

class TEditQuery;
class TNavigator;
namespace Ui {
class TFormThemes;
}

class TFormThemes : public QDialog {
  Q_OBJECT

 public:
  explicit TFormThemes(QWidget* Parent = nullptr);
  ~TFormThemes() override;

  void FormShow();
  void FormClose();
  bool FormCloseQuery();
  // An edit or an insertion not yet posted.
  bool Editing() const;
  void Post();

  TEditQuery* SQLQueryThemesEdit = nullptr;
  TNavigator* DBNavigatorThemes = nullptr;
  std::unique_ptr<Ui::TFormThemes> ui;

 public slots:
  void done(int Result) override;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;
};

extern TOnDemand<TFormThemes> FormThemes;

// Shown by the editors when a change cannot be made; the window stays open.
void ShowEditingError(const QString& Text);
// Refuses the close, or a Refresh, while Editing, with "Need to save changes.".
bool EditorCloseQuery(bool Editing);
// Centred on the screen, as the editors are.
void CentreOnScreen(QWidget* Form);
