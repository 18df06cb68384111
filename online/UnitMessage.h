// The messages window: the messages the game server keeps for the player,
// newest first, with the text of the selected one below.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include "UnitOnDemand.h"

class QAction;
struct TMessageRecord;
class QPlainTextEdit;
class QTableWidget;
class QToolBar;

class TFormMessage : public QDialog {
  Q_OBJECT

 public:
  explicit TFormMessage(QWidget* Parent = nullptr);

  void FormShow();
  void LoadMessages();
  // The rows of a list reply, sorted and painted; nothing selected.
  void FillMessages(const QList<TMessageRecord>& Records);
  // Newest first; a caption that is no date sorts last.
  int ListViewMessageCompare(int Row1, int Row2) const;
  void ListViewMessageSelectItem(int Row);
  // A "day.month.year" caption as the server writes it; invalid otherwise.
  static QDate MessageDate(const QString& Caption);

  QToolBar* ToolBarMessage = nullptr;
  QAction* ActionClose = nullptr;
  QAction* ActionUpdate = nullptr;
  QAction* ActionHelp = nullptr;
  QTableWidget* ListViewMessage = nullptr;
  QPlainTextEdit* MemoContent = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  void RetranslateUi();
};

extern TOnDemand<TFormMessage> FormMessage;
